/*
 * Holds the Setup screen's edited values and the target the colour sliders act on. A slider move
 * reads the target's colour, changes one component and writes the result straight back into the
 * values. Save and Quit hand those values to the SetupChecks functions; nothing here writes a
 * file.
 */
#include "settings/setupmodel.h"

#include <algorithm>

SetupModel::SetupModel(int systemButtonColour)
    : m_values(Settings::setupInitialValues())
    , m_systemButtonColour(systemButtonColour)
{
}

SetupModel::SetupModel(const SettingsFile::SetupRead& read, int systemButtonColour)
    : m_values(read.settings)
    , m_systemButtonColour(systemButtonColour)
    , m_fileExisted(read.fileExists)
{
}

// Assigning a new model resets the members together; the button colour is passed on so that it
// survives the reset.
void SetupModel::reload(const SettingsFile::SetupRead& read)
{
    *this = SetupModel(read, m_systemButtonColour);
}

int SetupModel::resolved(int colour) const
{
    // Negative values are the old runtime's system colours; the only one the
    // settings hold is the button face.
    return colour < 0 ? m_systemButtonColour : colour;
}

void SetupModel::targetBackground()
{
    m_target = ColourTarget{};
}

void SetupModel::targetCaption(DatabaseId db, int caption)
{
    // An index out of range leaves the old target in place; targetColour() and setSlider() use the
    // stored index without checking it again.
    if (caption < 0 || caption >= Settings::PerDatabase)
        return;
    m_target = ColourTarget{false, db, caption};
}

QString SetupModel::targetHint() const
{
    return m_target.background ? QStringLiteral("Use sliders to adjust backcolor")
                               : QStringLiteral("Color will look like this");
}

int SetupModel::targetColour() const
{
    return resolved(m_target.background ? m_values.panelBackground
                                        : m_values.typeColour(m_target.db, m_target.caption));
}

SetupModel::Sliders SetupModel::sliders() const
{
    const int colour = targetColour();
    return {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};
}

void SetupModel::setSlider(Channel channel, int value)
{
    // Starts from the resolved colour, so the first move on a system colour stores a plain RGB
    // value: with 0xF0F0F0 as the real colour, red moved to 300 stores red 255, green 240, blue
    // 240.
    Sliders s = sliders();
    const int component = std::clamp(value, 0, MaxComponent);
    switch (channel) {
    case Channel::Red:
        s.red = component;
        break;
    case Channel::Green:
        s.green = component;
        break;
    case Channel::Blue:
        s.blue = component;
        break;
    }
    const int colour = Settings::rgb(s.red, s.green, s.blue);
    if (m_target.background)
        m_values.panelBackground = colour;
    else
        m_values.setTypeColour(m_target.db, m_target.caption, colour);
}

int SetupModel::captionTextColour(DatabaseId db, int caption) const
{
    return SetupChecks::captionTextColour(resolved(m_values.typeColour(db, caption)));
}

int SetupModel::sampleBoxTextColour() const
{
    return SetupChecks::sampleBoxTextColour(background());
}

void SetupModel::nextDragIcon()
{
    // 13 goes to 14, 14 goes to 1, and a stored number outside the range, such as 0 or 20, also
    // goes to 1.
    m_values.dragIcon = m_values.dragIcon >= 1 && m_values.dragIcon < DragIcons ? m_values.dragIcon + 1 : 1;
}

QString SetupModel::saveCheck(SetupChecks::DatabaseFilesInUse files) const
{
    // The checks split the background into bytes, so a negative system colour has to be resolved
    // first.
    return SetupChecks::saveCheck(m_values, background(), files);
}

QString SetupModel::quitCheck(SetupChecks::DatabaseFilesInUse files) const
{
    return SetupChecks::quitCheck(m_values, files);
}
