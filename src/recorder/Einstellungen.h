#pragma once
// The recorder's keys in the settings store: application "TormandPRO-Recorder", section "StartUp".

#include <QPoint>
#include <QString>
#include <optional>

namespace recorder {

class modWave;

namespace Einstellungen {

inline const QString Sektion = QStringLiteral("StartUp");

// "Rate", "Channels", "Resolution", "WaveFileName", "WaveAutomaticSave" into the shared state;
// a value that is not a number (or not a truth value) counts as missing.
void lesen(modWave &w);
void schreiben(const modWave &w);
// "Top" and "Left" in twips (15 to a pixel).
QPoint position();
// Whether a place was stored at all (the first start has none).
bool positionGespeichert();
void positionSchreiben(QPoint pixel);

std::optional<bool> alsWahrheitswert(const QString &text);
QString wahrheitsText(bool b);

} // namespace Einstellungen
} // namespace recorder
