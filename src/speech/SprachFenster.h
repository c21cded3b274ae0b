#pragma once
// The speech side of a reading window: its two characters, the labels and controls the speech
// control writes, and how to reach the window's text. The reading window owns one, binds its
// widgets to it, and registers it while it is open; the speaking procedures and the speech
// control work on the registered one and do nothing when none is registered.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class AgentCharacter;

class SprachFenster : public QObject
{
    Q_OBJECT
public:
    explicit SprachFenster(QObject *parent = nullptr);
    ~SprachFenster() override;

    enum class Groesse { Mini, Midi, Maxi };
    Groesse groesse = Groesse::Maxi;

    // The characters (nullptr until loaded).
    AgentCharacter *peedy = nullptr;
    AgentCharacter *zozu = nullptr;

    // The window's whole text (txtAnzeige.Text); its caret picture; the system beep.
    std::function<QString()> fenstertext;
    std::function<void(bool mann)> caretBild;
    std::function<void()> piepen;

    QString text() const { return fenstertext ? fenstertext() : QString(); }

    // Labels (each setter emits geaendert() on a real change).
    QString lblSprecher() const { return m_sprecher; }
    void setLblSprecher(const QString &s);
    QString lblZeichen() const { return m_zeichen; }
    void setLblZeichen(const QString &s);
    void Zeichenzaehlen();   // lblZeichen := length of the text & " Zeichen"

    // Language label: the caption and its font size (10, 8 for "Portugiesisch"). Setting the
    // caption does not run the language change; Sprachlabel_setzen() does.
    QString lblSprache() const { return m_sprache; }
    void setLblSpracheText(const QString &s);
    int lblSpracheSchrift() const { return m_spracheSchrift; }
    void setLblSpracheSchrift(int punkte);

    // The hidden language list Combo1: its entries (shown sorted) and the entry shown.
    QStringList combo1() const { return m_combo; }
    void setCombo1(const QStringList &eintraege);
    QString combo1Text() const { return m_comboText; }
    void setCombo1Text(const QString &s);   // only an entry of the list, or "" for none

    // Pause controls: menu item "&Pause"/"&Weiter" and the toolbar key "Pause".
    QString pauseText() const { return m_pauseText; }
    bool pauseAktiv() const { return m_pauseAktiv; }
    bool pauseGedrueckt() const { return m_pauseGedrueckt; }
    void setPause(const QString &text, bool aktiv, bool gedrueckt);
    void setPauseAktiv(bool aktiv);

signals:
    void geaendert();

private:
    QString m_sprecher = QStringLiteral("Sprecher");
    QString m_zeichen = QStringLiteral("Zeichen");
    QString m_sprache = QStringLiteral("DEUTSCH");
    int m_spracheSchrift = 10;
    QStringList m_combo;
    QString m_comboText;
    QString m_pauseText = QStringLiteral("&Pause");
    bool m_pauseAktiv = false;
    bool m_pauseGedrueckt = false;
};

// The open reading window's speech side (nullptr when none is open).
SprachFenster *offenesSprachFenster();
void setOffenesSprachFenster(SprachFenster *f);

// The voices in force when no voice globals are linked in; tests and the options set them.
void setStimmenQuelle(std::function<struct Stimmwerte(bool mann)> quelle);

// Applies the language label's key to the options window and both characters (the window runs
// it once after loading its characters, so the stored language is in force from the start).
void Sprache_anwenden();

// Sets the built-in speaker choice (used while no options window has registered itself) without
// running anything.
void setEingebauterSprecher(bool mann);
