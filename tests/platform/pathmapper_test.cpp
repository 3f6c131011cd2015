/*
 * Checks the translation between stored folders, written with backslashes and perhaps a drive
 * letter, and native paths. The mapping tests compare strings: folderToNative() takes relative
 * folders from the base directory and drive letters from the roots set with setDriveRoot(), and
 * folderToStored() goes the other way. The PathMapperResolve tests write files to a temporary
 * directory first, because resolveCaseInsensitive() has to find the names as they are on disk.
 */
#include "platform/pathmapper.h"
#include "support/tempprogramdir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Kept without a trailing slash, since the expected paths are built as Base + "/...".
const QString Base = QStringLiteral("/home/me/quorva");

// Serves both directions: `stored` is the input for folderToNative() and the expected result of
// folderToStored().
struct FolderCase {
    QString stored;
    QString native;
};

TEST(PathMapper, StoredFoldersToNative)
{
    // No drive roots are set here, so a drive letter is simply dropped and C: and E: both start at
    // "/". A trailing backslash goes too, unless only the root is left.
    const FolderCase cases[] = {
        {R"(C:\Music\Romania)", "/Music/Romania"},
        {R"(c:\Music)", "/Music"},
        {R"(E:\Dances\)", "/Dances"},
        {R"(C:\)", "/"},
        {R"(C:)", "/"},
        {R"(\home\me\Music)", "/home/me/Music"},
        {R"(\\server\share\Music)", "/server/share/Music"},
        {R"(/already/native)", "/already/native"},
        {R"(Music\Romania)", Base + "/Music/Romania"},
        {R"(Music\)", Base + "/Music"},
        {R"(.)", Base},
        {R"(..\shared\Music)", "/home/me/shared/Music"},
        {"", Base},
    };
    const PathMapper mapper(Base);
    for (const FolderCase& c : cases)
        EXPECT_EQ(mapper.folderToNative(c.stored), c.native) << c.stored.toStdString();
}

TEST(PathMapper, DriveRootsMoveDriveFolders)
{
    PathMapper mapper(Base);
    mapper.setDriveRoot(u'C', "/mnt/c");
    // The lower-case letter and the trailing slash are deliberate input: "D:\Dances" must still
    // find this root and give /media/data/Dances with no doubled slash.
    mapper.setDriveRoot(u'd', "/media/data/");
    // E: has no root set and falls back to "/", and "\Music" has no letter, so the root of C: does
    // not apply to it.
    const FolderCase cases[] = {
        {R"(C:\Music\Romania)", "/mnt/c/Music/Romania"}, {R"(c:\Music)", "/mnt/c/Music"}, {R"(C:\)", "/mnt/c"},
        {R"(D:\Dances)", "/media/data/Dances"},          {R"(E:\Dances)", "/Dances"},     {R"(\Music)", "/Music"},
    };
    for (const FolderCase& c : cases)
        EXPECT_EQ(mapper.folderToNative(c.stored), c.native) << c.stored.toStdString();
}

TEST(PathMapper, JoinsFolderAndFileName)
{
    PathMapper mapper(Base);
    mapper.setDriveRoot(u'C', "/mnt/c");
    EXPECT_EQ(mapper.toNative(R"(C:\Music\Romania)", "Alunelul.mp3"), "/mnt/c/Music/Romania/Alunelul.mp3");
    // The folder alone becomes "/", so joining must not add a second slash before the file name.
    EXPECT_EQ(mapper.toNative(R"(F:\)", "Hora.mp3"), "/Hora.mp3");
    EXPECT_EQ(mapper.toNative("", "Hora.mp3"), Base + "/Hora.mp3");
    EXPECT_EQ(mapper.toNative(R"(music)", "D'Hammerschmidts.mp3"), Base + "/music/D'Hammerschmidts.mp3");
}

TEST(PathMapper, NativeFoldersToStored)
{
    PathMapper mapper(Base);
    mapper.setDriveRoot(u'C', "/mnt/c");
    // This root lies inside that of C:, so /mnt/c/Music/Romania fits both, as M:\Romania or as
    // C:\Music\Romania.
    mapper.setDriveRoot(u'M', "/mnt/c/Music");
    const FolderCase cases[] = {
        {R"(Music\Romania)", Base + "/Music/Romania"},
        {R"(.)", Base},
        {R"(Music)", Base + "/Music/"},
        // Only a whole folder name counts as "below".
        {R"(\home\me\quorva2\Music)", "/home/me/quorva2/Music"},
        {R"(C:\Dances)", "/mnt/c/Dances"},
        {R"(C:\)", "/mnt/c"},
        // The most specific root wins.
        {R"(M:\Romania)", "/mnt/c/Music/Romania"},
        {R"(M:\)", "/mnt/c/Music"},
        {R"(\mnt\cdrom\Hora)", "/mnt/cdrom/Hora"},
        {R"(\home\other\Music)", "/home/other/Music"},
        {R"(\)", "/"},
        // A relative native folder is taken from the base directory.
        {R"(Music)", "Music"},
    };
    for (const FolderCase& c : cases)
        EXPECT_EQ(mapper.folderToStored(c.native), c.stored) << c.native.toStdString();
}

TEST(PathMapper, StoredFormLeadsBackToTheSameFolder)
{
    PathMapper mapper(Base);
    mapper.setDriveRoot(u'C', "/mnt/c");
    mapper.setDriveRoot(u'M', "/mnt/c/Music");
    // These are absolute and have no trailing slash, because the comparison is exact: Base +
    // "/Music/" would be stored as "Music" and come back without its slash.
    const QString natives[] = {Base,
                               Base + "/Music/Israel",
                               "/mnt/c",
                               "/mnt/c/Dances",
                               "/mnt/c/Music",
                               "/mnt/c/Music/Bulgaria",
                               QStringLiteral("/srv/music/\u00C7oban"),
                               "/"};
    // For example, /mnt/c/Music/Bulgaria is stored as M:\Bulgaria and returns through the root of
    // M:.
    for (const QString& native : natives)
        EXPECT_EQ(mapper.folderToNative(mapper.folderToStored(native)), native) << native.toStdString();
}

TEST(PathMapper, WithoutABaseRelativeFoldersAreTakenFromTheCurrentFolder)
{
    const PathMapper mapper;
    EXPECT_EQ(mapper.folderToNative(R"(Music)"), QDir::currentPath() + "/Music");
}

class PathMapperResolve : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The upper-case extension lets the cases differ in every part of the path, and the Ç in
        // the next name needs case matching beyond ASCII.
        m_dir.writeBytes("Music/Romania/Alunelul.MP3", "x");
        m_dir.writeBytes(QStringLiteral("Music/Turkey/\u00C7oban.mp3"), "x");
    }
    TempProgramDir m_dir;
};

TEST_F(PathMapperResolve, FindsAPathThatDiffersOnlyInCase)
{
    struct Case {
        QString asked;
        QString found;
    };
    // The third case ends at a folder, so the last part need not be a file.
    const Case cases[] = {
        {"music/ROMANIA/alunelul.mp3", "Music/Romania/Alunelul.MP3"},
        {"Music/Romania/Alunelul.MP3", "Music/Romania/Alunelul.MP3"},
        {"MUSIC/romania", "Music/Romania"},
        {QStringLiteral("music/turkey/\u00E7OBAN.MP3"), QStringLiteral("Music/Turkey/\u00C7oban.mp3")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathMapper::resolveCaseInsensitive(m_dir.filePath(c.asked)), m_dir.filePath(c.found))
            << c.asked.toStdString();
}

TEST_F(PathMapperResolve, ReturnsTheAskedPathWhenNothingMatches)
{
    // The first path has folders that match apart from case, yet it must come back untouched, not
    // half corrected to "Music/Romania". The third goes on below a file, where nothing can exist.
    const QString asked[] = {m_dir.filePath("music/ROMANIA/Hora.mp3"), m_dir.filePath("Musik/Romania/Alunelul.MP3"),
                             m_dir.filePath("music/romania/alunelul.mp3/extra"), QString()};
    for (const QString& path : asked)
        EXPECT_EQ(PathMapper::resolveCaseInsensitive(path), path) << path.toStdString();
}

} // namespace
