#pragma once

#include "database/databasefiles.h"

#include <QString>
#include <QStringList>

#include <array>

// Every value of the settings file (quorva_player.ini), typed, in the file's
// order. Per-database values are stored as the file stores them (pairs and
// 16-entry groups, some with Database 2 first); the accessors taking a
// DatabaseId hide that order. Items that writers keep "as read" are held as
// their exact text in the file (a "token": quotes included) so that they are
// written back unchanged.
//
// A default-constructed Settings holds the empty values the program uses when
// there is no settings file at all: empty texts, 0 and false.
struct Settings {
    static constexpr int PerDatabase = 8;
    static constexpr int Groups = 16;
    // The system colour "button face" as the old runtime stored it (a negative
    // number); the user interface draws it in the platform's button colour.
    static constexpr int SystemButtonColour = static_cast<int>(0x8000000Fu);
    static constexpr const char* VersionMark = "INI-version-2";

    // Line 1: reserved, kept exactly as read.
    QString line1;
    // Line 2: repertoire captions, Database 1's (bits 0 to 7) then Database 2's.
    std::array<QString, Groups> repertoireCaptions;
    // Line 3: nickname of Database 2, then of Database 1.
    std::array<QString, 2> nicknames;
    // Line 4: style captions (Style 1 to 8), Database 1's then Database 2's.
    std::array<QString, Groups> styleCaptions;
    // Line 5: Database 2, then Database 1: the playing dance is shown with its
    // country (true) or its choreographer (false).
    std::array<bool, 2> showCountryItems{};
    // Line 6: the version mark, kept as read.
    QString versionMark;
    // Lines 7 and 8: initial folder for adding music files, Database 1 then 2.
    std::array<QString, 2> addMusicFolders;
    // Line 9: pause between dances in seconds, as text: Database 1, Database 2.
    std::array<QString, 2> pauses;
    // Lines 10 and 11: folder of the program logs, Database 2 then Database 1.
    std::array<QString, 2> logFolders;
    // Line 12: CD drive, a letter and a colon ("e:").
    QString cdDrive;
    // Lines 13 to 28: type captions, Database 2's captions 1 to 8, then Database 1's.
    std::array<QString, Groups> typeCaptions;
    // Line 29: duplicate warning on, Database 1 then Database 2 (written 1 / 0).
    std::array<bool, 2> duplicateWarningItems{};
    // Line 30: colours of the type captions, same order as typeCaptions, as RGB
    // integers with red in the low byte.
    std::array<int, Groups> typeColours{};
    // Line 31: the programmer names; an empty name is an unused slot.
    std::array<QString, Groups> programmerNames;
    // Line 32: teaser play time and hold-off time, whole seconds.
    int teaserPlaySeconds = 0;
    int teaserHoldOffSeconds = 0;

    // Line 33.
    int rememberedRepertoire = 0;      // -1: not remembered; else bit i for repertoire box i
    bool recordTeachingDate = false;   // written 1 / 0
    std::array<int, 2> yearMinItems{}; // Year slider, Database 1 then 2
    std::array<int, 2> yearMaxItems{};
    int recentlyTaughtWeeks = 0;
    int dragIcon = 0;

    // Line 34: the Dance Hall Display window (twips) and two Selector choices.
    int displayLeft = 0;
    int displayTop = 0;
    int displayFlags = 0; // bit 1: on the 2nd monitor; bit 0: complexity instead of countries
    int displayHeight = 0;
    int displayWidth = 0;
    bool searchSubstrings = false; // written 1 / 0
    int colourScheme = 0;          // 0 to 3, see coloursByDifficulty()
    int displayWindowState = 0;

    // Line 35.
    QString line35Reserved = QStringLiteral("\"\""); // token, kept as read
    int panelBackground = 0;                         // RGB integer, written as text
    bool displayScreenSaver = false;                 // "ON" / "OFF"
    bool doTradPopups = false;
    bool showDuration = false;
    bool doPathTooltips = false;
    QString mouseWheelText; // as text; see mouseWheelAmount()
    double displayCentreFraction = 0;
    bool showCountriesPlayedEarlier = false;

    // Line 36.
    int displayDanceCount = 0;                    // written as text; 0 = default
    QString line36Item2 = QStringLiteral("\"\""); // token, kept as read (a number as text)
    bool hideLegend = false;
    bool highContrast = false;
    bool hideClock = false;
    std::array<QString, 3> line36FutureUse{QStringLiteral("\"\""), QStringLiteral("\"\""),
                                           QStringLiteral("\"\"")}; // tokens, kept as read

    // Lines 37 to 52: the country groups; empty for an unused group.
    std::array<QString, Groups> countryGroups;

    // The values applied when a settings file exists but neither it nor its
    // backup can be used.
    static Settings builtInValues();
    // The Setup screen's values when no settings file supplies one.
    static Settings setupInitialValues();
    // Red in the low byte, as the file stores colours.
    static constexpr int rgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

    // Per-database values. `i` is 0-based: caption i of Type / Style i + 1,
    // repertoire bit i. An index outside 0 to 7 reads as empty (or 0) and
    // writes nothing.
    QString nickname(DatabaseId db) const;
    void setNickname(DatabaseId db, const QString& name);
    QString typeCaption(DatabaseId db, int i) const;
    void setTypeCaption(DatabaseId db, int i, const QString& caption);
    int typeColour(DatabaseId db, int i) const;
    void setTypeColour(DatabaseId db, int i, int colour);
    QString styleCaption(DatabaseId db, int i) const;
    void setStyleCaption(DatabaseId db, int i, const QString& caption);
    QString repertoireCaption(DatabaseId db, int i) const;
    void setRepertoireCaption(DatabaseId db, int i, const QString& caption);
    bool showCountry(DatabaseId db) const;
    void setShowCountry(DatabaseId db, bool on);
    QString pauseText(DatabaseId db) const;
    void setPauseText(DatabaseId db, const QString& seconds);
    // The pause as whole seconds (the text's leading number; never negative).
    int pauseSeconds(DatabaseId db) const;
    bool duplicateWarning(DatabaseId db) const;
    void setDuplicateWarning(DatabaseId db, bool on);
    int yearMin(DatabaseId db) const;
    int yearMax(DatabaseId db) const;
    void setYearRange(DatabaseId db, int minimum, int maximum);
    QString logFolder(DatabaseId db) const;
    void setLogFolder(DatabaseId db, const QString& folder);
    QString addFolder(DatabaseId db) const;
    void setAddFolder(DatabaseId db, const QString& folder);
    // The Selector colours this database's dances by complexity instead of type.
    bool coloursByDifficulty(DatabaseId db) const;
    void setColoursByDifficulty(DatabaseId db, bool byDifficulty);

    // Line 34's flags.
    bool displayOnSecondMonitor() const { return (displayFlags & 2) != 0; }
    void setDisplayOnSecondMonitor(bool on) { displayFlags = on ? (displayFlags | 2) : (displayFlags & ~2); }
    bool displayShowsComplexity() const { return (displayFlags & 1) != 0; }
    void setDisplayShowsComplexity(bool on) { displayFlags = on ? (displayFlags | 1) : (displayFlags & ~1); }

    // The mouse-wheel scroll amount: the text's number within 2 to 999, or 10
    // when it is negative.
    int mouseWheelAmount() const;
    // False when the amount is negative: the developers' switch to leave the
    // mouse-wheel hook out.
    bool mouseWheelHook() const;

    // The country groups that are in use, in order.
    QStringList usedCountryGroups() const;
    // The 16 programmer names as a list.
    QStringList programmers() const;

    // The text an as-read token holds (without its quotes).
    static QString tokenText(const QString& token);
    // A token for a text, as the writers write a text item.
    static QString textToken(const QString& text);

    bool operator==(const Settings&) const = default;
};
