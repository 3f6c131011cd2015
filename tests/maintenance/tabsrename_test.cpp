/*
 * Checks that renaming a dance carries its tab stop file along. The fixture puts tabs/Hora.txt
 * into a temporary program directory, and the tests call TabsRename::run with that directory, the
 * old name and the new one. They then look at both the returned text and the files on disk. An
 * empty result means the stops were renamed or there were none; a refusal returns a message with
 * the new name in it.
 */
#include "maintenance/tabsrename.h"
#include "support/qtprinters.h"
#include "support/tempprogramdir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QByteArray HoraStops("12.5,\"A\"\r\n40,\"B\"\r\n");

class TabsRenameTest : public ::testing::Test {
protected:
    TabsRenameTest() { dir.writeBytes(QStringLiteral("tabs/Hora.txt"), HoraStops); }

    TempProgramDir dir;
};

TEST_F(TabsRenameTest, TheTabStopsFollowTheNewName)
{
    EXPECT_EQ(TabsRename::run(dir.path(), QStringLiteral("Hora"), QStringLiteral("Hora Noua")), QString());
    EXPECT_EQ(dir.entries(QStringLiteral("tabs")), QStringList{QStringLiteral("Hora Noua.txt")});
    EXPECT_EQ(dir.readBytes(QStringLiteral("tabs/Hora Noua.txt")), HoraStops);

    // A dance without tab stops has nothing to rename.
    EXPECT_EQ(TabsRename::run(dir.path(), QStringLiteral("Sirba"), QStringLiteral("Sirba Noua")), QString());
    EXPECT_EQ(dir.entries(QStringLiteral("tabs")), QStringList{QStringLiteral("Hora Noua.txt")});
}

TEST_F(TabsRenameTest, AnotherDancesStopsAreNeverOverwritten)
{
    dir.writeBytes(QStringLiteral("tabs/Sirba.txt"), "3,\"S\"\r\n");

    EXPECT_EQ(TabsRename::run(dir.path(), QStringLiteral("Hora"), QStringLiteral("Sirba")),
              QStringLiteral("Permission problem writing tabs file with new name: (Sirba)"));

    // A refused rename must leave both sides alone, so the target and the source are each read
    // back.
    EXPECT_EQ(dir.readBytes(QStringLiteral("tabs/Sirba.txt")), QByteArray("3,\"S\"\r\n"));
    EXPECT_EQ(dir.readBytes(QStringLiteral("tabs/Hora.txt")), HoraStops);
}

TEST_F(TabsRenameTest, ANameThatIsNoFileNameKeepsTheOldFile)
{
    // With this folder in place "AC/DC" would lead to a usable path, tabs/AC/DC.txt, so the
    // refusal can't come from a missing folder.
    QDir(dir.path()).mkpath(QStringLiteral("tabs/AC"));
    // A separator, a blank name, and a name longer than a file name may be.
    for (const QString& name : {QStringLiteral("AC/DC"), QStringLiteral("../Hora"), QString(), QString(2000, u'x')}) {
        SCOPED_TRACE(name.left(20).toStdString());
        EXPECT_EQ(TabsRename::run(dir.path(), QStringLiteral("Hora"), name), TabsRename::failureMessage(name));
        EXPECT_EQ(dir.entries(QStringLiteral("tabs")), (QStringList{QStringLiteral("AC"), QStringLiteral("Hora.txt")}));
        EXPECT_TRUE(dir.entries(QStringLiteral("tabs/AC")).isEmpty());
        // Joined to the tabs folder unchecked, "../Hora" would put the file here, one level up.
        EXPECT_FALSE(dir.exists(QStringLiteral("Hora.txt")));
    }
}

} // namespace
