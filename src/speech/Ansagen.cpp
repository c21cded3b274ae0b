#include "speech/Ansagen.h"

#include "platform/agent/AgentControl.h"
#include "platform/settings/SettingsStore.h"
#include "speech/SprachFenster.h"
#include "speech/Sprachsteuerung.h"

#include <QLocale>
#include <QStringList>

namespace {
bool ansagenAn()
{
    return SettingsStore::Read(QStringLiteral("TormandPRO"), QStringLiteral("Options"), QStringLiteral("20"),
                               QStringLiteral("1")).trimmed() == QLatin1String("1");
}
bool deutsch() { return Sprachlabel() == QLatin1String("DEUTSCH"); }
} // namespace

QStringList Zeit_ansage_texte(const QDateTime &jetzt, bool de)
{
    const QLocale ort;
    if (!de)
        return {jetzt.time().toString(QStringLiteral("hh:mm:ss"))};
    const int stunde = jetzt.time().hour();
    const QString gruss = stunde < 12 ? QStringLiteral("Morgen") : stunde < 17 ? QStringLiteral("Tag") : QStringLiteral("Abend");
    return {QStringLiteral("Einen wunderschönen guten\\emp\\") + gruss + QLatin1Char('.'),
            QStringLiteral("Wir haben heute  ") + ort.dayName(jetzt.date().dayOfWeek(), QLocale::LongFormat) + QStringLiteral(". "),
            QStringLiteral("Es ist jetzt ") + jetzt.time().toString(QStringLiteral("hh:mm")) + QLatin1Char('!')};
}

QString Datum_ansage_text(const QDate &heute, bool de)
{
    const QLocale ort;
    if (!de)
        return ort.toString(heute, QLocale::ShortFormat) + QLatin1Char('!');
    return QStringLiteral("Mein Kalenderblatt schreibt ") + QString::number(heute.day()) + QLatin1Char('.')
           + QLatin1Char(' ') + ort.monthName(heute.month(), QLocale::LongFormat) + QStringLiteral(" , ")
           + QString::number(heute.year()) + QLatin1Char('!');
}

void Zeit_ansagen()
{
    SprachFenster *f = offenesSprachFenster();
    if (!f || !ansagenAn())
        return;
    if (Mann_gewaehlt()) {
        if (!f->peedy)
            return;
        f->peedy->Show();
        f->peedy->Play(QStringLiteral("announce"));
        f->peedy->setBalloon_Style(0x0218000D);
    } else if (f->zozu) {
        f->zozu->Show();
    }
    for (const QString &t : Zeit_ansage_texte(QDateTime::currentDateTime(), deutsch()))
        Ansage_sprechen(t);
}

void Datum_ansagen()
{
    SprachFenster *f = offenesSprachFenster();
    if (!f || !ansagenAn())
        return;
    if (Mann_gewaehlt() && f->peedy)
        f->peedy->setBalloon_Style(0x0218000D);
    Ansage_sprechen(Datum_ansage_text(QDate::currentDate(), deutsch()));
}
