#pragma once

#include <QString>
#include <QStringList>

// The decisions and the texts of "Recheck Dance Database", as plain functions
// of their inputs: what a record's length and name become, when the
// disconnected-speaker question comes, and every message and db_probs.txt
// line of the check. Recheck runs them on the UI thread in table order.
namespace RecheckRules {

// Appended to the name of a dance whose music file is missing.
inline const QString FileMovedMark = QStringLiteral("_FileMoved??");

// What the engine reports for a file it cannot measure.
constexpr double Unmeasured = -1.0;

// The counters of one check.
struct Counts {
    int problems = 0;   // missing, or unmeasured
    int missing = 0;    // no file where the record says
    int unmeasured = 0; // a file whose length reads -1
    int fine = 0;       // records without a problem
};

// A record's Duration after its file measured `measured` seconds: the
// measured length when it is above 0, or when nothing was stored (0); else
// the stored one stays (a file that measures -1 keeps its old length).
double checkedDuration(double stored, double measured);

// `name` with the missing-file mark, unless it carries the mark already.
QString markedName(const QString& name);

// Counts one record: its file missing (`found` false), or its measured length.
void count(Counts& counts, bool found, double measured);

// After count(): whether the record just counted brings the question about a
// disconnected speaker. It does while no record so far was without a problem
// and this one is the tenth or the eleventh file that could not be measured.
bool asksSpeakerQuestion(const Counts& counts, bool found, double measured);

// --- Messages -------------------------------------------------------------------
QString playingMessage();
QString startQuestion();
QString speakerQuestion();
QString logQuestion();
// The message at the end of a check; `programDir` as the user knows it.
QString summaryMessage(const Counts& counts, bool logUsable, const QString& programDir);

// --- db_probs.txt ----------------------------------------------------------------
// The explanation after the header line, written with the first problem.
QStringList problemReportLines();
// One problem record: its Folder and Filename quoted, then an empty line.
QStringList problemEntry(const QString& folder, const QString& fileName);
// After the speaker question's Yes.
QStringList speakerStopLines();
// The closing lines, appended at the end of every check the log is usable in.
QStringList summaryLines(int problems);

} // namespace RecheckRules
