#pragma once
#include "common/ProgrammInfo.h"
#include <QObject>
#include <QString>
#include <QStringList>

namespace dokumente {

// The last twelve documents opened in the reading window, oldest first, as the "Do&kumente"
// submenu shows them. Kept in the settings store: section "lastDOC", keys "1" to "12", the value
// the document's path in lower case. An entry once in the list stays where it is when the same
// document is opened again; the thirteenth new document drops the oldest.
class DokumentHistorie : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxEintraege = 12;
    static constexpr const char *Abschnitt = "lastDOC";

    explicit DokumentHistorie(const QString &programm = gemeinsam::ProgrammName(),
                              QObject *parent = nullptr);

    // Reads the list from the settings store (the window's load, first of all).
    void Dokument_Verlauf();
    // Adds the path (lower-cased here); no change when it is already listed. True when added.
    bool Eintrag_hinzufuegen(const QString &pfad);
    // Writes all entries to the settings store.
    void DOC_sichern();
    // Empties the list and deletes the section.
    void Leeren();

    int AnzahlDokumente() const { return int(m_eintraege.size()); }
    QStringList eintraege() const { return m_eintraege; }   // captions, oldest first
    QString eintrag(int n) const;                             // n from 1; empty outside

    // Caption of the clear item when the file menu opens, and whether the separator shows.
    QString leerenBeschriftung() const;
    bool trennerSichtbar() const { return !m_eintraege.isEmpty(); }

    // The real path of an entry on this machine: the stored path is in lower case, so each part
    // is looked up in its folder without regard to case. Empty when it cannot be found.
    static QString echterPfad(const QString &kleinPfad);

signals:
    void geaendert();

private:
    QString m_programm;
    QStringList m_eintraege;
};

} // namespace dokumente
