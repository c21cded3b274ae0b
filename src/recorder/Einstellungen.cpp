/*
 * Reads and writes the recorder's startup values under Titel and Sektion in the settings store,
 * turning stored text into typed fields and back. Numbers are accepted in C or German notation.
 * The window place is stored in twips and converted at a fixed 15 per pixel in both directions.
 */
#include "recorder/Einstellungen.h"

#include "platform/settings/SettingsStore.h"
#include "recorder/modWave.h"

#include <QLocale>
#include <cmath>

using einstellungsspeicher::SettingsStore;

namespace recorder::Einstellungen {

namespace {
// Every read uses the same title and section, so only the key and its default vary.
QString lies(const QString &key, const QString &standard)
{
    return SettingsStore::Read(Titel, Sektion, key, standard);
}

// A whole number within the type's range, else the default.
int64_t ganzzahl(const QString &key, int64_t standard, int64_t min, int64_t max)
{
    // The default goes in as text. C notation is tried first, then German: "11025,0" fails the
    // first and gives 11025 from the second.
    const QString t = lies(key, QString::number(standard)).trimmed();
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok)
        v = QLocale(QLocale::German).toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return standard;
    // Rounding comes before the range check, so "2.6" gives 3, and a value past the type's limit
    // gives the default instead of wrapping.
    v = std::nearbyint(v);
    if (v < double(min) || v > double(max))
        return standard;
    return int64_t(v);
}

double kommazahl(const QString &key)
{
    const QString t = lies(key, QStringLiteral("0")).trimmed();
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok)
        v = QLocale(QLocale::German).toDouble(t, &ok);
    // There is no caller default or range here: anything unreadable or infinite reads as 0.
    return ok && std::isfinite(v) ? v : 0.0;
}
} // namespace

std::optional<bool> alsWahrheitswert(const QString &text)
{
    // Case and surrounding spaces are ignored. "1" and "-2" give true, "0" gives false, and "ja"
    // gives no value, which lesen turns into true.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("wahr"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("falsch"))
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok)
        return v != 0;
    return std::nullopt;
}

QString wahrheitsText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

void lesen(modWave &w)
{
    // Each cast follows a range check for its own type, so a stored "70000" for Channels gives 1.
    w.Rate = int32_t(ganzzahl(QStringLiteral("Rate"), 11025, INT32_MIN, INT32_MAX));
    w.Channels = int16_t(ganzzahl(QStringLiteral("Channels"), 1, INT16_MIN, INT16_MAX));
    w.Resolution = int16_t(ganzzahl(QStringLiteral("Resolution"), 16, INT16_MIN, INT16_MAX));
    w.WaveFileName = lies(QStringLiteral("WaveFileName"), modWave::AppPath() + QStringLiteral("TormandPRO.wav"));
    w.WaveAutomaticSave = alsWahrheitswert(lies(QStringLiteral("WaveAutomaticSave"), QStringLiteral("True"))).value_or(true);
}

void schreiben(const modWave &w)
{
    SettingsStore::Write(Titel, Sektion, QStringLiteral("Rate"), QString::number(w.Rate));
    SettingsStore::Write(Titel, Sektion, QStringLiteral("Channels"), QString::number(w.Channels));
    SettingsStore::Write(Titel, Sektion, QStringLiteral("Resolution"), QString::number(w.Resolution));
    SettingsStore::Write(Titel, Sektion, QStringLiteral("WaveFileName"), w.WaveFileName);
    SettingsStore::Write(Titel, Sektion, QStringLiteral("WaveAutomaticSave"), wahrheitsText(w.WaveAutomaticSave));
}

QPoint position()
{
    const double top = kommazahl(QStringLiteral("Top"));
    const double left = kommazahl(QStringLiteral("Left"));
    // 1500 twips give 100 pixels; the clamp keeps a huge stored number from overflowing int.
    const auto px = [](double twips) { return int(std::clamp(twips / 15.0, -1e6, 1e6)); };
    return {px(left), px(top)};
}

bool positionGespeichert()
{
    // A one-character default acts as a sentinel: any other result means the key exists, and
    // either key is enough.
    const QString fehlt = QStringLiteral("\x01");
    return SettingsStore::Read(Titel, Sektion, QStringLiteral("Left"), fehlt) != fehlt
           || SettingsStore::Read(Titel, Sektion, QStringLiteral("Top"), fehlt) != fehlt;
}

void positionSchreiben(QPoint pixel)
{
    SettingsStore::Write(Titel, Sektion, QStringLiteral("Top"), QString::number(pixel.y() * 15));
    SettingsStore::Write(Titel, Sektion, QStringLiteral("Left"), QString::number(pixel.x() * 15));
}

} // namespace recorder::Einstellungen
