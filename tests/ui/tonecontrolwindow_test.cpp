// Smoke test of the Tone Control window, offscreen: it shows the model and
// forwards the user's gestures to it.

#include "playback/tonecontrol.h"
#include "support/qtprinters.h"
#include "support/scriptedprompts.h"
#include "support/tempprogramdir.h"
#include "ui/playback/tonecontrolwindow.h"
#include "ui/widgettestapp.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

// Finds a button anywhere below the window by its accessible name, not its text. Null means no
// match, which is how the caption check below detects a missing button.
QPushButton* buttonNamed(const QWidget& window, const QString& accessibleName)
{
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->accessibleName() == accessibleName)
            return b;
    return nullptr;
}

TEST(ToneControlWindowTest, SlidersAndButtonsDriveTheModelAndFollowIt)
{
    TempProgramDir dir;
    // Each preset file has four CRLF lines in band order, Bass, Midrange, Treble, Reverb, so Alpha
    // must load as 5, 6, 7, 8. Both files have to exist before the window is shown, because
    // showing it fills the preset buttons.
    dir.writeBytes(QStringLiteral("Alpha.pst"), "5\r\n6\r\n7\r\n8\r\n");
    dir.writeBytes(QStringLiteral("~Hall.pst"), "12\r\n10\r\n9\r\n15\r\n");
    ScriptedPrompts prompts;
    ToneControl tone(dir.path(), prompts);
    ToneControlWindow window(tone);
    window.showAndRefill();

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tone Control"));
    const char* captions[] = {"Bass", "Midrange", "Treble", "Reverb"};
    for (int band = 0; band < ToneControl::BandCount; ++band) {
        QSlider* slider = window.slider(band);
        EXPECT_EQ(slider->accessibleName(), QString::fromLatin1(captions[band]));
        EXPECT_EQ(slider->orientation(), Qt::Horizontal);
        EXPECT_TRUE(slider->invertedAppearance()); // 20 at the left end
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 20);
        EXPECT_EQ(slider->value(), tone.value(band));
    }
    // Top to bottom.
    for (int band = 1; band < ToneControl::BandCount; ++band)
        EXPECT_LT(window.slider(band - 1)->y(), window.slider(band)->y());
    for (const char* caption : {"Reset", "Save Preset", "Delete Preset", "Done"})
        EXPECT_NE(buttonNamed(window, QString::fromLatin1(caption)), nullptr) << caption;
    // The help lines are looked for among the texts of all labels, so their place in the layout
    // does not matter here.
    QStringList labels;
    for (const QLabel* label : window.findChildren<QLabel*>())
        labels << label->text();
    for (const char* help :
         {"* Preset #1 is always loaded at player start.", "Use a ~ (tilde character) as the first letter",
          "of the preset name to insure that it is first."})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(help))) << help;

    // Preset buttons: the refill on showing, blank ones disabled.
    EXPECT_EQ(window.presetButton(0)->text(), QStringLiteral("~Hall"));
    // A tilde comes after the letters in ASCII, yet the preset that starts with it is listed
    // first, as the help text promises. The other names follow alphabetically.
    EXPECT_EQ(window.presetButton(1)->text(), QStringLiteral("Alpha"));
    EXPECT_TRUE(window.presetButton(2)->text().isEmpty());
    EXPECT_FALSE(window.presetButton(2)->isEnabled());

    // Moving a slider changes the model at once; the model moves the slider.
    window.slider(ToneControl::Treble)->setValue(3);
    EXPECT_EQ(tone.value(ToneControl::Treble), 3);
    // This is the other direction: the value is set on the model, and the slider has to follow
    // without a refill.
    tone.setValue(ToneControl::Bass, 18);
    EXPECT_EQ(window.slider(ToneControl::Bass)->value(), 18);

    // A preset button loads its preset and names it in the box.
    window.presetButton(1)->click();
    EXPECT_EQ(tone.values(), (std::array<int, 4>{5, 6, 7, 8}));
    EXPECT_EQ(window.slider(ToneControl::Reverb)->value(), 8);
    EXPECT_EQ(window.nameBox()->text(), QStringLiteral("Alpha"));

    // Reset does not give every band the same value: Reverb goes to 20 and the other three to 10,
    // as the file saved below shows.
    buttonNamed(window, QStringLiteral("Reset"))->click();
    EXPECT_EQ(window.slider(ToneControl::Reverb)->value(), 20);

    // Typing a name and saving makes a new preset button.
    window.nameBox()->clear();
    window.nameBox()->insert(QStringLiteral("Aardvark"));
    buttonNamed(window, QStringLiteral("Save Preset"))->click();
    EXPECT_EQ(dir.readBytes(QStringLiteral("Aardvark.pst")), QByteArray("10\r\n10\r\n10\r\n20\r\n"));
    // Aardvark sorts between ~Hall and Alpha, so it takes button 1 and pushes Alpha along.
    // Deleting it moves Alpha back to button 1.
    EXPECT_EQ(window.presetButton(1)->text(), QStringLiteral("Aardvark"));
    // The preset just saved is deleted without typing or choosing its name again, and the name box
    // is emptied with it.
    buttonNamed(window, QStringLiteral("Delete Preset"))->click();
    EXPECT_TRUE(window.nameBox()->text().isEmpty());
    EXPECT_EQ(window.presetButton(1)->text(), QStringLiteral("Alpha"));
    // Loading, saving and deleting all went through without a single prompt.
    EXPECT_TRUE(prompts.shown().empty());

    buttonNamed(window, QStringLiteral("Done"))->click();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
