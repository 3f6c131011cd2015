// A whole evening through the real evening object, without a window: start-up
// and the chooser, a search and Enter, the Program, the pause countdown, a
// teaser, a teaching stop, temp.txt and queue.txt, and what the Dance Hall
// Display shows. Only the edges are doubles: prompts, clock, timers, the
// engine's sound and the windows.

#include "evening/eveningfixture.h"

TEST_F(EveningTest, AnEveningPlaysThroughTheProgramWithItsPauseTeaserAndStop)
{
    startAsAnn();
    EXPECT_TRUE(shell.mainVisible);
    EXPECT_TRUE(display->on) << "the display setting is on: it shows with the database";

    // Search and Enter queue the first found dance at the bottom of the Program.
    queueBySearch(QStringLiteral("hora"));
    queueBySearch(QStringLiteral("sirba"));
    evening->appendTeaser();
    queueBySearch(QStringLiteral("mayim"));
    evening->appendTeachingStop();
    queueBySearch(QStringLiteral("zemer"));
    ASSERT_EQ(programTexts(),
              (QStringList{Hora, Sirba, QStringLiteral("TEASER"), Mayim, QStringLiteral("STOP"), Zemer}));
    EXPECT_EQ(fileLines(QStringLiteral("queue.txt")), programTexts()) << "every Program change is saved";

    // What the hall sees follows the Program before anything plays.
    EXPECT_EQ(display->content.upNext[0].text, Hora);
    EXPECT_EQ(display->content.upNext[1].text, Sirba);

    evening->sequencer().play();
    EXPECT_EQ(st().nowPlaying, Hora);
    EXPECT_EQ(st().nowPlayingCaption, QStringLiteral("Now Playing:"));
    EXPECT_EQ(programTexts().first(), Sirba) << "the started dance left the Program";
    EXPECT_EQ(display->content.bandName, Hora);
    EXPECT_EQ(display->content.upNext[0].text, Sirba);
    const QStringList temp = fileLines(QStringLiteral("temp.txt"));
    ASSERT_GE(temp.size(), 2);
    EXPECT_EQ(temp.last(), Hora) << "temp.txt logs each start";

    // The dance ends; the pause of the settings (3 s) counts down with the next one queued up.
    ASSERT_TRUE(runUntil([this] { return st().queuedUp(); }, 25000));
    EXPECT_EQ(st().nowPlaying, Sirba);
    EXPECT_EQ(st().totalLabel, QStringLiteral("3"));
    EXPECT_EQ(display->content.heading, QStringLiteral("Queuing up:"));
    ASSERT_TRUE(runUntil([this] { return !st().queuedUp(); }, 4000));
    EXPECT_EQ(st().nowPlaying, Sirba);
    EXPECT_EQ(evening->session().playedEarlier().entries(),
              (QStringList{QStringLiteral("Programmer: Ann"), Hora, Sirba}))
        << "Played Earlier lists the programmer, then each dance as it starts";

    // TEASER: a 4 s snippet of Mayim, a 2 s hold-off, then Mayim from its start.
    ASSERT_TRUE(runUntil([this] { return st().teaserPhase == SequencerState::TeaserPhase::Snippet; }, 40000));
    EXPECT_EQ(st().nowPlaying, Mayim);
    ASSERT_TRUE(runUntil([this] { return st().teaserPhase == SequencerState::TeaserPhase::HoldOff; }, 5000));
    ASSERT_TRUE(runUntil([this] { return st().teaserPhase == SequencerState::TeaserPhase::None; }, 3000));
    EXPECT_EQ(st().nowPlaying, Mayim);
    EXPECT_EQ(programTexts(), (QStringList{QStringLiteral("STOP"), Zemer}));

    // STOP: after Mayim the next dance is loaded and waits, stopped, for the programmer.
    ASSERT_TRUE(runUntil([this] { return st().stoppedShown; }, 40000));
    EXPECT_EQ(st().nowPlaying, Zemer);
    const double waitingAt = engine.position();
    run(5000);
    EXPECT_TRUE(st().stoppedShown) << "nothing starts by itself after a teaching stop";
    EXPECT_EQ(engine.position(), waitingAt);
    EXPECT_EQ(display->content.bandName, Zemer);
    evening->sequencer().play();
    run(1000);
    EXPECT_FALSE(st().stoppedShown);
    EXPECT_GT(engine.position(), waitingAt);
    EXPECT_TRUE(programTexts().isEmpty());
    EXPECT_TRUE(fileLines(QStringLiteral("queue.txt")).isEmpty());

    // temp.txt logs every start (a teaser's dance and a dance waiting at a stop
    // start twice); in order, after its three header lines.
    QStringList log = fileLines(QStringLiteral("temp.txt")).mid(3);
    log.erase(std::unique(log.begin(), log.end()), log.end());
    EXPECT_EQ(log, (QStringList{Hora, Sirba, Mayim, Zemer}));
    EXPECT_EQ(evening->session().eveningPlayed(), (QStringList{Hora, Sirba, Mayim, Zemer}));
    const DanceTable& table = evening->session().dances();
    EXPECT_TRUE(table[table.FindDanceByName(Sirba)].CrossedOut);
}

TEST_F(EveningTest, ExitWritesTheDatabaseAndRemovesTheRecoveryFiles)
{
    startAsAnn();
    queueBySearch(QStringLiteral("mayim"));
    evening->sequencer().play();
    run(2000);
    evening->finishRecoveryWrites();
    ASSERT_TRUE(dir.exists(QStringLiteral("temp.txt")));

    ASSERT_TRUE(evening->shutdown().exitRequested());
    EXPECT_EQ(shell.endCode, 0);
    EXPECT_TRUE(display->closed);
    for (const char* name : {"temp.txt", "queue.txt", "holder.txt"})
        EXPECT_FALSE(dir.exists(QString::fromLatin1(name))) << name;
    const QString database = Cp1252::decode(dir.readBytes(databaseFile()));
    EXPECT_TRUE(database.contains(QStringLiteral("#2026-12-16 19:30:00#,\"\",0,0,#1900-01-01#,0,0,\"\",\"Mayim\"")))
        << "Mayim's play date was written: " << database.toStdString();
}

TEST_F(EveningTest, AnInterruptedEveningResumesWithItsLogProgramAndDisplay)
{
    dir.writeLines(QStringLiteral("temp.txt"),
                   {QStringLiteral("Ann"), QStringLiteral("international"), QStringLiteral("7:32:10 PM"), Hora,
                    QStringLiteral("Programmer: Bo"), Mayim, Sirba, QString(), QStringLiteral("After the gap")});
    dir.writeLines(QStringLiteral("queue.txt"), {Zemer, QStringLiteral("STOP")});

    ASSERT_EQ(evening->start(), StartUp::Result::Running);
    EXPECT_FALSE(evening->chooser().visible());
    EXPECT_TRUE(shell.mainVisible);
    const Session& session = evening->session();
    EXPECT_EQ(session.programmer(), QStringLiteral("Bo"));
    EXPECT_FALSE(session.resuming());

    // The log is rebuilt exactly, so a second crash loses nothing either.
    evening->finishRecoveryWrites();
    EXPECT_EQ(dir.readBytes(QStringLiteral("temp.txt")),
              QByteArray("Ann\r\ninternational\r\n7:32:10 PM\r\nHora Mare\r\nProgrammer: Bo\r\nMayim\r\nSirba\r\n"));
    EXPECT_EQ(session.eveningPlayed(), (QStringList{Hora, QStringLiteral("Programmer: Bo"), Mayim, Sirba}));
    EXPECT_EQ(session.playedEarlier().entries(),
              (QStringList{QStringLiteral("Programmer: Ann"), Hora, QStringLiteral("Programmer: Bo"), Mayim, Sirba}));
    const DanceTable& table = session.dances();
    EXPECT_TRUE(table[table.FindDanceByName(Mayim)].CrossedOut);
    EXPECT_FALSE(table[table.FindDanceByName(Zemer)].CrossedOut);

    // The Program comes back from queue.txt after the replay, which saved nothing over it.
    EXPECT_EQ(programTexts(), (QStringList{Zemer, QStringLiteral("STOP")}));
    EXPECT_TRUE(display->on);
    EXPECT_EQ(display->content.upNext[0].text, Zemer);
    EXPECT_EQ(display->content.bandName, Sirba) << "the last dance replayed is on the now-playing line";
    EXPECT_EQ(display->content.previous[0].text, Mayim) << "the dance before it is nearest the band";
    EXPECT_NE(engine.activity(), AudioEngine::Activity::Playing) << "the replay is silent";

    evening->sequencer().next();
    EXPECT_EQ(st().nowPlaying, Zemer);
}

TEST_F(EveningTest, ARestoredTableAndSettingsReachTheViewsAtOnce)
{
    startAsAnn();
    Selector& selector = evening->selector();
    ASSERT_EQ(selector.foundCount(), 4);
    int redraws = 0;
    QObject::connect(evening.get(), &Evening::selectorRowsChanged, [&redraws] { ++redraws; });

    // A backup without Zemer Atik: the Selector no longer lists it, without a key typed.
    QStringList backup;
    for (const DanceRecord& r : evening->session().dances().records())
        if (r.DisplayName != Zemer)
            backup << line(r);
    dir.writeLines(QStringLiteral("dance_data_int_bu.txt"), backup);
    evening->readDatabaseFromBackup();
    EXPECT_EQ(selector.foundCount(), 3);
    EXPECT_GE(redraws, 1);

    // With the settings' backup: the restored nickname and pause act at once.
    Settings restored = evening->settings();
    restored.setNickname(DatabaseId::International, QStringLiteral("Restored"));
    restored.setPauseText(DatabaseId::International, QStringLiteral("7"));
    const QString region = QStringLiteral(" West (Norway, )");
    restored.countryGroups[0] = region;
    ASSERT_EQ(SettingsFile(ProgramDirectory(dir.path()), prompts).saveFromSetup(restored),
              SettingsFile::SaveResult::Saved);
    QFile::copy(dir.filePath(QStringLiteral("quorva_player.ini")),
                dir.filePath(QStringLiteral("quorva_player_bu.ini")));
    ASSERT_TRUE(SettingsFile(ProgramDirectory(dir.path()), prompts).saveFromSetup(evening->settings()) ==
                SettingsFile::SaveResult::Saved);
    prompts.answerYes();
    evening->readDatabaseAndSettingsFromBackup();
    EXPECT_EQ(evening->settings().nickname(DatabaseId::International), QStringLiteral("Restored"));
    EXPECT_EQ(evening->pauseBox().text(), QStringLiteral("7"));
    EXPECT_TRUE(shell.title.contains(QStringLiteral("Restored"))) << shell.title.toStdString();
    EXPECT_EQ(selector.foundCount(), 3);
    EXPECT_TRUE(selector.countryEntries().contains(region)) << "the Country list shows the restored regions";
}

TEST_F(EveningTest, TheHallClockFollowsTheSystemsTimeFormat)
{
    startAsAnn();
    queueBySearch(QStringLiteral("zemer"));
    clock.set(QDateTime(QDate(2026, 12, 16), QTime(17, 30), Qt::LocalTime));
    for (const auto& [uses24Hour, expected] : {std::pair{true, "5:30p"}, std::pair{false, "5:30pm"}}) {
        SCOPED_TRACE(expected);
        clock.set24Hour(uses24Hour);
        if (st().nowPlaying.isEmpty())
            evening->sequencer().play();
        run(1000);
        EXPECT_EQ(display->clock, QString::fromLatin1(expected));
    }
}

TEST_F(EveningTest, UnPauseGoesOnWhereThePauseLeftTheDance)
{
    // A pause for an announcement must not cost the dancers their place.
    startAsAnn();
    queueBySearch(QStringLiteral("zemer"));
    evening->sequencer().play();
    run(4000);
    const double pausedAt = engine.position();
    ASSERT_GT(pausedAt, 3.5);
    const qsizetype startsLogged = fileLines(QStringLiteral("temp.txt")).size();

    evening->sequencer().togglePause();
    run(3000);
    EXPECT_TRUE(st().paused());
    EXPECT_NE(engine.activity(), AudioEngine::Activity::Playing);
    evening->sequencer().togglePause();
    run(1000);
    EXPECT_FALSE(st().paused());
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);
    EXPECT_NEAR(engine.position(), pausedAt + 1.0, 1.0) << "on from the marker, not from 0:00";
    EXPECT_EQ(fileLines(QStringLiteral("temp.txt")).size(), startsLogged) << "going on is not a new start";
}
