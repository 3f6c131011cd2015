/*
 * Checks the order in which ProgramDirectory::resolve picks a folder: the home option first, then
 * the executable's folder if it can be written to, then QuorvaPlayer under XDG_DATA_HOME. The
 * fixture points XDG_DATA_HOME into a temporary tree, so the last choice stays away from the real
 * user's data. The tests pass in the first two candidates, then look at the returned path and at
 * which folders exist afterwards.
 */
#include "platform/programdirectory.h"
#include "support/tempprogramdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Points XDG_DATA_HOME at a folder for the duration of a test.
class DataHome {
public:
    // An unset variable and one set to nothing both read as an empty byte array, so m_had keeps
    // them apart for the destructor. Both members are read here, before the body overwrites the
    // variable.
    explicit DataHome(const QString& path)
        : m_had(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
        , m_old(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(path));
    }
    ~DataHome()
    {
        if (m_had)
            qputenv("XDG_DATA_HOME", m_old);
        else
            qunsetenv("XDG_DATA_HOME");
    }

private:
    bool m_had;
    QByteArray m_old;
};

class ProgramDirectoryTest : public ::testing::Test {
protected:
    TempProgramDir m_tmp;
    // Must stay below m_tmp: members are built in declaration order, and this initializer already
    // asks m_tmp for a path.
    DataHome m_dataHome{m_tmp.filePath("xdg")};

    QString exeDir()
    {
        // The folder is made on request, so a test can also work with an executable folder that
        // does not exist.
        QDir(m_tmp.path()).mkpath("bin");
        return m_tmp.filePath("bin");
    }
};

TEST_F(ProgramDirectoryTest, HomeOptionWinsAndIsCreated)
{
    const ProgramDirectory dir = ProgramDirectory::resolve(m_tmp.filePath("evening/home"), exeDir());
    EXPECT_EQ(dir.path(), m_tmp.filePath("evening/home"));
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
    EXPECT_FALSE(QFileInfo::exists(m_tmp.filePath("xdg/QuorvaPlayer")));
}

TEST_F(ProgramDirectoryTest, RelativeHomeOptionBecomesAbsolute)
{
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_tmp.path()));
    const ProgramDirectory dir = ProgramDirectory::resolve("demo/../demo-home", exeDir());
    // The working directory belongs to the whole process, so it is put back before the checks.
    QDir::setCurrent(old);
    EXPECT_EQ(dir.path(), m_tmp.filePath("demo-home"));
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

TEST_F(ProgramDirectoryTest, AWritableExecutableFolderIsAPortableInstall)
{
    const ProgramDirectory dir = ProgramDirectory::resolve(QString(), exeDir());
    EXPECT_EQ(dir.path(), m_tmp.filePath("bin"));
    EXPECT_FALSE(QFileInfo::exists(m_tmp.filePath("xdg/QuorvaPlayer")));
}

TEST_F(ProgramDirectoryTest, OtherwiseTheUserDataFolderIsCreated)
{
    const ProgramDirectory dir = ProgramDirectory::resolve(QString(), m_tmp.filePath("no-such-bin"));
    EXPECT_EQ(dir.path(), m_tmp.filePath("xdg/QuorvaPlayer"));
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

TEST_F(ProgramDirectoryTest, AReadOnlyExecutableFolderIsNotUsed)
{
    const QString bin = exeDir();
    QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool canWrite = ::access(bin.toLocal8Bit().constData(), W_OK) == 0;
    const ProgramDirectory dir = ProgramDirectory::resolve(QString(), bin);
    // Restored before the skip, because GTEST_SKIP leaves the test at once.
    QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (canWrite)
        GTEST_SKIP() << "this user can write into read-only folders (root)";
    EXPECT_EQ(dir.path(), m_tmp.filePath("xdg/QuorvaPlayer"));
}

TEST_F(ProgramDirectoryTest, FilePathIsInsideTheDirectory)
{
    const ProgramDirectory dir(m_tmp.filePath("home"));
    EXPECT_EQ(dir.filePath("dance_data_int.txt"), m_tmp.filePath("home/dance_data_int.txt"));
}

} // namespace
