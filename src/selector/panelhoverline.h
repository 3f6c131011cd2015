#pragma once

#include <QString>

struct DanceRecord;

// The hover line under the Selector rows: the data of the dance under the
// mouse (over a row of the Selector, the Program, the Holder, the playlist or
// the tabular view, or over the Now Playing text) in five fields and a
// comment line.
struct PanelHoverLine {
    bool fieldsShown = false; // the five fields; hidden for blank rows and special entries
    QString energy;           // "Slow" .. "Medium - Fast"
    QString complexity;       // "Easy", "Medium", "Difficult"
    QString choreographer;    // without leading blanks; blank for "choreo..." placeholders
    QString placeCaption;     // "From:" (Country) or "By:" (Choreographer)
    QString place;
    QString length; // m:ss or "<Unknown>"
    QString comment;

    bool commentShown() const { return !comment.isEmpty(); }

    // Everything hidden: the mouse is over the window background.
    static PanelHoverLine hidden() { return {}; }
    // The line for a dance. `showCountry` is the database's choice for the
    // fourth field: Country ("From:") or Choreographer ("By:").
    static PanelHoverLine forDance(const DanceRecord& dance, bool showCountry);
    // The line for a list entry: its dance (nullptr when the entry names no
    // dance of the database), or nothing for an empty row and for "TEASER",
    // "STOP", "ANNOUNCEMENTS" and "SHOW:" messages.
    static PanelHoverLine forEntry(const QString& entryText, const DanceRecord* dance, bool showCountry);

    bool operator==(const PanelHoverLine&) const = default;
};
