/*
 * Gives tests plain file access below a temporary directory, with names resolved through
 * filePath(). A file that cannot be opened, or a write that falls short, is recorded as a
 * non-fatal GoogleTest failure, so the calling test runs on after it.
 */
#include "support/tempprogramdir.h"

#include "platform/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TempProgramDir::TempProgramDir()
{
    EXPECT_TRUE(m_dir.isValid()) << "cannot create a temporary directory: " << m_dir.errorString().toStdString();
}

void TempProgramDir::writeBytes(const QString& name, const QByteArray& bytes) const
{
    const QString path = filePath(name);
    // QFile does not create missing folders, so without this a name such as "lists/keep" could not
    // be opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << path.toStdString() << ": " << file.errorString().toStdString();
        return;
    }
    EXPECT_EQ(file.write(bytes), bytes.size());
}

void TempProgramDir::writeLines(const QString& name, const QStringList& lines) const
{
    QByteArray bytes;
    for (const QString& line : lines) {
        Cp1252::encodeAppend(line, bytes);
        // The last line gets its CR LF too; an empty list gives an empty file.
        bytes.append("\r\n");
    }
    writeBytes(name, bytes);
}

QByteArray TempProgramDir::readBytes(const QString& name) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << name.toStdString() << ": " << file.errorString().toStdString();
        // The caller sees the same result as for an empty file; only the recorded failure tells
        // the two apart.
        return {};
    }
    return file.readAll();
}

bool TempProgramDir::exists(const QString& name) const
{
    return QFileInfo::exists(filePath(name));
}

QStringList TempProgramDir::entries(const QString& subdir) const
{
    return QDir(subdir.isEmpty() ? path() : filePath(subdir))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
