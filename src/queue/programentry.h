#pragma once

#include <QString>

// One entry of the Program or the Holder. Its kind is told by its text alone,
// compared exactly and case-sensitively: a dance's DisplayName, "STOP",
// "TEASER", "ANNOUNCEMENTS", "SHOW:" and a message, or "cd track ...".
// Colours are RGB integers with red in the low byte, as RowLook uses them.
struct ProgramEntry {
    // The entry has no colour of its own: the row draws it in its default
    // colour (overflow entries read from the queue file, a new "TEASER").
    static constexpr int NoColour = -1;

    QString text;
    int colour = NoColour;
    bool marked = false; // drawn bold; the Delete key removes marked rows
    bool struck = false; // drawn struck through (played, under Duplicate Warning)

    ProgramEntry() = default;
    explicit ProgramEntry(QString entryText, int entryColour = NoColour)
        : text(std::move(entryText))
        , colour(entryColour)
    {
    }

    static constexpr const char* StopText = "STOP";
    static constexpr const char* TeaserText = "TEASER";
    static constexpr const char* AnnouncementsText = "ANNOUNCEMENTS";
    static constexpr const char* ShowPrefix = "SHOW:";
    static constexpr const char* ShowAnnouncementsText = "SHOW:ANNOUNCEMENTS";
    static constexpr const char* CdTrackPrefix = "cd track";

    // Empty or a single blank: an unoccupied row; never written to the files.
    static bool isBlank(const QString& text);
    static bool isStop(const QString& text) { return text == QLatin1String(StopText); }
    // "STOP" with trailing blanks ignored (the SHOW-after-STOP rule reads it so).
    static bool isStopIgnoringTrailingBlanks(const QString& text);
    static bool isTeaser(const QString& text) { return text == QLatin1String(TeaserText); }
    static bool isAnnouncements(const QString& text) { return text == QLatin1String(AnnouncementsText); }
    static bool isShow(const QString& text) { return text.startsWith(QLatin1String(ShowPrefix)); }
    static bool isCdTrack(const QString& text) { return text.startsWith(QLatin1String(CdTrackPrefix)); }
    // "STOP", "TEASER", "ANNOUNCEMENTS" or a "SHOW:" message: never looked up
    // in the database.
    static bool isSpecial(const QString& text);
    // A message for the hall display: "SHOW:..." or "ANNOUNCEMENTS".
    static bool isMessage(const QString& text) { return isShow(text) || isAnnouncements(text); }
    // Names a dance (or tries to): not blank, not special, not a CD track.
    static bool isDanceText(const QString& text) { return !isBlank(text) && !isSpecial(text) && !isCdTrack(text); }
    // The form a SHOW: message takes while it is shown: ends in five blanks and a dot.
    static bool isShownMessage(const QString& text);

    bool isBlank() const { return isBlank(text); }
    bool isStop() const { return isStop(text); }
    bool isTeaser() const { return isTeaser(text); }
    bool isAnnouncements() const { return isAnnouncements(text); }
    bool isShow() const { return isShow(text); }
    bool isCdTrack() const { return isCdTrack(text); }
    bool isSpecial() const { return isSpecial(text); }
    bool isMessage() const { return isMessage(text); }
    bool isDance() const { return isDanceText(text); }

    bool operator==(const ProgramEntry&) const = default;
};
