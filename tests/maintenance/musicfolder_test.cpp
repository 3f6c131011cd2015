/*
 * Checks the two listings of a music folder: all music files by name, and the recent ones by
 * modification time.
 */
#include "maintenance/musicfolder.h"
#include "support/qtprinters.h"
#include "support/tempprogramdir.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(MusicFolder, TheFileListAndTheRecentList)
{
    TempProgramDir dir;
    const QDateTime base(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    // Ages do not follow the names, so the two orders differ; c.au is the newest music file, yet
    // recent() omits it.
    const struct {
        const char* name;
        int ageDays;
    } files[] = {{"b.mp3", 5}, {"A.FLAC", 1}, {"c.au", 0}, {"notes.txt", 0}, {"d.opus", 9}, {"e.wav", 3}};
    for (const auto& f : files) {
        const QString name = QString::fromUtf8(f.name);
        dir.writeBytes(name, "x");
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Set after the write, which would otherwise stamp the current time; setFileTime needs the
        // file open.
        ASSERT_TRUE(file.setFileTime(base.addDays(-f.ageDays), QFileDevice::FileModificationTime));
    }
    dir.writeBytes(QStringLiteral("sub.mp3/inner.mp3"), "x"); // a folder with a music ending is no file

    EXPECT_EQ(MusicFolder::files(dir.path()), (QStringList{"A.FLAC", "b.mp3", "c.au", "d.opus", "e.wav"}));
    // Newest first; ".au" files are in the file list only.
    EXPECT_EQ(MusicFolder::recent(dir.path()), (QStringList{"A.FLAC", "e.wav", "b.mp3", "d.opus"}));
}

} // namespace
