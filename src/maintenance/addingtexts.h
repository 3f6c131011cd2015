#pragma once

#include <QString>

// The texts the adding modes of the maintenance screen show: captions,
// prompts, hints, questions and messages. Line breaks are CR LF.
namespace AddingTexts {

QString lineBreak();

// Add button captions.
QString singleCaption();
QString groupCaption();
QString subfoldersCaption();
QString importCaption();

// Prompt lines.
QString singleOpenPrompt();
QString groupOpenPrompt();
QString directoryChangedPrompt();
QString fileChosenPrompt();
QString donePrompt();

// Hint box and the "?" help text.
QString groupHint();
QString subfoldersHint();
QString importHint();
QString help();

// Single add.
QString missingFile(const QString& nativeDirectory, const QString& fileName);
QString permissionProblem(const QString& storedPath);
QString zeroLengthQuestion();
QString noFileChosen(bool afterAnAdd);
QString selectAnotherFile();
QString blankName();
QString singleCountryQuestion();
QString singleLimit();
QString danceAdded();
QString singleDefaultedNotice();
QString singleLogUnwritable();

// Group add and import.
QString alreadyAddedDirectory();
QString groupCountryQuestion();
QString groupLimit();
QString backupQuestion();
QString nothingFound(bool someAlreadyAdded);
QString nothingImported(bool someAlreadyAdded);
QString sortingNotice();
QString missingCount(int missing, const QString& programDir);
QString addedInOrderNotice();
QString defaulted(bool import);
QString runLogUnwritable();

// Both.
QString countryRefused();
QString noDancesAddedQuestion();
QString notYetAddedQuestion();

} // namespace AddingTexts
