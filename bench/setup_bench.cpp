// The Setup screen's Save with the largest database open: the settings file
// written, the database written and loaded again, the Selector filled, the
// played marks kept. The baseline in the same run is the bare database
// write plus load of the same table (DatabaseWriter::write, DatabaseLoader::load)
// in a directory of its own. Target: at most 1.2 times the baseline.
//
//   setup_bench [--rounds N]

#include "database/databasecontext.h"
#include "database/databaseloader.h"
#include "database/databasewriter.h"
#include "eveninghome.h"
#include "platform/clock.h"
#include "platform/notices.h"
#include "platform/timers.h"
#include "quietprompts.h"
#include "ratioline.h"
#include "session/session.h"
#include "stallevening.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Number of dances generated for the test home. The evening and the baseline both load this same
// database, so the two timings cover equal work.
constexpr int Dances = 32667;

// Takes its own copy, so sorting leaves the caller's series in round order. An even count gives
// the upper of the two middle values: with 4 entries it returns index 2, the third smallest. The
// list must not be empty, which holds here because at least one round runs.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so this has to be set
    // first. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    int rounds = 5;
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--rounds"));
    // A trailing --rounds without a number leaves 5. Text that is not a number converts to 0 and
    // is raised to 1, as are negative counts.
    if (at >= 0 && at + 1 < args.size())
        rounds = std::max(1, args[at + 1].toInt());

    // Declared ahead of the objects that work in its subdirectories, so it is destroyed, and the
    // directory removed, after them.
    QTemporaryDir tmp;
    const EveningHome::Music music = EveningHome::makeMusic(tmp.filePath(QStringLiteral("music")), 4);
    const EveningHome::Home home = EveningHome::makeHome(tmp.filePath(QStringLiteral("home")), music, Dances);
    if (!music.error.isEmpty() || !home.error.isEmpty()) {
        std::fprintf(stderr, "setup_bench: %s%s\n", qPrintable(music.error), qPrintable(home.error));
        return 1;
    }
    StallEvening run({home.directory, {}, false});
    if (!run.error().isEmpty()) {
        std::fprintf(stderr, "setup_bench: %s\n", qPrintable(run.error()));
        return 1;
    }
    Evening& evening = run.evening();
    const int buttonGrey = Settings::rgb(239, 239, 239);

    // The baseline works on a copy of the same database file.
    const QString baseDir = tmp.filePath(QStringLiteral("baseline"));
    QDir().mkpath(baseDir);
    QFile::copy(QDir(home.directory).filePath(QStringLiteral("dance_data_int.txt")),
                QDir(baseDir).filePath(QStringLiteral("dance_data_int.txt")));
    QtTimers timers;
    Notices notices(timers);
    QuietPrompts prompts;
    SystemClock clock;
    Session session;
    DatabaseContext context{baseDir, DatabaseId::International, prompts, notices, clock};
    // Fills the table once outside the timing, because each round begins by writing it.
    DatabaseLoader(context, session.pickLists()).load(session.dances());

    std::vector<double> base;
    std::vector<double> save;
    QElapsedTimer timer;
    for (int r = 0; r < rounds; ++r) {
        timer.start();
        DatabaseWriter(context).write(session.dances());
        DatabaseLoader(context, session.pickLists()).load(session.dances());
        // Nanoseconds to milliseconds: 2,500,000 ns is stored as 2.5.
        base.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);

        // Preparing the model stays out of the measurement; the timer is restarted only
        // afterwards.
        const SetupModel model = evening.prepareSetup(false, buttonGrey);
        timer.start();
        const Evening::SetupSaved outcome = evening.saveSetup(model);
        save.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        // A refused save has not done the work being compared, so its time must not reach the
        // median.
        if (outcome != Evening::SetupSaved::Closed) {
            std::fprintf(stderr, "setup_bench: the save was refused (%d)\n", static_cast<int>(outcome));
            return 1;
        }
        // Both tables come from the same file, so differing counts mean the two timings did not
        // handle the same data.
        if (evening.session().dances().count() != session.dances().count()) {
            std::fprintf(stderr, "setup_bench: %d dances after the save, %d expected\n",
                         evening.session().dances().count(), session.dances().count());
            return 1;
        }
    }
    const double baseMs = median(base);
    std::printf("%d dances, %d rounds, medians:\n", session.dances().count(), rounds);
    // The last argument is the limit: a baseline median of 100 ms allows 120 ms.
    printRatioLine("Setup save (write, reload, filter)", median(save), "write + load", baseMs, 1.2 * baseMs);
    return 0;
}
