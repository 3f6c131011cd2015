#pragma once

#include <QString>
#include <QStringList>

class Clock;

// db_probs.txt: the append-only problem log. Each report starts with a header
// line: the date and time ("yyyy-MM-dd HH:mm:ss"), a space and 50 "-".
class DbProblemLog {
public:
    DbProblemLog(QString path, const Clock& clock);

    QString headerLine() const;
    // Appends the header line and then `lines`. False when the log cannot be written.
    bool appendReport(const QStringList& lines);
    // Appends lines without a header.
    bool append(const QStringList& lines);
    // The no-file entry: an empty line and "<name>"," no file given".
    static QStringList noFileEntry(const QString& displayName);

private:
    QString m_path;
    const Clock& m_clock;
};
