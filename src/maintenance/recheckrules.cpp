/*
 * Decides and words the results of a recheck, keeping no state of its own and touching no files.
 * For each record the caller applies checkedDuration() or markedName(), then count(), then
 * asksSpeakerQuestion(), which relies on the counters just raised. At the end the same counters
 * choose the wording of summaryMessage(). Message texts carry their own CR LF breaks, while the
 * log texts are lists with one entry per line.
 */
#include "maintenance/recheckrules.h"

namespace RecheckRules {

namespace {

const QString LineBreak = QStringLiteral("\r\n");
const QString EmptyLine = QStringLiteral("\r\n\r\n");

// Ends in a space because FixIt follows it directly in the message; in the log the two are
// separate lines.
const QString MightHaveMoved = QStringLiteral("The original music files might have been moved to another directory, "
                                              "renamed, deleted or contained unsupported accents. ");
// Has no full stop, so each user can end the sentence or continue it.
const QString FixIt = QStringLiteral("Fix the discrepancy so you can play the music again");

QString problemCount(int problems)
{
    // Only 1 takes the singular; summaryMessage() has already returned when the count is 0.
    return problems == 1 ? QStringLiteral("There was 1 dance with database problems. ")
                         : QStringLiteral("There were ") + QString::number(problems) +
                               QStringLiteral(" dances with database problems. ");
}

} // namespace

double checkedDuration(double stored, double measured)
{
    // With 180 stored, a measured 200 gives 200, while 0 or -1 leaves 180. With 0 stored the
    // measured value is taken even when it is -1, so the record then shows that its file could not
    // be measured; a later measurement above 0 replaces that -1.
    return stored == 0 || measured > 0 ? measured : stored;
}

QString markedName(const QString& name)
{
    // Looks for the mark anywhere in the name, so repeated checks of a missing file do not pile up
    // marks.
    return name.contains(FileMovedMark) ? name : name + FileMovedMark;
}

void count(Counts& counts, bool found, double measured)
{
    // A length of 0 counts as fine, although checkedDuration() does not let it replace a stored
    // length. Each record raises either `fine`, or `problems` together with exactly one of
    // `unmeasured` and `missing`, so problems = missing + unmeasured holds.
    if (found && measured >= 0) {
        ++counts.fine;
        return;
    }
    ++counts.problems;
    if (found)
        ++counts.unmeasured;
    else
        ++counts.missing;
}

bool asksSpeakerQuestion(const Counts& counts, bool found, double measured)
{
    // The test of the current record matters: after ten unmeasured files a missing one leaves the
    // counter at 10 and must not bring the question again. A No at the tenth is followed by one
    // more question at the eleventh, then by none. A single fine record rules the question out for
    // the rest of the check.
    return found && measured < 0 && counts.fine == 0 && (counts.unmeasured == 10 || counts.unmeasured == 11);
}

QString playingMessage()
{
    return QStringLiteral("Cannot recheck database while a dance is playing");
}

QString startQuestion()
{
    // The backslash in the mark's text keeps two question marks and the quote after them from
    // being read as a trigraph, which would turn them into a caret; the user sees plain question
    // marks.
    return QStringLiteral("About to check database to insure files are in the indicated location, "
                          "correctly spelled, show supported accents, and in right format.  Durations will "
                          "also be recalculated.  If a music file was moved outside of the Player, "
                          "or a directory renamed, the Player will not be able to find it.  "
                          "Files with issues will be listed in db_probs.txt.  ") +
           EmptyLine + QStringLiteral("Those files will now display in Selector panel with a '_FileMoved?\?' tag.  ") +
           LineBreak + QStringLiteral("All dances will also be sorted into correct alphabetic order") + EmptyLine +
           QStringLiteral("(If your database is large, this check might take a few minutes; be patient)") + EmptyLine +
           QStringLiteral("Go ahead?") + EmptyLine;
}

QString speakerQuestion()
{
    // Yes is the destructive answer here, ending the program, so the caller makes No the default.
    return QStringLiteral("We might be having problems with the db check due to a disconnected speaker.") + EmptyLine +
           QStringLiteral("If this is the case click Yes to terminate the check and the program.") + LineBreak +
           QStringLiteral("If not then click No.") + LineBreak +
           QStringLiteral("If you answer NO, there's a risk all durations in your db will be marked as bad");
}

QString logQuestion()
{
    // Yes stops the check; No goes on without the log.
    return QStringLiteral("Cannot write db_probs.txt. File locked, read-only, or another program is accessing "
                          "this file") +
           LineBreak + QStringLiteral("Stop checking?");
}

QString summaryMessage(const Counts& counts, bool logUsable, const QString& programDir)
{
    // Tested first, so the texts below can assume at least one problem.
    if (counts.problems == 0)
        return QStringLiteral("All dance database entries are now correct without problems");
    const QString opening = problemCount(counts.problems) + LineBreak + MightHaveMoved;
    if (!logUsable)
        return opening + FixIt;
    // Ends in "file name" without a full stop, so the returns below can leave it singular or add
    // the plural "s".
    const QString where = opening + FixIt + QStringLiteral(". ") + QStringLiteral("Check the end of the file: ") +
                          programDir + QStringLiteral("\\db_probs.txt for the file name");
    if (counts.problems == 1)
        return where;
    // With one missing file among several problems the dance still carries
    // the mark, so the message says what the mark means, as with several.
    if (counts.missing == 0)
        return where + QStringLiteral("s");
    return where + QStringLiteral("s.") + EmptyLine +
           QStringLiteral("Some dances were probably MOVED without the Player being told.") + LineBreak +
           QStringLiteral("NOTE: These dances have '_FileMoved?\?' added to their name.") + LineBreak +
           QStringLiteral("You need to reinstall those dances");
}

QStringList problemReportLines()
{
    return {
        QStringLiteral("The following files listed in the database were not found."),
        QStringLiteral("They may have been moved, renamed, or deleted (Check spelling carefully)."),
        QStringLiteral("If moved/renamed: re-Add Dance and delete your old entry using the Update Dance screen."),
        QString(),
        QStringLiteral("If entry shows question marks (T?rk?s), the filename either has"),
        QStringLiteral("accents that were previously unsupported, or are currently unsupported."),
        QStringLiteral("Try Adding dance again if it contains currently unsupported letters,"),
        QStringLiteral("press the Add Accents button, respell the filename in the File Explorer,"),
        QStringLiteral("then add dance again."),
        QString(),
        QStringLiteral("Alternatively the external speaker may be disconnected or non-functioning."),
    };
}

QStringList problemEntry(const QString& folder, const QString& fileName)
{
    // Folder "Waltz" and file "a.mp3" give the line "Waltz","a.mp3" with the quotes included; the
    // empty string after it separates the entries.
    return {QLatin1Char('"') + folder + QStringLiteral("\",\"") + fileName + QLatin1Char('"'), QString()};
}

QStringList speakerStopLines()
{
    return {
        QStringLiteral("Dances listed immediately above might not be problematic--there might"),
        QStringLiteral("have been an error condition unrelated to the files."),
        QStringLiteral("The run was prematurely terminated, so the rest of the file was not checked."),
    };
}

QStringList summaryLines(int problems)
{
    // Uses "dance(s)" for every count, 0 included, since these lines are also written after a
    // check without problems.
    return {
        QStringLiteral("There were ") + QString::number(problems) +
            QStringLiteral(" dance(s) with database problems. "),
        MightHaveMoved,
        FixIt + QStringLiteral(". "),
        QString(),
        QStringLiteral("Alternatively the external speaker was offline,"),
        QStringLiteral("and the dance check was hindered by this fact."),
        QStringLiteral("If you aborted the check, the remaining files were"),
        QStringLiteral("not checked."),
    };
}

} // namespace RecheckRules
