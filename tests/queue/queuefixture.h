/*
 * Sets up what the queue tests share: a dance table, the Program and the Holder, with helpers that
 * fill the lists by number and read them back as texts. Both lists reach the same table, prompts,
 * notices, clock and colours through one context, so a test can change the table or the colours
 * directly and see the lists follow.
 */
#pragma once

#include "queue/holder.h"
#include "queue/programqueue.h"
#include "support/databasefixture.h"

#include <QStringList>

// A database of dances "D000".."D299" (type 1; every seventh of type 3), the
// Program and the Holder over it, and helpers to fill and read them.
class QueueFixture : public DatabaseFixture {
protected:
    static constexpr int TypeOne = 0x111111;
    static constexpr int TypeTwo = 0x222222;
    static constexpr int TypeThree = 0x333333;

    QueueFixture()
    {
        for (int i = 0; i < 300; ++i) {
            DanceRecord record = dance(name(i));
            record.Type = (i % 7 == 0) ? 3 : 1;
            table.append(record);
        }
        // The first colour is for type 1, so D007 with type 3 gets the third.
        colours.typeColours = {TypeOne, TypeTwo, TypeThree, 0x444444, 0x555555, 0x666666, 0x777777, 0x888888};
    }

    static QString name(int i) { return QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0')); }
    static QStringList names(int first, int n)
    {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out.append(name(first + i));
        return out;
    }

    // The Program holding `n` dances D000.. in play order (rows, then overflow).
    void fillProgram(int n)
    {
        program.clearAll();
        for (int i = 0; i < n; ++i) {
            // The first 29 names go to the rows and the others behind them: 34 gives rows 0 to 28
            // and five in the overflow.
            if (i < ProgramQueue::RowCount)
                program.restoreRow(i, name(i));
            else
                program.restoreOverflow(name(i));
        }
    }
    void fillHolder(int n, int first = 0)
    {
        holder.clearAll();
        for (int i = 0; i < n; ++i)
            holder.restoreEntry(name(first + i));
    }
    QStringList rowTexts() const
    {
        QStringList out;
        for (const auto& entry : program.rows())
            if (!entry.isBlank())
                out.append(entry.text);
        return out;
    }
    QStringList overflowTexts() const
    {
        QStringList out;
        for (const auto& entry : program.overflow())
            out.append(entry.text);
        return out;
    }
    ProgramEntry entry(const QString& text) const { return program.entryFor(text); }

    DanceTable table;
    RowLook::Colours colours;
    // Returns the colours as they are at each call, so a test can still switch duplicateWarning
    // after the lists are built.
    QueueContext context{table, prompts, notices, clock, [this] {
                             return colours;
                         }};
    ProgramQueue program{context};
    Holder holder{context};
};
