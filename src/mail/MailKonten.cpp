/*
 * Reads and writes the mail accounts as one encrypted text in the settings store. That text splits
 * into records, and each record splits into fields that form a Konto. Eingabe_Fehler checks a
 * user's entry before it goes into that text.
 */
#include "mail/MailKonten.h"

#include "mail/Verschluesselung.h"
#include "platform/files/Textkodierung.h"
#include "platform/settings/SettingsStore.h"

using einstellungsspeicher::SettingsStore;

namespace mail {

Konto Konto::ausFeldern(const QStringList &felder)
{
    // A record with too few fields gets empty texts for the missing ones.
    return {felder.value(0), felder.value(1), felder.value(2), felder.value(3)};
}

QString CheckMail_lesen()
{
    return Entschluesseln(SettingsStore::Read(MailApp, KontenAbschnitt, KontenKey, QString()), Schluessel1());
}

bool CheckMail_schreiben(const QString &klartext)
{
    return SettingsStore::Write(MailApp, KontenAbschnitt, KontenKey, Verschluesseln(klartext, Schluessel1()));
}

QStringList Datensaetze(const QString &klartext)
{
    // Empty text means no records; splitting it would give one empty record.
    if (klartext.isEmpty())
        return {};
    return klartext.split(Satztrenner);
}

QStringList Felder(const QString &datensatz) { return datensatz.split(Feldtrenner); }

QList<Konto> Konten_lesen()
{
    const QStringList saetze = Datensaetze(CheckMail_lesen());
    // More than MaxKonten records are treated as no accounts at all.
    if (saetze.size() > MaxKonten)
        return {};
    QList<Konto> konten;
    for (const QString &s : saetze)
        konten << Konto::ausFeldern(Felder(s));
    return konten;
}

QString Eingabe_Fehler(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Refused are '|', 'ÿ' and every character that encode1252 cannot encode.
        if (c != u'|' && c != u'ÿ' && textkodierung::encode1252(c.unicode()) >= 0)
            continue;
        // the whole character, also one made of two UTF-16 units
        const qsizetype laenge = (c.isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        return QStringLiteral("Das Zeichen \"%1\" kann hier nicht gespeichert werden. "
                              "Bitte geben Sie die Angabe ohne dieses Zeichen ein.")
            .arg(text.mid(i, laenge));
    }
    // The empty text means every character can be stored.
    return {};
}

} // namespace mail
