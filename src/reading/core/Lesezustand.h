#pragma once
// The state of the reading window without its widgets: the chosen speaker, the general options,
// the pause of paragraph reading and its controls, the output language and the counts of the
// status row. The window, the options
// dialog, the speech control and the reading modes read and change this one object; the window's
// option boxes and count labels follow it through its signals, and the open window follows the
// options window's requests (stop, test speech, ...) made here.
//
//   Lesezustand &z = lesezustand();
//   z.laden();                                  // the option keys as they are stored
//   if (z.option(Lesezustand::WortPerClick)) ...
//   z.setOption(Lesezustand::Figur, false);     // stores "19" at once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace lesen {

class Lesezustand : public QObject
{
    Q_OBJECT
public:
    explicit Lesezustand(QObject *parent = nullptr);

    // ---- Options (check boxes of the options dialog, each stored at once) ---------------------
    enum Option { Begruessung, TextSpeichern, Figur, WortPerClick, Onlinehinweis, Router };
    static constexpr int OptionAnzahl = 6;
    static const char *schluessel(Option o);     // its option key
    bool option(Option o) const { return m_optionen[o]; }
    // Stores the key; emits optionGeaendert on a real change.
    void setOption(Option o, bool an);

    // ---- Speaker ("17" male, "18" female: normally exactly one is set) -------------------------
    bool mann() const { return m_mann; }
    bool frau() const { return m_frau; }
    // Takes the flags as they are (nothing stored); emits sprecherGeaendert on a real change.
    void setSprecher(bool mann, bool frau);
    void sprecherSpeichern() const;              // writes "17" and "18"
    // Words per minute of the chosen speaker's voice in force.
    int woerterProMinute() const;

    // Reads every value above from the option keys (unreadable values keep the table's default).
    void laden();

    // ---- Pause of paragraph reading and its controls --------------------------------------------
    bool pausiert() const { return m_pausiert; }
    void setPausiert(bool p);
    // The menu item "&Pause" (F9) and the toolbar key "Pause": the item's caption ("&Pause" or
    // "&Weiter"), whether item and key are enabled, whether the key is pressed.
    QString pauseText() const { return m_pauseText; }
    bool pauseAktiv() const { return m_pauseAktiv; }
    bool pauseGedrueckt() const { return m_pauseGedrueckt; }
    void setPauseAnzeige(const QString &text, bool aktiv, bool gedrueckt);
    void setPauseAktiv(bool aktiv) { setPauseAnzeige(m_pauseText, aktiv, m_pauseGedrueckt); }
    // Caption and key as the pause stands: "&Weiter" and pressed while paused.
    void pauseAnzeigen();

    // ---- Output language -------------------------------------------------------------------------
    // The language label's key ("DEUTSCH" at start). Setting it changes only the caption; the
    // speech control runs the language change (speech/Sprachsteuerung.h, Sprachlabel_setzen).
    QString sprache() const { return m_sprache; }
    void setSprache(const QString &schluessel);
    int spracheSchrift() const { return m_spracheSchrift; }   // the label's font size: 10, 8
    void setSpracheSchrift(int punkte);
    // The language list: its keys (kept sorted) and the entry shown ("" for none).
    QStringList sprachliste() const { return m_sprachliste; }
    void setSprachliste(const QStringList &schluessel);
    QString sprachlisteText() const { return m_sprachlisteText; }
    void setSprachlisteText(const QString &s);   // only an entry of the list, or "" for none
    // The languages whose voices are installed (the options window asks the system); none until
    // asked, which counts as all.
    std::optional<QStringList> installierteSprachen() const { return m_installiert; }
    void setInstallierteSprachen(const QStringList &schluessel) { m_installiert = schluessel; }

    // A new window starts with the language label "DEUTSCH" (font size 10), an empty language
    // list and the pause controls off; nothing is announced (the window shows the state itself).
    void fensterAnfang();

    // ---- The open reading window ------------------------------------------------------------------
    // Set by the reading window while it is open. While open it follows the requests below (the
    // options window's); with none open nobody does.
    bool leseFensterOffen() const { return m_leseFensterOffen; }
    void setLeseFensterOffen(bool offen) { m_leseFensterOffen = offen; }
    void stoppen() { emit stoppenVerlangt(); }                 // its speech stops
    void allesStoppen() { emit allesStoppenVerlangt(); }       // all speech stops
    // A voice test: speech stops, then the male (frau false) or female speaker says `text`.
    void testsprechen(bool frau, const QString &text) { emit testsprechenVerlangt(frau, text); }
    void figurenAnwenden() { emit figurenAnwendenVerlangt(); }   // the characters take "19"
    void fensterFreigeben() { emit fensterFreigebenVerlangt(); } // enabled again
    void sprecherZeigen(const QString &name) { emit sprecherZeigenVerlangt(name); }   // "Peedy", "Girl"
    // The language change to a key (the window's language label; a new key changes the language).
    void spracheWechseln(const QString &schluessel) { emit sprachwechselVerlangt(schluessel); }

    // ---- Counts of the status row -------------------------------------------------------------
    QString zeichen() const { return m_zeichen; }
    QString worte() const { return m_worte; }
    QString lesezeit() const { return m_lesezeit; }
    void setZeichen(const QString &t);
    void setWorte(const QString &t);
    void setLesezeit(const QString &t);

signals:
    void optionGeaendert(lesen::Lesezustand::Option o, bool an);
    void sprecherGeaendert();
    void pauseGeaendert();
    void spracheGeaendert(const QString &schluessel);
    void sprachanzeigeGeaendert();   // the label's font size or the language list
    // Each count is announced whenever it is set (the speech side writes the characters' count too).
    void zeichenGeaendert(const QString &t);
    void worteGeaendert(const QString &t);
    void lesezeitGeaendert(const QString &t);
    // Requests to the open reading window.
    void stoppenVerlangt();
    void allesStoppenVerlangt();
    void testsprechenVerlangt(bool frau, const QString &text);
    void figurenAnwendenVerlangt();
    void fensterFreigebenVerlangt();
    void sprecherZeigenVerlangt(const QString &name);
    void sprachwechselVerlangt(const QString &schluessel);

private:
    bool m_optionen[OptionAnzahl];
    bool m_mann = true;
    bool m_frau = false;
    bool m_pausiert = false;
    QString m_pauseText = QStringLiteral("&Pause");
    bool m_pauseAktiv = false;
    bool m_pauseGedrueckt = false;
    QString m_sprache = QStringLiteral("DEUTSCH");
    int m_spracheSchrift = 10;
    QStringList m_sprachliste;
    QString m_sprachlisteText;
    std::optional<QStringList> m_installiert;
    bool m_leseFensterOffen = false;
    QString m_zeichen = QStringLiteral("Zeichen");
    QString m_worte = QStringLiteral("Worte");
    QString m_lesezeit = QStringLiteral("? min");
};

// The program's one reading state (made on first use, with the table's defaults until laden()).
Lesezustand &lesezustand();

} // namespace lesen
