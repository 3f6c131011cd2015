/*
 * Writes the settings that go with the demo dances: the initial values of a new set-up, with
 * names, captions, the duplicate warning and a year range put over them for the International
 * database. They are saved through the same SettingsFile path as the Setup screen's values, but
 * with prompts that answer at once, so that the save cannot wait for a user.
 */
#include "lifecycle/demosettings.h"

#include "platform/programdirectory.h"
#include "platform/prompts.h"
#include "settings/settings.h"
#include "settings/settingsfile.h"

#include <QStringList>

namespace {

// Nobody to answer questions while the demo is set up: a failure shows as a false result.
class NoPrompts final : public Prompts {
public:
    void message(const QString&) override {}
    // No, whatever default the caller passes in.
    bool askYesNo(const QString&, Default, const QString&) override { return false; }
    bool askOkCancel(const QString&) override { return false; }
    int choose(const Choice&) override { return 3; }
};

} // namespace

namespace DemoSettings {

bool write(const QString& programDir)
{
    Settings s = Settings::setupInitialValues();
    s.programmerNames[0] = QStringLiteral("Miriam");
    s.programmerNames[1] = QStringLiteral("Tomas");
    s.setNickname(DatabaseId::International, QStringLiteral("Folk Dances"));
    s.setNickname(DatabaseId::Israeli, QString());
    // The position carries the meaning. The demo's dances count types and styles from 1, so type
    // 3, as given to Csárdás, belongs to the third caption, Couple.
    const QStringList types = {QStringLiteral("Line"),   QStringLiteral("Circle"),     QStringLiteral("Couple"),
                               QStringLiteral("Set"),    QStringLiteral("Line Dance"), QStringLiteral("Solo"),
                               QStringLiteral("Contra"), QStringLiteral("Leader")};
    const QStringList styles = {QStringLiteral("Balkan"),   QStringLiteral("Macedonian"), QStringLiteral("Turkish"),
                                QStringLiteral("American"), QStringLiteral("Hungarian"),  QStringLiteral("Scottish"),
                                QStringLiteral("Israeli"),  QStringLiteral("Other")};
    const QStringList repertoires = {QStringLiteral("Beginners"),
                                     QStringLiteral("Intermediate"),
                                     QStringLiteral("Party"),
                                     QStringLiteral("Ceilidh"),
                                     QStringLiteral("Israeli"),
                                     QString(),
                                     QString(),
                                     QString()};
    // Each list needs at least PerDatabase entries, as the index is not checked; the empty strings
    // fill the repertoires up to the length of the other two.
    for (int i = 0; i < Settings::PerDatabase; ++i) {
        s.setTypeCaption(DatabaseId::International, i, types[i]);
        s.setStyleCaption(DatabaseId::International, i, styles[i]);
        s.setRepertoireCaption(DatabaseId::International, i, repertoires[i]);
    }
    s.setDuplicateWarning(DatabaseId::International, true);
    s.setYearRange(DatabaseId::International, 1950, 2025);
    NoPrompts prompts;
    // Any result other than Saved counts as a failure, which setUpIfNeeded() turns into its
    // message.
    return SettingsFile(ProgramDirectory(programDir), prompts).saveFromSetup(s) == SettingsFile::SaveResult::Saved;
}

} // namespace DemoSettings
