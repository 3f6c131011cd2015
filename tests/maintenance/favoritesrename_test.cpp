/*
 * Runs the favorites rename on list files in a temporary program directory and checks the bytes on
 * disk, the returned message and the calls to the writer. A test puts its lists under favorites/,
 * calls run with an old and a new name and reads the outcome back. Where a failure or a count of
 * writes matters, it passes its own Writer, so no real disk fault is needed.
 */
#include "maintenance/favoritesrename.h"
#include "platform/textfile.h"
#include "support/qtprinters.h"
#include "support/tempprogramdir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class FavoritesRenameTest : public ::testing::Test {
protected:
    // Builds a new QFileInfo per call: an object kept across the run could answer from its cache
    // and hide a changed time.
    QFileInfo info(const QString& name) const { return QFileInfo(dir.filePath(name)); }

    TempProgramDir dir;
};

TEST_F(FavoritesRenameTest, EveryListNamingTheDanceIsRewrittenAndTheOthersAreLeftAlone)
{
    // Ann lists the dance twice (once with the trailing blanks a reader
    // ignores); Bob lists only a dance whose name starts the same; the
    // temporary file of an older version is nobody's list.
    dir.writeLines(QStringLiteral("favorites/Ann.txt"), {QStringLiteral("Mayim"), QStringLiteral("Hora"),
                                                         QStringLiteral("Sirba"), QStringLiteral("Hora  ")});
    // Raw bytes with bare \n: rewritten lists end their lines in \r\n, so a needless rewrite of
    // Bob's list would show in its bytes.
    dir.writeBytes(QStringLiteral("favorites/Bob.txt"), "Hora Mare\nMayim\n");
    dir.writeLines(QStringLiteral("favorites/tempFave.txt"), {QStringLiteral("Hora")});
    const QByteArray bobBefore = dir.readBytes(QStringLiteral("favorites/Bob.txt"));
    const QDateTime bobWritten = info(QStringLiteral("favorites/Bob.txt")).lastModified();

    EXPECT_EQ(FavoritesRename::run(dir.path(), QStringLiteral("Hora"), QStringLiteral("Hora#01")), QString());

    // The trailing blanks go with the old name: "Hora  " ends up as plain "Hora#01".
    EXPECT_EQ(dir.readBytes(QStringLiteral("favorites/Ann.txt")),
              QByteArray("Mayim\r\nHora#01\r\nSirba\r\nHora#01\r\n"));
    EXPECT_EQ(dir.readBytes(QStringLiteral("favorites/Bob.txt")), bobBefore);
    EXPECT_EQ(info(QStringLiteral("favorites/Bob.txt")).lastModified(), bobWritten);
    // This list holds the exact name, so it is its file name that keeps it out.
    EXPECT_EQ(dir.readBytes(QStringLiteral("favorites/tempFave.txt")), QByteArray("Hora\r\n"));
    // Nothing of the rewrite is left lying about.
    EXPECT_EQ(dir.entries(QStringLiteral("favorites")),
              (QStringList{QStringLiteral("Ann.txt"), QStringLiteral("Bob.txt"), QStringLiteral("tempFave.txt")}));
}

TEST_F(FavoritesRenameTest, AListThatCannotBeWrittenIsReportedOnceAndTheOthersStillFollow)
{
    for (const char* name : {"Ann", "Bob", "Cyd"})
        dir.writeLines(QStringLiteral("favorites/%1.txt").arg(QLatin1String(name)), {QStringLiteral("Hora")});
    QStringList tried;
    const FavoritesRename::Writer failAnnAndBob = [&](const QString& path, const QStringList& lines) {
        // Noted before the outcome is chosen, so failed attempts are listed too.
        tried.append(QFileInfo(path).fileName());
        if (!path.endsWith(QStringLiteral("Cyd.txt")))
            return false;
        return TextFile::writeLinesAtomic(path, lines);
    };

    // Two writes fail, but the message names the first one alone.
    EXPECT_EQ(FavoritesRename::run(dir.path(), QStringLiteral("Hora"), QStringLiteral("Hora Noua"), failAnnAndBob),
              QStringLiteral("Note: Couldn't write Ann.txt (Favorites file) while trying to update the dance name "
                             "inside it"));

    EXPECT_EQ(tried, (QStringList{QStringLiteral("Ann.txt"), QStringLiteral("Bob.txt"), QStringLiteral("Cyd.txt")}));
    EXPECT_EQ(dir.readBytes(QStringLiteral("favorites/Ann.txt")), QByteArray("Hora\r\n"));
    EXPECT_EQ(dir.readBytes(QStringLiteral("favorites/Cyd.txt")), QByteArray("Hora Noua\r\n"));
}

TEST_F(FavoritesRenameTest, NoFolderOrNoChangeWritesNothing)
{
    EXPECT_EQ(FavoritesRename::run(dir.path(), QStringLiteral("Hora"), QStringLiteral("Sirba")), QString());
    EXPECT_FALSE(dir.exists(QStringLiteral("favorites")));

    dir.writeLines(QStringLiteral("favorites/Ann.txt"), {QStringLiteral("Hora")});
    int writes = 0;
    const FavoritesRename::Writer counting = [&](const QString&, const QStringList&) {
        ++writes;
        return true;
    };
    // The entry matches here, but old and new name are equal, so there is nothing to write.
    FavoritesRename::run(dir.path(), QStringLiteral("Hora"), QStringLiteral("Hora"), counting);
    FavoritesRename::run(dir.path(), QStringLiteral("Sirba"), QStringLiteral("Hora"), counting);
    EXPECT_EQ(writes, 0);
}

} // namespace
