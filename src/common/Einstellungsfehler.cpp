/*
 * Installs a write-failure handler on the settings store that shows the error text in a message
 * box.
 */
#include "common/Einstellungsfehler.h"

#include "platform/settings/SettingsStore.h"
#include "platform/ui/Dialoge.h"

#include <memory>

using einstellungsspeicher::SettingsStore;

using ui::MsgBox;
using ui::vbExclamation;

namespace gemeinsam {

QString Einstellungsfehler_Text(const QString &datei, const QString &grund)
{
    return QStringLiteral("Die Einstellungen können nicht gespeichert werden.\n\n"
                          "Datei: %1\nGrund: %2\n\n"
                          "Ihre Änderungen gelten nur, bis das Programm beendet wird.")
        .arg(datei, grund);
}

void Einstellungsfehler_melden()
{
    // Every copy of the lambda shares this flag, and it is set before the box opens, so a failure
    // raised while the box waits is not reported a second time.
    auto gemeldet = std::make_shared<bool>(false);
    SettingsStore::setWriteFailedHandler([gemeldet](const QString &datei, const QString &grund) {
        if (*gemeldet)
            return;
        *gemeldet = true;
        MsgBox(Einstellungsfehler_Text(datei, grund), vbExclamation);
    });
}

} // namespace gemeinsam
