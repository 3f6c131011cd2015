#pragma once

#include "database/dancetable.h"
#include "selector/queuetarget.h"
#include "selector/selector.h"
#include "support/qtprinters.h"
#include "support/settableclock.h"

#include <QStringList>

#include <gtest/gtest.h>

// Records what Enter queued, one line per call: "append Hora", "top Hora",
// "message SHOW:Break", "top-message SHOW:Break".
class RecordingQueue final : public QueueTarget {
public:
    void appendDance(const DanceRecord& dance) override { calls << QStringLiteral("append ") + dance.DisplayName; }
    void insertDanceAtTop(const DanceRecord& dance) override { calls << QStringLiteral("top ") + dance.DisplayName; }
    void appendMessage(const QString& entryText) override { calls << QStringLiteral("message ") + entryText; }
    void insertMessageAtTop(const QString& entryText) override { calls << QStringLiteral("top-message ") + entryText; }

    QStringList calls;
};

// Counts the Selector's signals.
struct SignalLog {
    explicit SignalLog(Selector& selector)
    {
        QObject::connect(&selector, &Selector::criteriaChanged, [this] { ++criteria; });
        QObject::connect(&selector, &Selector::foundListChanged, [this] { ++foundList; });
        QObject::connect(&selector, &Selector::searchFocusRequested, [this] { ++focus; });
        QObject::connect(&selector, &Selector::searchSubstringsChanged, [this](bool on) { substrings << on; });
        QObject::connect(&selector, &Selector::searchTextChanged, [this](const QString& t) { texts << t; });
    }
    int criteria = 0;
    int foundList = 0;
    int focus = 0;
    QList<bool> substrings;
    QStringList texts;
};

// A Selector over a small table; the clock says Friday 2024-03-15.
class SelectorFixture : public ::testing::Test {
protected:
    // A dance that no criterion but "all" excludes: no complexity, energy or
    // style, type 1, never played or taught.
    static DanceRecord dance(const QString& name)
    {
        DanceRecord r;
        r.DisplayName = name;
        r.Filename = name + QStringLiteral(".mp3");
        return r;
    }
    static QDateTime day(int year, int month, int dayOfMonth, int hour = 0)
    {
        return QDateTime(QDate(year, month, dayOfMonth), QTime(hour, 0), Qt::UTC);
    }

    // Replaces the table (sorted into name order) and runs the filter, as a
    // database opening does.
    void load(std::vector<DanceRecord> records)
    {
        table.clear();
        for (DanceRecord& r : records)
            table.append(std::move(r));
        table.sortByName();
        selector.setYearBounds(1900, 2030);
        selector.ApplySelection();
    }
    void loadNames(const QStringList& names)
    {
        std::vector<DanceRecord> records;
        for (const QString& name : names)
            records.push_back(dance(name));
        load(std::move(records));
    }

    QStringList found() const
    {
        QStringList names;
        for (const DanceRecord& r : selector.dancesSelected())
            names << r.DisplayName;
        return names;
    }
    QString topName() const
    {
        const DanceRecord* r = selector.rowDance(0);
        return r ? r->DisplayName : QString();
    }

    DanceTable table;
    SettableClock clock;
    RecordingQueue queue;
    Selector selector{table, clock, queue};
};
