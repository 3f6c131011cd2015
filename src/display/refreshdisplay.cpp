/*
 * Computes the display's content by copying the previous content and overwriting it step by step
 * from the inputs, so whatever a step leaves alone stays as it was. The steps build on each other:
 * the band's origin text picks the picture, and the Up Next lines decide the detail cells and
 * banners, so both must be filled before they are read. Dances are looked up by name in the table
 * of the inputs, and a missing table or an unknown name gives empty text rather than an error.
 */
#include "display/refreshdisplay.h"

#include "database/dancetable.h"
#include "database/entrykind.h"
#include "playback/sequencerstate.h"
#include "selector/infotext.h"
#include "selector/rowlook.h"

#include <QFileInfo>

#include <cmath>

namespace {

const DanceRecord* findDance(const DisplayInputs& inputs, const QString& name)
{
    if (inputs.dances == nullptr) {
        return nullptr;
    }
    // An index at or past count() means the name was not found. The returned pointer goes into the
    // table itself, so it must be used before the table changes.
    const int index = inputs.dances->FindDanceByName(name);
    return index < inputs.dances->count() ? &(*inputs.dances)[index] : nullptr;
}

QString countryOf(const DisplayInputs& inputs, const QString& name)
{
    const DanceRecord* dance = findDance(inputs, name);
    return dance != nullptr ? dance->Country : QString();
}

QString complexityText(const DisplayInputs& inputs, const QString& name)
{
    const DanceRecord* dance = findDance(inputs, name);
    return dance != nullptr ? InfoText::complexityText(dance->Complexity) : QString();
}

QString withoutLeadingSpaces(const QString& text)
{
    // Only spaces are skipped, not tabs. A text made of spaces alone comes back empty, which is
    // how the callers recognise blank rows and captions.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' ')) {
        ++i;
    }
    return text.mid(i);
}

// Program entries as the Up Next lines show them.
DisplayLine upNextFromProgram(const DisplayLine& entry)
{
    // The replacement captions begin with "v--- ", the prefix by which fillDetails later gives the
    // line a banner, so the two must change together.
    switch (Entry::kindOf(entry.text)) {
    case Entry::Kind::Stop:
        return {QStringLiteral("v--- Teaching ---v"), DisplayColour::Cyan};
    case Entry::Kind::Teaser:
        return {QStringLiteral("v--- Prepare for ---v"), DisplayColour::Cyan};
    case Entry::Kind::Announcements:
        return {entry.text, DisplayColour::Cyan};
    default:
        return entry;
    }
}

void fillBand(const DisplayInputs& in, bool showActive, DisplayContent& out)
{
    if (!showActive) {
        out.bandName = in.nowPlayingLine;
        out.heading = in.heading;
        out.originHeading = QStringLiteral("  ") + in.originCaption;
        // Teasers, stops, announcements and shown messages are no dances, so the origin text that
        // came with the inputs is not shown beside them.
        const Entry::Kind now = Entry::kindOf(in.nowPlayingLine);
        const bool special = now == Entry::Kind::Teaser || now == Entry::Kind::Stop ||
                             now == Entry::Kind::Announcements || now == Entry::Kind::ShownMessage;
        out.originText = special ? QString() : in.originText;
    } else {
        // The last character of the message is left off. chopped(1) needs at least one character,
        // which showActive guarantees: an empty text does not sort after a single space.
        out.bandName = in.showMessage.chopped(1);
        out.heading.clear();
        out.originHeading.clear();
        out.originText.clear();
    }
}

void fillUpNext(const DisplayInputs& in, bool showActive, const DisplayContent& previous, DisplayContent& out)
{
    int first = 0;
    if (showActive && !SequencerState::isQueuingUp(in.heading)) {
        // A dance plays under the message: it is the next thing the dancers see.
        out.upNext[0] = {in.nowPlayingLine, previous.upNext[1].colour};
        first = 1;
    }
    for (int line = first; line < 6; ++line) {
        out.upNext[line] = upNextFromProgram(in.program[line - first]);
    }
}

// Walks the played rows from the last one upwards and takes up to five, showing a run of equal
// rows once. With rows A, B, B, C and C now playing, C is skipped and the lines read B, A.
void fillPrevious(const DisplayInputs& in, DisplayContent& out)
{
    out.previous = {};
    out.previousCountry = {};
    const auto& rows = in.playedEarlier;
    int row = static_cast<int>(rows.size()) - 1;
    // Blank rows and the dance now playing are skipped only here at the end of the list; a blank
    // row further up can still take a line.
    while (row >= 0 && (withoutLeadingSpaces(rows[row].text).isEmpty() || rows[row].text == in.nowPlayingLine)) {
        --row;
    }
    for (int line = 0; line < 5 && row >= 0; ++line) {
        if (line > 0) {
            while (row >= 0 && rows[row].text == out.previous[line - 1].text) {
                --row;
            }
        }
        // A "programmer:" row ends the list even when lines are still free.
        if (row < 0 || rows[row].text.contains(QLatin1String("programmer:"), Qt::CaseInsensitive)) {
            break;
        }
        out.previous[line] = rows[row];
        --row;
    }
    // Recoloured before the countries are filled in, because their cells copy the colour of the
    // line.
    if (Entry::kindOf(out.previous[0].text) == Entry::Kind::Show) {
        out.previous[0].colour = in.typeColours[1];
    }
    if (in.options.countriesForPrevious) {
        for (int line = 0; line < 5; ++line) {
            out.previousCountry[line] = {countryOf(in, out.previous[line].text), out.previous[line].colour};
        }
    }
}

void fillLegend(const DisplayInputs& in, DisplayContent& out)
{
    out.legend = {};
    // Cells are packed without gaps: if only types 0, 2 and 5 have captions, they fill cells 0, 1
    // and 2, and the other cells keep the cleared state from above.
    int cell = 0;
    for (int type = 0; type < 8; ++type) {
        if (withoutLeadingSpaces(in.typeCaptions[type]).isEmpty()) {
            continue;
        }
        auto& legend = out.legend[cell++];
        legend.visible = true;
        legend.caption = in.typeCaptions[type];
        legend.background = in.typeColours[type];
        legend.textColour = IsBrightColor(legend.background) ? DisplayColour::Black : DisplayColour::White;
    }
}

DisplayContent::BandColours bandColours(bool highContrast)
{
    DisplayContent::BandColours colours;
    if (highContrast) {
        colours.text = DisplayColour::White;
        colours.duration = DisplayColour::Yellow;
        colours.progressCaption = DisplayColour::White;
        colours.clockBackground = DisplayColour::ContrastBand;
        colours.background = DisplayColour::ContrastBand;
        colours.rules = DisplayColour::ContrastRule;
    }
    return colours;
}

void fillDetails(const DisplayInputs& in, DisplayContent& out)
{
    const int count = in.options.danceCount;
    for (int line = 0; line < 6; ++line) {
        const DisplayLine& upNext = out.upNext[line];
        if (in.options.showComplexity) {
            out.detail[line] = {complexityText(in, upNext.text), upNext.colour};
        } else if (Entry::kindOf(upNext.text) == Entry::Kind::Show || upNext.text.startsWith(QLatin1String("v--- "))) {
            out.detail[line] = {QString(), upNext.colour};
            auto& banner = out.banners[line];
            banner.text = upNext.text;
            banner.colour = upNext.colour;
            banner.toWindowEdge = in.options.hideLegend;
            banner.visible = count == 0 || line + 1 <= count;
        } else {
            out.detail[line] = {countryOf(in, upNext.text), upNext.colour};
            out.banners[line].visible = false;
        }
        // A detail without its line would describe nothing.
        if (upNext.text.isEmpty()) {
            out.detail[line].text.clear();
        }
    }
}

QString choosePicture(const DisplayInputs& in, const QString& origin, const QString& previous)
{
    QString chosen = previous;
    if (!in.pictureExists) {
        return chosen;
    }
    const QString lower = origin.toLower();
    const QString candidates[] = {QStringLiteral("default.jpg"), origin + QStringLiteral(".jpg"),
                                  origin + QStringLiteral(".gif"), lower + QStringLiteral(".jpg"),
                                  lower + QStringLiteral(".gif")};
    // The loop does not stop at a hit, so the last existing name wins: the candidates run from the
    // weakest, default.jpg, to the strongest, the lower-case .gif.
    for (const QString& name : candidates) {
        if (in.pictureExists(name)) {
            chosen = name;
        }
    }
    return chosen;
}
} // namespace

std::function<bool(const QString&)> DisplayInputs::picturesIn(const QString& folder)
{
    // The folder is captured by value, so the function stays valid after the caller's string is
    // gone.
    return [folder](const QString& name) {
        return QFileInfo(folder + QLatin1Char('/') + name).isFile();
    };
}

QString durationText(double seconds)
{
    // Written as a negated comparison so that a NaN is caught here along with zero and negative
    // values, before the casts below.
    if (!(seconds > 0)) {
        seconds = 0;
    }
    // For 62.5 seconds the minutes are trunc(1.04) = 1 and the seconds 62 % 60 = 2, giving "1:02".
    const auto minutes = static_cast<long long>(std::trunc(seconds / 60.0));
    const auto rounded = static_cast<long long>(std::nearbyint(seconds)); // halves to even
    return QStringLiteral("%1:%2").arg(minutes).arg(rounded % 60, 2, 10, QLatin1Char('0'));
}

DisplayContent displayContentFor(const DisplayInputs& in, const DisplayContent& previous)
{
    DisplayContent out = previous;
    const DisplayOptions& options = in.options;

    out.clockShown = !options.hideClock;
    out.durationShown = options.showDuration;

    // A dance count of 0 stands for all five cells; a count of 3 shows cells 0 to 2, and one above
    // 5 changes nothing more.
    const int countries = options.danceCount > 0 ? options.danceCount : 5;
    out.pictureWanted = !options.countriesForPrevious;
    for (int cell = 0; cell < 5; ++cell) {
        out.previousCountryShown[cell] = options.countriesForPrevious && cell < countries;
    }

    if (!in.programmer.isEmpty()) {
        out.caption = QString::fromLatin1(DisplayContent::DesignedCaption) + QString(41, QLatin1Char(' ')) +
                      QStringLiteral("Programmer is: ") + in.programmer;
    }

    // This compares by character order, so an empty text or one single space means no message.
    const bool showActive = in.showMessage > QStringLiteral(" ");
    fillBand(in, showActive, out);
    fillUpNext(in, showActive, previous, out);
    fillPrevious(in, out);
    fillLegend(in, out);
    out.band = bandColours(options.highContrast);

    const Entry::Kind now = Entry::kindOf(in.nowPlayingLine);
    // fillBand has already set the band's name; what this step adds is the duration. When nothing
    // is playing the old duration stays, and a dance missing from the table reads 0:00.
    if (now != Entry::Kind::Empty && now != Entry::Kind::Teaser && !showActive) {
        out.bandName = in.nowPlayingLine;
        if (options.showDuration) {
            const DanceRecord* dance = findDance(in, out.bandName);
            out.duration = durationText(dance != nullptr ? dance->Duration : 0);
        } else {
            out.duration.clear();
        }
    }

    fillDetails(in, out);
    // Takes the origin text as fillBand left it, not the one in the inputs, so a special entry
    // does not bring up the picture of a leftover origin.
    out.picture = choosePicture(in, out.originText, previous.picture);
    return out;
}
