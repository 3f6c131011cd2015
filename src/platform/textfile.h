#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Whole-file reading and writing of the program's 8-bit text files
// (Windows-1252, CR LF line ends). All functions run on the calling thread and
// open, use and close the file within the call.
namespace TextFile {

struct ReadResult {
    bool ok = false;            // false: the file is missing or could not be read
    bool bareLineFeeds = false; // the first line ended in a bare LF (file needs repair)
    QStringList lines;          // without their line ends
    QString error;
};

// Splits at CR LF, CR or LF. A final line end does not make an empty last line.
ReadResult readLines(const QString& path);

// The whole file as it is on disk. False when it is missing or unreadable.
bool readBytes(const QString& path, QByteArray& bytes, QString* error = nullptr);

// Copies `from` byte for byte to `to`, atomically (the old `to` stays on failure).
bool copyBytesAtomic(const QString& from, const QString& to, QString* error = nullptr);

// Splits raw bytes the same way (for callers that already hold the bytes).
QStringList splitLines(const QByteArray& bytes);

// The lines of raw bytes as views into `bytes` (split as splitLines does).
std::vector<QByteArrayView> splitLineViews(QByteArrayView bytes);

// Writes every line followed by CR LF into a temporary file beside `path`,
// flushes it and renames it over `path`. On failure the old file is untouched.
bool writeLinesAtomic(const QString& path, const QStringList& lines, QString* error = nullptr);

// Writes raw bytes atomically, as writeLinesAtomic.
bool writeBytesAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Appends lines (each with CR LF) to an append-only log such as db_probs.txt.
bool appendLines(const QString& path, const QStringList& lines, QString* error = nullptr);

// Rewrites a file that uses bare line feeds so that every line ends with CR LF.
// Returns true when the file was rewritten.
bool repairBareLineFeeds(const QString& path, QString* error = nullptr);

// Copies `from` to `to` line by line, every line ended with CR LF, atomically.
// `lineCount` receives the number of lines copied.
bool copyLines(const QString& from, const QString& to, int* lineCount = nullptr, QString* error = nullptr);

// The damage check of the program's own files: a file whose first 10 bytes (or
// all of its bytes, when shorter) are zero bytes is garbage. A missing or empty
// file is not damaged.
bool isDamaged(const QString& path);

} // namespace TextFile
