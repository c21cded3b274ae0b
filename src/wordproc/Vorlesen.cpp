/*
 * Chooses what "Lesen" reads. Below Vorlesegrenze characters it reads the selection, else the
 * whole text, and blank text gives nothing. At or above the limit it reads only a selection
 * shorter than the limit. Example: a 30000-character text with a 25000-character selection gives
 * Meldung_Lange_Auswahl.
 */
#include "wordproc/Vorlesen.h"

namespace wp {

Vorlesewahl Vorlesetext(const QString &text, const QString &auswahl)
{
    if (text.size() < Vorlesegrenze) {
        if (text.trimmed().isEmpty())
            return {};
        return {auswahl.isEmpty() ? text : auswahl, {}};
    }
    if (auswahl.size() >= Vorlesegrenze)
        return {{}, Meldung_Lange_Auswahl};
    if (auswahl.isEmpty())
        return {{}, Meldung_Keine_Auswahl};
    return {auswahl, {}};
}

QString Uebergabetext(const QString &text, const QString &auswahl)
{
    return auswahl.isEmpty() ? text : auswahl;
}

QString Hinzugefuegt(const QString &bisher, const QString &text)
{
    return bisher + QStringLiteral("\r\n") + text;
}

} // namespace wp
