/*
 * Builds and speaks the time and date announcements. Zeit_ansagen and Datum_ansagen return early
 * when no reading window's speech side is open or the greeting key doesn't read "1". Otherwise
 * they prepare the selected character and speak the texts from Zeit_ansage_texte or
 * Datum_ansage_text through Ansage_sprechen. Any exception ends the announcement quietly.
 */
#include "common/ProgrammInfo.h"
#include "common/SprachDatum.h"
#include "speech/Ansagen.h"

#include "platform/agent/AgentControl.h"
#include "settings/OptionenKeys.h"
#include "speech/SprachFenster.h"
#include "speech/Sprachsteuerung.h"

#include <QLocale>
#include <QStringList>

namespace OptKey = optionen::OptKey;
namespace Optionen = optionen::Optionen;

using gemeinsam::Kurzdatum_in_Sprache;

namespace sprache {

namespace {
bool ansagenAn()
{
    // The stored value is trimmed first, so " 1" also counts as on.
    return Optionen::Lesen(QLatin1String(OptKey::Begruessung)).trimmed() == QLatin1String("1");
}
const QString kDeutsch = QStringLiteral("DEUTSCH");
bool deutsch() { return Sprachlabel() == kDeutsch; }
} // namespace

// The German announcements name weekday and month in German, whatever the system's language.
static QLocale deutscheNamen() { return QLocale(QLocale::German, QLocale::Germany); }

QStringList Zeit_ansage_texte(const QDateTime &jetzt, bool de)
{
    const QLocale ort = deutscheNamen();
    if (!de)
        return {jetzt.time().toString(QStringLiteral("hh:mm:ss"))};
    const int stunde = jetzt.time().hour();
    // Hours 0–11 give "Morgen", 12–16 give "Tag", and 17 onward give "Abend"; for example, 16:59
    // is "Tag" and 17:00 is "Abend".
    const QString gruss = stunde < 12 ? QStringLiteral("Morgen") : stunde < 17 ? QStringLiteral("Tag") : QStringLiteral("Abend");
    // Three texts are spoken in order: greeting, weekday, then the time without seconds. The
    // backslash sequence is kept in the string as it is.
    return {QStringLiteral("Einen wunderschönen guten\\emp\\") + gruss + QLatin1Char('.'),
            QStringLiteral("Wir haben heute  ") + ort.dayName(jetzt.date().dayOfWeek(), QLocale::LongFormat) + QStringLiteral(". "),
            QStringLiteral("Es ist jetzt ") + jetzt.time().toString(QStringLiteral("hh:mm")) + QLatin1Char('!')};
}

QString Datum_ansage_text(const QDate &heute, const QString &sprache)
{
    if (sprache != kDeutsch)
        return Kurzdatum_in_Sprache(heute, sprache) + QLatin1Char('!');
    const QLocale ort = deutscheNamen();
    // Day 3 of month 5 reads "Mein Kalenderblatt schreibt 3. Mai , " followed by the year and "!".
    return QStringLiteral("Mein Kalenderblatt schreibt ") + QString::number(heute.day()) + QLatin1Char('.')
           + QLatin1Char(' ') + ort.monthName(heute.month(), QLocale::LongFormat) + QStringLiteral(" , ")
           + QString::number(heute.year()) + QLatin1Char('!');
}

void Zeit_ansagen(const QDateTime &jetzt)
try {
    SprachFenster *f = offenesSprachFenster();
    if (!f || !ansagenAn())
        return;
    // With the male speaker chosen but no peedy loaded, nothing is spoken. The female path speaks
    // even when zozu is null.
    if (Mann_gewaehlt()) {
        if (!f->peedy)
            return;
        f->peedy->Show();
        f->peedy->Play(QStringLiteral("announce"));
        f->peedy->setBalloon_Style(0x0218000D);
    } else if (f->zozu) {
        f->zozu->Show();
    }
    for (const QString &t : Zeit_ansage_texte(jetzt, deutsch()))
        Ansage_sprechen(t);
} catch (...) {
    // A greeting that cannot be spoken is left out.
}

void Datum_ansagen(const QDateTime &jetzt)
try {
    SprachFenster *f = offenesSprachFenster();
    if (!f || !ansagenAn())
        return;
    // The balloon style is only set for a loaded peedy; the date is spoken either way.
    if (Mann_gewaehlt() && f->peedy)
        f->peedy->setBalloon_Style(0x0218000D);
    Ansage_sprechen(Datum_ansage_text(jetzt.date(), Sprachlabel()));
} catch (...) {
    // As above.
}

} // namespace sprache
