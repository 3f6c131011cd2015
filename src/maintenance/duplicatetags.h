#pragma once

#include "database/dancerecord.h"

#include <QString>

#include <span>

class DanceIndex;

// Who asks for a tag: the ending of the refusal message depends on it.
enum class TagCaller {
    SingleAdd,   // the single add, against the whole table
    Run,         // the group and import runs, for each new dance
    UpdateDance, // "Update a dance", leaving a dance or closing
};

// What TagDuplicateName decided. The function only computes: the caller gives
// the dance the name and shows the refusal through Prompts. Returning the
// message keeps the rule a pure function of the names (a table of cases tests
// it without a prompt double), and lets each caller refuse in its own way: the
// single add adds nothing, a run skips the file and goes on, "Update a dance"
// stays where it is.
struct TagOutcome {
    QString name;    // the dance's DisplayName from now on; its own name when refused
    QString refusal; // "You have 99 duplicate tags for ..." or empty
    bool refused() const { return !refusal.isEmpty(); }
};

// Makes `name` (the dance's current DisplayName) differ from the DisplayName of
// every dance of the scan range: while some dance of the range carries it
// exactly (letter case counts), it becomes its base & "#" & tag number + 1;
// a name that reaches tag 99 and is still taken is refused.
//
// The range is searched until the name differs from all of it, not in one
// pass: a single pass over a range that is not in name order (a run appends
// its new dances behind the table) would leave "Hora#01" twice when "Hora#01"
// sits in front of an appended "Hora". Over a range in name order both give
// the same name.
//
// `range`: the whole table (single add, "Update a dance"), or the dances in
// front of the new one; `self`: the dance's own index in `range`, left out of
// the comparison, or -1 when the dance is not in it.
// Thread: any; touches nothing but its arguments.
TagOutcome TagDuplicateName(const QString& name, std::span<const DanceRecord> range, int self, TagCaller caller);

// The same against every dance of the index: a run's scan range, the table in
// front of the new dance and the dances the run added before it.
TagOutcome TagDuplicateName(const QString& name, const DanceIndex& range, TagCaller caller);
