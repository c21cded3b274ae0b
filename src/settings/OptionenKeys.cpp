/*
 * Holds the defaults of the "Options" keys and reads, writes and deletes those keys through
 * SettingsStore under ProgrammName(). Lesen(key) falls back to Standard(key), which answers "8",
 * "10" and "11" itself and otherwise looks the key up in kTabelle. The parsers build on each
 * other: AlsBool and AlsZahl fall back to AlsGroesse. The colour helpers take AlsZahl's result and
 * keep only values from 0 to 0xFFFFFF.
 */
#include "settings/OptionenKeys.h"

#include <QLocale>

#include <cmath>
#include <iterator>

#include "common/AppPfad.h"
#include "platform/settings/SettingsStore.h"

using einstellungsspeicher::SettingsStore;

using gemeinsam::AppPfad;
using gemeinsam::ProgrammName;

using ui::FarbeAusWert;
using ui::WertAusFarbe;


namespace optionen {

namespace Optionen {

namespace {
// Tabelle hands out this order. Standard scans it without regard to case and returns the first
// match, but it answers "8", "10" and "11" before it gets here.
const Schluessel kTabelle[] = {
    {"1", "0", "back colour of the folder list"},
    {"2", "65535", "fore colour of the folder list"},
    {"3", "4194304", "back colour of the file list"},
    {"4", "16777215", "fore colour of the file list"},
    {"5", "12648447", "back colour of the text field"},
    {"6", "False", "text font bold"},
    {"7", "Arial", "text font name"},
    {"8", "20", "text font size (14 in the Midi and Mini windows)"},
    {"9", "False", "text font italic"},
    {"10", "", "folder of the file browser (program folder)"},
    {"11", "", "drive of the drive list (program folder)"},
    {"12", "0", "fore colour of the drive list"},
    {"13", "16777215", "back colour of the drive list"},
    {"14", "0", "caret position"},
    {"15", "DEUTSCH", "output language key"},
    {"16", "1", "reload the window text at the next start"},
    {"17", "True", "male speaker chosen"},
    {"18", "False", "female speaker chosen"},
    {"19", "1", "speakers shown as animation"},
    {"20", "1", "announce date and time"},
    {"21", "0", "start counter"},
    {"22", "1", "read the clicked or typed word"},
    {"23", "0", "speech components installed"},
    {"24", "1", "e-mail signature"},
    {"25", "1", "notice of an existing online connection"},
    {"26", "0", "online through DSL and router"},
    {"27", "0", "text colour"},
    {"Show Tips at Startup", "1", "tip of the day at start"},
};
} // namespace

// anzahl may be null; then only the pointer is returned. The count comes from std::size, so it
// follows the table when rows are added.
const Schluessel *Tabelle(int *anzahl)
{
    if (anzahl)
        *anzahl = int(std::size(kTabelle));
    return kTabelle;
}

// "8" is compared exactly here, while the table lookup ignores case. Standard("8", false) gives
// "14", Standard("show tips at startup") gives "1", and an unknown key gives an empty QString.
QString Standard(const QString &key, bool maxi)
{
    if (key == QLatin1String(OptKey::Schriftgroesse))
        return maxi ? QStringLiteral("20") : QStringLiteral("14");
    if (key == QLatin1String(OptKey::Verzeichnis) || key == QLatin1String(OptKey::Laufwerk))
        return AppPfad();
    for (const auto &s : kTabelle)
        if (key.compare(QLatin1String(s.key), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(s.standard);
    return QString();
}

// Missing keys read as the table default, so an absent "15" reads "DEUTSCH".
QString Lesen(const QString &key) { return Lesen(key, Standard(key)); }

QString Lesen(const QString &key, const QString &standard)
{
    return SettingsStore::Read(ProgrammName(), QLatin1String(Abschnitt), key, standard);
}

void Schreiben(const QString &key, const QString &wert)
{
    SettingsStore::Write(ProgrammName(), QLatin1String(Abschnitt), key, wert);
}

void Loeschen(const QString &key)
{
    SettingsStore::Delete(ProgrammName(), QLatin1String(Abschnitt), key);
}

// Examples: " true " gives true, "0" gives false, "-1" and "2,5" give true through AlsGroesse, and
// "yes" gives nullopt.
std::optional<bool> AlsBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (auto z = AlsGroesse(t))
        return *z != 0.0;
    return std::nullopt;
}

// Tried in order: "&H" hex, then decimal, then a fractional number. "&HFF" gives 255. "&H" alone
// parses an empty string and fails, giving nullopt without reaching the other forms. "12,5" rounds
// to 13.
std::optional<long long> AlsZahl(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        const long long v = t.mid(2).toLongLong(&ok, 16);
        return ok ? std::optional<long long>(v) : std::nullopt;
    }
    const long long v = t.toLongLong(&ok, 10);
    if (ok)
        return v;
    // A whole number written with a fraction ("12,0") still converts, rounded.
    if (auto d = AlsGroesse(t)) {
        // The bound stays inside the range of long long, so the llround result always fits.
        if (*d > 9.2e18 || *d < -9.2e18)
            return std::nullopt;
        return static_cast<long long>(std::llround(*d));
    }
    return std::nullopt;
}

// Only one mark is allowed, so "1.234,5" gives nullopt, and "10,5" becomes "10.5". It is parsed in
// the C locale, which reads the same whatever the user's locale is.
std::optional<double> AlsGroesse(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Font sizes have no thousands separators: either decimal mark reads back in any locale.
    if (t.count(QLatin1Char(',')) + t.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    // Results that are infinite or not a number are refused, so callers only ever get finite
    // sizes.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QString BoolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// Uses the user's default locale, so 10.5 may be written "10,5"; AlsGroesse reads either form
// back. Leaving out the group separator keeps 1234.5 from becoming "1,234.5", which AlsGroesse
// would refuse because it has two marks.
QString GroesseText(double punkte)
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(punkte, 'g', 6);
}

// nullopt when the stored text does not convert, or the default does not when the key is absent.
std::optional<bool> LeseBool(const QString &key) { return AlsBool(Lesen(key)); }
std::optional<long long> LeseZahl(const QString &key) { return AlsZahl(Lesen(key)); }

} // namespace Optionen

QString FarbText(const QColor &farbe) { return QString::number(WertAusFarbe(farbe)); }

// Any AlsZahl form is accepted, so "&H80FFFF" and "12,0" both work. Negative values and values
// above 0xFFFFFF give nullopt.
std::optional<QColor> FarbeAusText(const QString &text)
{
    const auto v = Optionen::AlsZahl(text);
    if (!v || *v < 0 || *v > 0xFFFFFF)
        return std::nullopt;
    return FarbeAusWert(*v);
}

// The default goes in as decimal text. A stored value that does not convert gives nullopt, not the
// default.
std::optional<QColor> FarbeLesen(const QString &key, long long standard)
{
    return FarbeAusText(Optionen::Lesen(key, QString::number(standard)));
}

void FarbeSchreiben(const QString &key, const QColor &farbe)
{
    Optionen::Schreiben(key, FarbText(farbe));
}

} // namespace optionen
