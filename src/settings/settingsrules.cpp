/*
 * Corrects settings values in memory after a read and words the messages that go with some of the
 * corrections. apply() runs the rules in a fixed order: display position and size, mouse wheel,
 * centre fraction, then programmer names. The rules themselves show nothing; they report through
 * return values, and apply() decides from the reader whether a message goes out. The start-up
 * display size is a separate step, meant to follow the display rules.
 */
#include "settings/settingsrules.h"

#include "platform/prompts.h"

#include <cstdlib>

namespace SettingsRules {

namespace {

constexpr int MaxDisplayOffset = 150000;

} // namespace

bool isIllegalInName(QChar c)
{
    switch (c.unicode()) {
    case u'\\':
    case u'/':
    case u'|':
    case u':':
    case u'<':
    case u'>':
    case u'*':
    case u'?':
    case u'"':
        return true;
    default:
        return false;
    }
}

void applyDisplayRules(Settings& s)
{
    // Widened first because the absolute value of the smallest 32-bit int does not fit in an int.
    if (std::abs(static_cast<long long>(s.displayLeft)) > MaxDisplayOffset)
        s.displayLeft = 0;
    if (std::abs(static_cast<long long>(s.displayTop)) > MaxDisplayOffset)
        s.displayTop = 0;
    // A negative size cannot be placed; 0 is the "not set yet" that start-up fills.
    if (s.displayHeight < 0)
        s.displayHeight = 0;
    if (s.displayWidth < 0)
        s.displayWidth = 0;
    // One side that is too small resets both: 9000 high by 9500 wide becomes 8000 by 10000. A side
    // of 0 does not trigger this, so 0 by 12000 passes unchanged.
    if ((s.displayHeight > 0 && s.displayHeight < 8000) || (s.displayWidth > 0 && s.displayWidth < 10000)) {
        s.displayHeight = 8000;
        s.displayWidth = 10000;
    }
}

void applyStartUpDisplaySize(Settings& s)
{
    // Each side is filled on its own, so 0 high by 12000 wide becomes 11000 by 12000.
    if (s.displayHeight == 0)
        s.displayHeight = 11000;
    if (s.displayWidth == 0)
        s.displayWidth = 15000;
}

bool applyMouseWheelRule(Settings& s)
{
    if (!s.mouseWheelHook())
        return true; // kept as read, so the switch survives the next write
    s.mouseWheelText = QString::number(s.mouseWheelAmount());
    return false;
}

void applyCentreFractionRule(Settings& s)
{
    if (s.displayCentreFraction <= 0 || s.displayCentreFraction >= 1)
        s.displayCentreFraction = 0.5;
}

QStringList replaceIllegalNameCharacters(Settings& s)
{
    QStringList offending;
    for (QString& name : s.programmerNames) {
        // Edited as a copy so that the list gets the name as it was read: "A/B?" is listed once
        // and stored as "A-B-".
        QString fixed = name;
        bool changed = false;
        for (QChar& c : fixed) {
            if (isIllegalInName(c)) {
                c = QLatin1Char('-');
                changed = true;
            }
        }
        if (changed) {
            offending.append(name);
            name = fixed;
        }
    }
    return offending;
}

QString illegalNameMessage(const QString& nameAsRead, Reader reader)
{
    return QStringLiteral("Programmer name [") + nameAsRead +
           (reader == Reader::StartUp
                ? QStringLiteral("] contained illegal character(s) - replaced with hyphen temporarily. Bring up "
                                 "setup screen and save")
                : QStringLiteral("] contained illegal character(s) - replaced with hyphen - be sure to save when "
                                 "done"));
}

QString mouseWheelMessage(Reader reader)
{
    QString text = QStringLiteral("Easter egg for developers to skip over mousewheel hook is in effect");
    if (reader == Reader::StartUp)
        text += QStringLiteral("\r\nChanges take effect only after program re-start");
    return text;
}

void apply(Settings& s, Reader reader, Prompts& prompts)
{
    const bool speak = reader != Reader::Silent;
    applyDisplayRules(s);
    // The rule stands left of the && so that it still corrects the amount for a silent reader.
    if (applyMouseWheelRule(s) && speak)
        prompts.message(mouseWheelMessage(reader));
    applyCentreFractionRule(s);
    const QStringList names = replaceIllegalNameCharacters(s);
    if (speak) {
        for (const QString& name : names)
            prompts.message(illegalNameMessage(name, reader));
    }
}

} // namespace SettingsRules
