#pragma once
// The state of the reading window without its widgets: the chosen speaker, the general options,
// the pause of paragraph reading and the counts of the status row. The window, the options
// dialog, the speech control and the reading modes read and change this one object; the window's
// option boxes and count labels follow it through its signals.
//
//   Lesezustand &z = lesezustand();
//   z.laden();                                  // the option keys as they are stored
//   if (z.option(Lesezustand::WortPerClick)) ...
//   z.setOption(Lesezustand::Figur, false);     // stores "19" at once

#include <QObject>
#include <QString>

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

    // ---- Pause of paragraph reading ----------------------------------------------------------
    bool pausiert() const { return m_pausiert; }
    QString pauseText() const;                   // "&Weiter" while paused, else "&Pause"
    void setPausiert(bool p);

    // ---- Counts of the status row -------------------------------------------------------------
    QString zeichen() const { return m_zeichen; }
    QString worte() const { return m_worte; }
    QString lesezeit() const { return m_lesezeit; }
    void setZeichen(const QString &t);
    void setWorte(const QString &t);
    void setLesezeit(const QString &t);

signals:
    void optionGeaendert(Lesezustand::Option o, bool an);
    void sprecherGeaendert();
    void pauseGeaendert();
    // Each count is announced whenever it is set (the speech side writes the characters' count too).
    void zeichenGeaendert(const QString &t);
    void worteGeaendert(const QString &t);
    void lesezeitGeaendert(const QString &t);

private:
    bool m_optionen[OptionAnzahl];
    bool m_mann = true;
    bool m_frau = false;
    bool m_pausiert = false;
    QString m_zeichen = QStringLiteral("Zeichen");
    QString m_worte = QStringLiteral("Worte");
    QString m_lesezeit = QStringLiteral("? min");
};

// The program's one reading state (made on first use, with the table's defaults until laden()).
Lesezustand &lesezustand();
