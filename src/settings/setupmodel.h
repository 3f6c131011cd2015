#pragma once

#include "settings/settings.h"
#include "settings/settingsfile.h"
#include "settings/setupchecks.h"

#include <QString>

// The state of the "Setup Program Defaults" screen, without the window: the
// values shown, the typing flag, the target of the R, G, B sliders and whether
// a settings file existed when the screen was prepared. The window (UI
// thread) owns one, fills it from SettingsFile::readForSetupScreen(), edits
// values() as the user changes the boxes, and asks saveCheck() / quitCheck()
// before it writes or drops the edits. Colours are RGB integers with red in
// the low byte; the stored system button colour (Settings::SystemButtonColour)
// is resolved to `systemButtonColour`, the platform's real colour, before any
// slider or check sees it.
class SetupModel {
public:
    static constexpr int DragIcons = 14;
    static constexpr int MaxComponent = 255;

    // The slider target: the panel background, or type caption `caption`
    // (0-based) of database `db`.
    struct ColourTarget {
        bool background = true;
        DatabaseId db = DatabaseId::International;
        int caption = 0;
        bool operator==(const ColourTarget&) const = default;
    };
    struct Sliders {
        int red = 0;
        int green = 0;
        int blue = 0;
        bool operator==(const Sliders&) const = default;
    };
    enum class Channel { Red, Green, Blue };

    // The screen's initial values, no settings file.
    explicit SetupModel(int systemButtonColour);
    // What the Setup screen's read of the settings file gave.
    SetupModel(const SettingsFile::SetupRead& read, int systemButtonColour);

    const Settings& values() const { return m_values; }
    Settings& values() { return m_values; }
    bool settingsFileExisted() const { return m_fileExisted; }

    // Quit Without Saving fills the screen again from the file: the edits,
    // the typing flag and the slider target are dropped.
    void reload(const SettingsFile::SetupRead& read);

    // Set while the user works in the screen; the length warnings are shown
    // only then. Cleared when the screen loses the focus or closes.
    bool typing() const { return m_typing; }
    void setTyping(bool typing) { m_typing = typing; }

    // `colour` with the system button colour replaced by the real one.
    int resolved(int colour) const;
    // The panel background, resolved.
    int background() const { return resolved(m_values.panelBackground); }

    // Clicking the sample box or a type caption.
    void targetBackground();
    void targetCaption(DatabaseId db, int caption);
    ColourTarget target() const { return m_target; }
    // The line under the sliders for the current target.
    QString targetHint() const;
    int targetColour() const;
    // The target colour's components: what the sliders show.
    Sliders sliders() const;
    // Moving a slider recolours the target at once; `value` is kept within 0 to 255.
    void setSlider(Channel channel, int value);

    // The text colours drawn on a type caption and on the sample box.
    int captionTextColour(DatabaseId db, int caption) const;
    int sampleBoxTextColour() const;

    // A click on the drag icon: the next of the 14 (after the 14th the first).
    void nextDragIcon();

    // Save's checks 1 to 4 and Quit's checks, with the background resolved.
    QString saveCheck(SetupChecks::DatabaseFilesInUse files) const;
    QString quitCheck(SetupChecks::DatabaseFilesInUse files) const;

private:
    Settings m_values;
    int m_systemButtonColour = 0;
    bool m_fileExisted = false;
    bool m_typing = false;
    ColourTarget m_target;
};
