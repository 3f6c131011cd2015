// The composition root: finds the program directory, sets up the demo on a
// first start, and runs the player.

#include "app/playerapp.h"
#include "lifecycle/demodata.h"
#include "platform/programdirectory.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

namespace {

// Reads the --home value from the command line. process() handles --help and unknown options by
// ending the program itself, so the return is reached only with valid arguments. Without --home
// the result is an empty string.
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

// Runs the set-up under a wait cursor. The cursor is restored before the warning, so the message
// box does not appear under it. A problem is only reported: start-up goes on after the box is
// closed.
void createDemoIfNeeded(const ProgramDirectory& dir)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString problem = DemoData::setUpIfNeeded(dir.path());
    QApplication::restoreOverrideCursor();
    if (!problem.isEmpty())
        QMessageBox::warning(nullptr, QStringLiteral("QuorvaPlayer"), problem);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QuorvaPlayer"));

    const ProgramDirectory dir = ProgramDirectory::resolve(homeOption(app), QCoreApplication::applicationDirPath());
    createDemoIfNeeded(dir);
    PlayerApp player(dir);
    return player.exec();
}
