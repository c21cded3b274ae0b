/*
 * Keeps up to twelve lower-cased document paths in memory and mirrors them to numbered keys of one
 * settings section. Dokument_Verlauf loads the list, Eintrag_hinzufuegen appends and saves through
 * DOC_sichern, and Leeren wipes both section and list. Each of these three emits geaendert.
 * echterPfad turns a stored lower-case path back into the casing found on disk.
 */
#include "documents/DokumentHistorie.h"

#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

using einstellungsspeicher::SettingsStore;

namespace dokumente {

namespace {
// Default for a missing key; a stored value that is literally "leer" also counts as missing.
const QString Leer = QStringLiteral("leer");
}

DokumentHistorie::DokumentHistorie(const QString &programm, QObject *parent)
    : QObject(parent), m_programm(programm)
{
}

void DokumentHistorie::Dokument_Verlauf()
{
    // Entries up to the last stored key count; from the top down, every "leer" key cuts the
    // list there. Keys after a gap are not shown (and are rewritten on the next change).
    QStringList werte;
    for (int n = 1; n <= MaxEintraege; ++n)
        werte << SettingsStore::Read(m_programm, QLatin1String(Abschnitt), QString::number(n), Leer);
    int anzahl = MaxEintraege;
    // Scanning downward, the lowest empty key decides: with keys 1, 2 and 4 set, anzahl ends at 2.
    for (int n = MaxEintraege; n >= 1; --n)
        if (werte[n - 1] == Leer)
            anzahl = n - 1;
    m_eintraege = werte.mid(0, anzahl);
    emit geaendert();
}

bool DokumentHistorie::Eintrag_hinzufuegen(const QString &pfad)
{
    const QString p = pfad.toLower();
    if (p.isEmpty() || m_eintraege.contains(p))
        return false;
    // A full list of twelve drops its first, oldest entry, so the size stays at twelve.
    if (m_eintraege.size() >= MaxEintraege)
        m_eintraege.removeFirst();
    m_eintraege << p;
    DOC_sichern();
    emit geaendert();
    return true;
}

void DokumentHistorie::DOC_sichern()
{
    for (int n = 1; n <= MaxEintraege; ++n) {
        // Keys past the list's end are deleted, so three entries leave only keys 1 to 3 and a
        // later load sees no stale tail.
        if (n <= m_eintraege.size())
            SettingsStore::Write(m_programm, QLatin1String(Abschnitt), QString::number(n), m_eintraege[n - 1]);
        else if (SettingsStore::Exists(m_programm, QLatin1String(Abschnitt), QString::number(n)))
            SettingsStore::Delete(m_programm, QLatin1String(Abschnitt), QString::number(n));
    }
}

void DokumentHistorie::Leeren()
{
    SettingsStore::Delete(m_programm, QLatin1String(Abschnitt));
    m_eintraege.clear();
    emit geaendert();
}

QString DokumentHistorie::eintrag(int n) const
{
    return n >= 1 && n <= m_eintraege.size() ? m_eintraege[n - 1] : QString();
}

QString DokumentHistorie::leerenBeschriftung() const
{
    return m_eintraege.isEmpty() ? QStringLiteral("&Dokumentenspeicher ist leer!")
                                 : QStringLiteral("&Dokumentenspeicher leeren!");
}

QString DokumentHistorie::echterPfad(const QString &kleinPfad)
{
    if (QFileInfo::exists(kleinPfad))
        return kleinPfad;
    const QString sauber = QDir::cleanPath(kleinPfad);
    // Only absolute paths can be walked from the root; a relative one yields an empty result.
    if (!sauber.startsWith(QLatin1Char('/')))
        return QString();
    QString aktuell = QStringLiteral("/");
    const QStringList teile = sauber.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &teil : teile) {
        QDir ordner(aktuell);
        const QStringList namen = ordner.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                   | QDir::NoDotAndDotDot);
        QString gefunden;
        for (const QString &n : namen)
            if (n.toLower() == teil) {
                gefunden = n;
                break;
            }
        if (gefunden.isEmpty())
            return QString();
        aktuell = ordner.filePath(gefunden);
    }
    return aktuell;
}

} // namespace dokumente
