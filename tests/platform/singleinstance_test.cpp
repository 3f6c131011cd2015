/*
 * Checks that one SingleInstance at a time can hold the lock of a program directory, with several
 * objects in one process standing in for several copies of the program.
 */
#include "platform/singleinstance.h"
#include "support/tempprogramdir.h"

#include <QFile>
#include <QSysInfo>

#include <gtest/gtest.h>

TEST(SingleInstance, SecondCopyOnTheSameDirectoryIsRefusedUntilTheFirstEnds)
{
    TempProgramDir dir;
    auto first = std::make_unique<SingleInstance>(dir.path());
    ASSERT_TRUE(first->acquire());
    EXPECT_TRUE(first->acquire()) << "asking again keeps the lock";

    SingleInstance second(dir.path());
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(dir.entries().isEmpty()) << "nothing is written into the program directory";

    TempProgramDir other;
    SingleInstance elsewhere(other.path());
    EXPECT_TRUE(elsewhere.acquire()) << "another program directory is another set of files";

    // Destroying the holder is what frees the lock; second then succeeds with the same object that
    // was refused before.
    first.reset();
    EXPECT_TRUE(second.acquire());
}

TEST(SingleInstance, LockLeftByACrashedCopyIsTakenOver)
{
    TempProgramDir dir;
    // Not acquired yet: probe only tells where the lock file belongs, so that a leftover can be
    // planted there.
    SingleInstance probe(dir.path());
    QFile stale(probe.lockPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // A process id that cannot be running, on this host.
    stale.write("2147483646\nquorva-player\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();

    EXPECT_TRUE(probe.acquire());
}
