// The composition root: builds the services once and hands them down.

#include "app/demodata.h"
#include "database/dancetable.h"
#include "database/databasebackup.h"
#include "database/databasecontext.h"
#include "database/databasefiles.h"
#include "database/databaseloader.h"
#include "database/databasewriter.h"
#include "database/programcheck.h"
#include "platform/clock.h"
#include "platform/notices.h"
#include "platform/programdirectory.h"
#include "platform/timers.h"
#include "session/session.h"
#include "ui/mainwindow.h"
#include "ui/qtprompts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

namespace {

// The Program is not built yet: a restore finds no rows to check.
class NoProgramRows final : public ProgramRows {
public:
    int rowCount() const override { return 0; }
    QString rowText(int) const override { return {}; }
    void removeRow(int) override {}
};

QString homeOption(const QApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Music player and programming console for folk-dance evenings"));
    parser.addHelpOption();
    const QCommandLineOption home(QStringLiteral("home"),
                                  QStringLiteral("Keep every data file in <dir> instead of the default place."),
                                  QStringLiteral("dir"));
    parser.addOption(home);
    parser.process(app);
    return parser.value(home);
}

void createDemoIfNeeded(const ProgramDirectory& dir, Prompts& prompts)
{
    if (!DemoData::isNeeded(dir.path()))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool created = DemoData::create(dir.path(), &error);
    QApplication::restoreOverrideCursor();
    if (!created)
        prompts.message(QStringLiteral("Could not set up the demo dances in %1: %2").arg(dir.path(), error));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QuorvaPlayer"));
    QApplication::setApplicationDisplayName(QStringLiteral("QuorvaPlayer"));

    const ProgramDirectory dir = ProgramDirectory::resolve(homeOption(app), QCoreApplication::applicationDirPath());

    SystemClock clock;
    QtTimers timers;
    Notices notices(timers);
    QtPrompts prompts;
    createDemoIfNeeded(dir, prompts);

    Session session;
    DanceTable& table = session.dances();
    PickLists& lists = session.pickLists();
    DatabaseContext context{dir.path(), session.database(), prompts, notices, clock};
    DatabaseLoader loader(context, lists);
    if (loader.load(table) == DatabaseLoader::Outcome::EndProcess)
        return 1;

    DatabaseBackup backup(context, lists);
    NoProgramRows program;
    MainWindow::FileCommands commands;
    commands.backupDatabase = [&backup] {
        backup.makeBackup();
    };
    // A successful restore replaces the table; the views follow.
    commands.readDatabaseFromBackup = [&] {
        backup.readDatabaseFromBackup(table, program);
        session.notifyDancesReset();
    };
    commands.readDatabaseAndIniFromBackup = [&] {
        // The settings are not read yet, so there is no Setup screen to refresh.
        backup.readDatabaseAndSettingsFromBackup(table, program, [] {});
        session.notifyDancesReset();
    };

    MainWindow window(table, notices, std::move(commands));
    QObject::connect(&session, &Session::dancesReset, &window, &MainWindow::refreshDances);
    prompts.setParentWidget(&window);
    window.setDatabaseCaption(
        QStringLiteral("%1  \u00b7  %2")
            .arg(DatabaseFiles::fileName(context.database), QDir::toNativeSeparators(dir.path())));
    window.show();

    const int result = QApplication::exec();

    // The table may have changed during the run; a failed write is reported.
    prompts.setParentWidget(nullptr);
    DatabaseWriter(context).write(table);
    return result;
}
