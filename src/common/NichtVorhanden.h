#pragma once
// The message of a part that is not in the program yet ("Textverarbeitung", "Seite einrichten").
#include <QString>

namespace gemeinsam {

inline QString Nicht_vorhanden_Text(const QString &funktion)
{
    return QStringLiteral("Die Funktion \"") + funktion
           + QStringLiteral("\" ist in dieser Version von TormandPRO noch nicht vorhanden.");
}
inline const QString Nicht_vorhanden_Titel = QStringLiteral("Noch nicht verfügbar");

} // namespace gemeinsam
