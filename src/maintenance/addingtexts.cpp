/*
 * Supplies the fixed wording of the adding modes, so screen and run code hold no literals of their
 * own. Each function builds its text anew and keeps no state, so the functions can be called in
 * any order. The longer texts are joined from literals, the caller's values and lineBreak(), and
 * the two short hints share one layout through hintOf(). Where a function takes a flag, the flag
 * picks between two wordings of the same message. The group and import texts are picked by
 * AddRunner from the counts of a run.
 */
#include "maintenance/addingtexts.h"

#include <QDir>

namespace AddingTexts {

// One break ends a line and two in a row leave an empty line between paragraphs, which is how the
// longer texts below are spaced.
QString lineBreak()
{
    return QStringLiteral("\r\n");
}

// In Qt button texts the "&" marks the next letter as the keyboard shortcut, here Alt+A, and is
// not drawn. The other captions use the same letter.
QString singleCaption()
{
    return QStringLiteral("&Add Selected Dance");
}

QString groupCaption()
{
    return QStringLiteral("&Add NEW dances contained in selected directory.");
}

QString subfoldersCaption()
{
    return QStringLiteral("&Add all new dances starting in selected directory");
}

QString importCaption()
{
    return QStringLiteral("&Add All Imported Dances");
}

QString singleOpenPrompt()
{
    return QStringLiteral("Select a dance to add from the file selector");
}

QString groupOpenPrompt()
{
    return QStringLiteral("Select a directory from which you want to add all of the new dances");
}

QString directoryChangedPrompt()
{
    return QStringLiteral("Set the default database parameters for these dances and click the button below");
}

QString fileChosenPrompt()
{
    return QStringLiteral("Set the database properties for this dance and click the button below");
}

// Offers both ways on, as a finished add leaves the user free to choose the next file.
QString donePrompt()
{
    return QStringLiteral("DONE! Select another dance to add from file selector or click 'Quit' if you're done");
}

namespace {

// Shared closing line of all three hints, so the pointer to help() reads the same in each mode.
QString hintsLine()
{
    return QStringLiteral("- Hints, Caveats, Next Steps, What's skipped: Press ?.");
}

// Puts an empty line after `first` and another before the closing line. `selectors` runs straight
// into "by right clicking", so it has to end in a space, as "later " does in both callers.
QString hintOf(const QString& first, const QString& selectors)
{
    return first + lineBreak() + lineBreak() + selectors +
           QStringLiteral("by right clicking on the individual dances in the Selector panel.") + lineBreak() +
           lineBreak() + hintsLine();
}

} // namespace

QString groupHint()
{
    return hintOf(QStringLiteral("Add NEW dances contained in selected directory."),
                  QStringLiteral("- Dances are assigned the values of the selectors below.  Update the data for each "
                                 "dance later "));
}

QString importHint()
{
    return hintOf(QStringLiteral("Add NEW dances dragged in."),
                  QStringLiteral("- Dances are assigned the values of the selectors below. Update the data for each "
                                 "dance later "));
}

// Does not go through hintOf(), since it has more points and separates them by single breaks
// instead of empty lines. What it says of duplicates follows the run: testFileDuplicate() decides
// what is skipped and TagDuplicateName() adds the # tag.
QString subfoldersHint()
{
    return QStringLiteral("Add dances in chosen folder and all subfolders.  ") +
           QStringLiteral("Exact dups are skipped.  ") + QStringLiteral("Dup names get # tag. ") + lineBreak() +
           QStringLiteral("- Dances will all be assigned the values of selectors below.  ") +
           QStringLiteral("Update the data later by right clicking on the individual dances in Selector panel.") +
           lineBreak() +
           QStringLiteral("- May take a long time: be VERY patient.  Don't kill Player, which will corrupt the dance "
                          "database.") +
           lineBreak() + QStringLiteral("- Recommended: First do backup (Ctrl-B).") + lineBreak() + hintsLine();
}

// Describes the rules of the run to the user, so a change to the duplicate test or the tagging
// needs a change here too. The override it mentions reaches the test as
// FileCandidate::retainExactDuplicates.
QString help()
{
    // Two breaks: the first ends the paragraph, the second leaves the empty line.
    const QString emptyLine = lineBreak() + lineBreak();
    return QStringLiteral("Files that match both existing path + filename will be skipped.  ") +
           QStringLiteral("Files that match exactly [filename + precise duration] will also be skipped.  ") +
           QStringLiteral("All other music files will be added. ") +
           QStringLiteral("(Clicking 'Retain Exact Dups' will override those exclusions.)") + emptyLine +
           QStringLiteral("File names that are duplicates of existing display names ") +
           QStringLiteral("will have # and a number (eg #02) appended to the display name.") + emptyLine +
           QStringLiteral("Since every dance in the entire hierarchy will have the same ") +
           QStringLiteral("categories for Type, Complexity, Country, etc., to change ") +
           QStringLiteral("the data for individual dances, use the Update Dance screen ") +
           QStringLiteral("(right click on any dance in Selector panel).") + emptyLine + QStringLiteral("Hints:") +
           lineBreak() + QStringLiteral("- To find all duplicates, search for *#0. You ") +
           QStringLiteral("may want to fix the display names.") + lineBreak() +
           QStringLiteral("- To find all new dances, temporarily assign a unique Style or unused ") +
           QStringLiteral("Country on this screen, then search for the unique feature, and update the data.");
}

// Only the directory is turned to the platform's separators, so on Windows "C:/Music" is shown as
// "C:\Music". The file name is shown exactly as it was looked for, which lets the user compare the
// spelling.
QString missingFile(const QString& nativeDirectory, const QString& fileName)
{
    return QStringLiteral("The file name in the directory ") + QDir::toNativeSeparators(nativeDirectory) +
           QStringLiteral(" is either missing or contains unsupported letters or accents.") + lineBreak() +
           QStringLiteral("  (We were looking for '") + fileName + QStringLiteral("')") + lineBreak() + lineBreak() +
           QStringLiteral("Using the Add Accents button or Utilities/Available accent entry form,") +
           QStringLiteral(" change the file's spelling in File Explorer to use supported letters and accents");
}

// The path goes in unchanged, so it reads as the database stores it.
QString permissionProblem(const QString& storedPath)
{
    return QStringLiteral("Possible permission problem with ") + storedPath + QStringLiteral(".  Could not be added.");
}

// Yes means going on with the file as it is; the text names the two other ways out.
QString zeroLengthQuestion()
{
    return QStringLiteral("Selected file looks like it's 0-length.  Do you want to continue anyway?  Otherwise, "
                          "select another file to add, or fix the music file");
}

// After an add the text stresses ANOTHER and offers Quit; before the first add it simply asks for
// a file.
QString noFileChosen(bool afterAnAdd)
{
    return afterAnAdd ? QStringLiteral("Please select ANOTHER file to add in the file selection box, or hit Quit")
                      : QStringLiteral("Please select a file to add in the file selection box");
}

QString selectAnotherFile()
{
    return QStringLiteral("To add another dance, select a different file in the file selection box");
}

QString blankName()
{
    return QStringLiteral("You've left dance name blank");
}

// Yes accepts the blank country. countryRefused() is worded as the reply to a No.
QString singleCountryQuestion()
{
    return QStringLiteral(
        "Notice: Country is blank - won't be able to search this dance via Country Menu.  Are you OK with that?");
}

QString singleLimit()
{
    return QStringLiteral("Error: Adding this dance will put us over the database limit.  Cannot proceed.  (On the "
                          "project list to fix) ");
}

QString danceAdded()
{
    return QStringLiteral("Dance added");
}

QString singleDefaultedNotice()
{
    return QStringLiteral(
        "Dance added. But can't set duration while a dance is playing.  Do ReCheck db [Cntl-R] later");
}

QString singleLogUnwritable()
{
    return QStringLiteral("db_probs.txt cannot be written to. Please check if it's in use or locked");
}

// The last paragraph promises that leaving the directory and returning allows a second add, so the
// check behind this message has to forget the directory when the selection moves.
QString alreadyAddedDirectory()
{
    return QStringLiteral("You already added this directory") + lineBreak() +
           QStringLiteral("(Using the category settings when you clicked Add New Dances).") + lineBreak() +
           QStringLiteral("Go select another directory") + lineBreak() + lineBreak() +
           QStringLiteral("If you want to add this directory again [eg, for new music files you *just* put in], move "
                          "off this directory, then return to it");
}

// The two literals join into one line, and the run of spaces between them is part of the text
// shown.
QString groupCountryQuestion()
{
    return QStringLiteral("Notice: Country is blank - won't be able to search for these dances                       "
                          "   via the Country Menu.  Are you OK with that?");
}

// AddRunner shows this when the run ends at the limit. Dances added before that point stay: with
// room for 5 and 8 new files, 5 are added and the sixth brings this message.
QString groupLimit()
{
    return QStringLiteral("Error: Adding this number of dances will put us over the database limit.  Cannot proceed.  "
                          "(On the project list to fix) ");
}

// Yes goes on with the additions, No leaves the database as it is.
QString backupQuestion()
{
    return QStringLiteral(
               "About to add dances. If you haven't done a backup of your database, we recommend pressing Cntl-B.") +
           lineBreak() + lineBreak() + QStringLiteral("Do you want to continue with the additions?");
}

// For a group add that added nothing. The flag is true when at least one file got the verdict
// AlreadyAdded; files skipped for other reasons do not set it.
QString nothingFound(bool someAlreadyAdded)
{
    return QStringLiteral("No dances/new dances were found in directory/subdirectories") + lineBreak() +
           (someAlreadyAdded ? QStringLiteral("Dances ALREADY added")
                             : QStringLiteral("Everything in (these) directories already in your database"));
}

// The import's counterpart of nothingFound(). With the flag set the cause is known and one line is
// enough; otherwise the two likely causes are listed.
QString nothingImported(bool someAlreadyAdded)
{
    if (someAlreadyAdded)
        return QStringLiteral("Dances ALREADY added with the selected categorization; press Quit");
    return QStringLiteral("No new dances were added.") + lineBreak() + lineBreak() + QStringLiteral("Cause might be:") +
           lineBreak() + QStringLiteral(" 1) Dragged in dance(s) is already in your database  - or - ") + lineBreak() +
           QStringLiteral(" 2) A file name  [or the directory it's in]  may have unsupported characters.") +
           lineBreak() + QStringLiteral("       If so, re-spell file/directory name then try adding the dance");
}

// Put up just before the table is sorted and taken down by AddRunner once the sort and any message
// about missing files are done.
QString sortingNotice()
{
    return QStringLiteral("... Sorting dances in new alpha order ... (still thinking!)");
}

// `programDir` is expected without a closing backslash, since one is put in front of the file
// name: "C:\Dances" gives "C:\Dances\db_probs.txt". AddRunner calls this only for a count above 0.
QString missingCount(int missing, const QString& programDir)
{
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    return QStringLiteral("There were ") + QString::number(missing) +
           QStringLiteral(" attempts to import dances that contained unsupported characters.") + crlf2 +
           QStringLiteral("Please check the end of the file ") + programDir +
           QStringLiteral("\\db_probs.txt for the list of problematic files.") + crlf2 +
           QStringLiteral("Instructions for corrections are shown there.") + crlf2 +
           QStringLiteral("Hit OK to continue");
}

// Shown only when every added dance got a measured length; otherwise defaulted() takes its place.
QString addedInOrderNotice()
{
    return QStringLiteral("Dances have now been added in correct alphabetical order");
}

// Replaces addedInOrderNotice() when at least one dance was added with Duration 0. The flag
// changes only the first two lines, where an import may have brought a single dance.
QString defaulted(bool import)
{
    if (import)
        return QStringLiteral("Dance(s) have now been added in correct alphabetical order.") + lineBreak() +
               QStringLiteral("However, duration(s) are set to default because a dance was playing.") + lineBreak() +
               QStringLiteral("Run ReCheck db (Cntl-R) sometime later");
    return QStringLiteral("Dances have now been added in correct alphabetical order.") + lineBreak() +
           QStringLiteral("However, durations are set to default because a dance was playing.") + lineBreak() +
           QStringLiteral("Run ReCheck db (Cntl-R) sometime later");
}

// Shown at most once in a run, however many batches report a failed write.
QString runLogUnwritable()
{
    return QStringLiteral("db_probs.txt cannot be written to. Please check if file is in use or locked");
}

QString countryRefused()
{
    return QStringLiteral("OK, fill something in Country box or select dropdown");
}

// Yes means staying to add something, unlike the questions above, where Yes goes on with an add.
QString noDancesAddedQuestion()
{
    return QStringLiteral("No Dances Added\nDo you want to add any?");
}

QString notYetAddedQuestion()
{
    return QStringLiteral("Selected dance not yet added.\nDo you want a chance to add it?");
}

} // namespace AddingTexts
