#pragma once

// The dance maintenance screen over a real evening: the evening fixture's four
// dances (Hora Mare, Mayim, Sirba, Zemer Atik in "music"), opened by Ann, and a
// DanceEditScreen given the evening's parts, a playlist double and the
// database writer of the open database. Workers (lengths, favorites, tabs)
// report through the event loop: settle() waits for them.

#include "database/databaseline.h"
#include "database/databasewriter.h"
#include "evening/eveningfixture.h"
#include "maintenance/danceeditscreen.h"
#include "maintenance/danceupdate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <memory>

namespace danceeditfixture {

// The event loop that brings the workers' answers back.
class CoreApp : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "danceedit_test";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QCoreApplication> m_app;
};

// The playlist editor's entries, with the editor shown or not.
class PlaylistDouble final : public PlaylistEntries {
public:
    bool editorShown() const override { return shown; }
    void renameEntries(const QString& from, const QString& to) override
    {
        for (QString& entry : entries) {
            if (entry.trimmed().isEmpty())
                break;
            if (entry == from)
                entry = to;
        }
        ++redraws;
    }
    void insertDance(int row, const QString& displayName) override { entries.insert(row, displayName); }

    bool shown = true;
    QStringList entries;
    int redraws = 0;
};

} // namespace danceeditfixture
using namespace danceeditfixture;

class DanceEditFixture : public EveningTest {
protected:
    void SetUp() override
    {
        startAsAnn();
        prompts.clear();
        screen = std::make_unique<DanceEditScreen>(services());
    }

    DanceEditServices services()
    {
        DanceEditServices s{evening->session(),
                            evening->selector(),
                            evening->program(),
                            evening->holder(),
                            engine,
                            prompts,
                            notices,
                            timers,
                            clock,
                            evening->settings(),
                            evening->paths(),
                            dir.path(),
                            {},
                            {},
                            {},
                            nullptr};
        s.sequencerStarted = [this] {
            return evening->sequencer().state().started;
        };
        s.writeDatabase = [this](bool questionMode) {
            ++databaseWrites;
            if (cancelWrites)
                return DatabaseWriter::Result::FailedCancel;
            return DatabaseWriter(context).write(evening->session().dances(), questionMode);
        };
        s.playlist = &playlist;
        return s;
    }

    DanceTable& table() { return evening->session().dances(); }
    DanceRecord& record(const QString& name)
    {
        const int index = table().FindDanceByName(name);
        EXPECT_LT(index, table().count()) << name.toStdString();
        return table()[std::min(index, table().count() - 1)];
    }
    bool hasDance(const QString& name) { return table().FindDanceByName(name) < table().count(); }
    DanceUpdate& update() { return screen->update(); }
    const DanceRecord* shown() const { return screen->update().currentDance(); }
    QString shownName() const { return shown() ? shown()->DisplayName : QString(); }

    // Right click on the Selector row of `name`.
    bool openOn(const QString& name)
    {
        const FoundList& found = evening->selector().dancesSelected();
        for (int i = 0; i < found.count(); ++i) {
            if (found[i].DisplayName == name)
                return screen->openUpdate(i);
        }
        ADD_FAILURE() << "not in the found list: " << name.toStdString();
        return false;
    }

    // The user types into the name box, one state of the box after another.
    void type(const QStringList& states)
    {
        for (const QString& text : states) {
            update().nameEdited(text, true);
            update().nameKeyReleased(text);
        }
    }
    void type(const QString& text) { type(QStringList{text}); }

    // Waits until the workers have answered.
    void settle()
    {
        const QDeadlineTimer deadline(10000);
        while (update().busy() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        ASSERT_FALSE(update().busy());
    }

    void appendToProgram(const QString& name) { evening->program().AppendToProgram(evening->program().entryFor(name)); }
    void appendToHolder(const QString& name)
    {
        Holder& holder = evening->holder();
        holder.InsertIntoHolder(Holder::LastRow, evening->program().entryFor(name));
    }

    QStringList overflowTexts()
    {
        QStringList out;
        for (const ProgramEntry& entry : evening->program().overflow())
            out.append(entry.text);
        return out;
    }

    // The records of the database file as written.
    QList<DanceRecord> recordsOnDisk()
    {
        QList<DanceRecord> out;
        const QStringList lines = Cp1252::decode(dir.readBytes(databaseFile())).split(QStringLiteral("\r\n"));
        for (const QString& line : lines) {
            DanceRecord r;
            if (!line.isEmpty() && DatabaseLine::parse(line, r))
                out.append(r);
        }
        return out;
    }
    QStringList namesOnDisk()
    {
        QStringList out;
        for (const DanceRecord& r : recordsOnDisk())
            out.append(r.DisplayName);
        return out;
    }

    PlaylistDouble playlist;
    int databaseWrites = 0;
    bool cancelWrites = false; // the write fails and the user answers Cancel
    std::unique_ptr<DanceEditScreen> screen;
};
