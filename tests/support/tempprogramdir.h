#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A program directory for one test, removed with the object. Files are written
// directly (not atomically) so a test can lay down any bytes it likes.
class TempProgramDir {
public:
    TempProgramDir();

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Creates the parent folders of `name` as needed.
    void writeBytes(const QString& name, const QByteArray& bytes) const;
    // Each line in Windows-1252 followed by CR LF, as the program writes them.
    void writeLines(const QString& name, const QStringList& lines) const;
    QByteArray readBytes(const QString& name) const;
    bool exists(const QString& name) const;
    // File names directly in the directory (or in `subdir`), sorted.
    QStringList entries(const QString& subdir = QString()) const;

private:
    QTemporaryDir m_dir;
};
