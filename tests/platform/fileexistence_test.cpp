#include "platform/fileexistence.h"
#include "platform/pathmapper.h"
#include "support/qtprinters.h"
#include "support/tempprogramdir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// A dance's stored Folder and Filename, and where its file is found (relative
// to the program directory), empty when it counts as missing.
struct Row {
    QString folder;
    QString fileName;
    QString found;
};

TEST(FileExistence, StoredPathsAreFoundOrMissing)
{
    TempProgramDir dir;
    for (const char* name : {"Music/Romania/Alunelul.mp3", "Music/Greece/Hasapiko.MP3", "Top.mp3",
                             "Music/Turkey/T?rk?s.mp3", "Music/Turkey/Tarkas.mp3"})
        dir.writeBytes(QString::fromLatin1(name), "x");
    QDir(dir.path()).mkpath(QStringLiteral("Music/Folder.mp3"));
    PathMapper paths(dir.path());
    paths.setDriveRoot(u'C', dir.path());
    QString absolute = dir.filePath(QStringLiteral("Music/Romania"));
    absolute.replace(u'/', u'\\');

    const Row rows[] = {
        {R"(Music\Romania)", "Alunelul.mp3", "Music/Romania/Alunelul.mp3"},
        // Folders copied from a file system that ignores letter case keep working.
        {R"(music\ROMANIA)", "alunelul.MP3", "Music/Romania/Alunelul.mp3"},
        {R"(Music\Greece)", "Hasapiko.mp3", "Music/Greece/Hasapiko.MP3"},
        {R"(Music\Romania\)", "Alunelul.mp3", "Music/Romania/Alunelul.mp3"}, // a trailing backslash
        {R"(C:\Music\Romania)", "Alunelul.mp3", "Music/Romania/Alunelul.mp3"},
        {absolute, "Alunelul.mp3", "Music/Romania/Alunelul.mp3"},
        // "?" stands for a letter the code page lost: missing, though such a name exists here.
        {R"(Music\Turkey)", "T?rk?s.mp3", ""},
        {R"(Music\Nowhere)", "Alunelul.mp3", ""},
        {R"(Music\Romania)", "Alunelu.mp3", ""},
        // An empty Folder is the program directory, as for playing.
        {"", "Top.mp3", "Top.mp3"},
        {"", "Alunelul.mp3", ""},
        // No file name, or a folder's: no music file.
        {R"(Music\Romania)", "", ""},
        {"Top.mp3", "", ""},
        {"", "", ""},
        {"Music", "Folder.mp3", ""},
    };
    for (const Row& row : rows) {
        const QString expected = row.found.isEmpty() ? QString() : dir.filePath(row.found);
        EXPECT_EQ(FileExistence::locate(paths, row.folder, row.fileName), expected)
            << row.folder.toStdString() << " | " << row.fileName.toStdString();
        if (!row.fileName.isEmpty()) {
            EXPECT_EQ(FileExistence::exists(paths.toNative(row.folder, row.fileName)), !row.found.isEmpty())
                << row.folder.toStdString() << " | " << row.fileName.toStdString();
        }
    }
}

} // namespace
