#pragma once
// The reading modes of the reading window: paragraph reading with pause (F12, F9), sentence
// reading (middle mouse button) and continuous reading (F2), countdown reading (F7), word,
// selection and caret reading, and the counts and reading time.
//
// One controller serves the window in all three sizes. Each polling mode has a 50 ms timer that
// writes the audio status into its state label; a change of the label runs the mode's step, and
// a step only acts while the status is 0 (idle) and sends at most one speak request.
//
//   Lesemodi modi(fenster, lesezustand());   // fenster implements LeseFenster
//   Lesemodi_Anmeldung anmeldung(sprache, modi, waehlen);   // the stop routines reach the modes
//   F12 -> modi.mnuVorlesen();  F9 -> modi.mnuPause();  F2 -> modi.mnuDauerlesefunktion();
//   F7 -> modi.mnuCountdownlesefunktion();  text field events -> modi.txtAnzeige_*(...)

#include "reading/modes/LeseFenster.h"
#include "speech/Sprachsteuerung.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace richtext { class TextModel; }
namespace sprache { class SprachFenster; }

namespace lesen {

class Lesezustand;

// A hidden state label: holds the last polled status as decimal text. setzen() changes the text
// only when it differs and then emits geaendert(); the same text again is no change.
class Zustandslabel : public QObject
{
    Q_OBJECT
public:
    explicit Zustandslabel(QString anfang = QStringLiteral("0"), QObject *parent = nullptr)
        : QObject(parent), m_text(std::move(anfang))
    {
    }
    const QString &text() const { return m_text; }
    int wert() const;                          // the value of the text (0 for an empty text)
    void setzen(const QString &text);
    void setzen(int status) { setzen(QString::number(status)); }
    // Forgets the last value, so that the next poll counts as a change.
    void vergessen() { m_text.clear(); }

signals:
    void geaendert();

private:
    QString m_text;
};

// The modes are what the speech control's stop routines reset (Lesemodi_Anbindung); they read
// the options and write the counts in the reading state.
class Lesemodi : public QObject, public sprache::Lesemodi_Anbindung
{
    Q_OBJECT
public:
    Lesemodi(LeseFenster &fenster, Lesezustand &zustand, QObject *parent = nullptr);
    ~Lesemodi() override;

    LeseFenster &fenster() const { return *m_fenster; }
    Lesezustand &zustand() const { return *m_zustand; }

    // ===== As the speech control reaches them ==================================================
    void Absatzlesen_zuruecksetzen() override { cmdRedim(); }
    void Absatzlesen_starten() override { cmdSplit(); }
    void Pause_umschalten() override { cmdPause(); }
    bool Pausiert() const override;   // paragraph reading is paused (held in the reading state)
    void Worte_zaehlen() override { Lesezeit_ausrechnen(); }
    // Another window size took over (the state of the modes stays).
    void setFenster(LeseFenster &fenster) { m_fenster = &fenster; }

    // ===== Entry points of the window =========================================================
    // Keys and menu commands.
    void mnuVorlesen();                 // "&Vorlesen", F12, toolbar "Sprechen"
    void mnuPause();                    // "&Pause", F9, toolbar "Pause"
    void figurKlick();                  // a click on a character: "&Pause" while it is enabled
    void mnuDauerlesefunktion();        // "&Dauerlesefunktion (Satzweise)", F2, toolbar "Satzweise"
    void mnuCountdownlesefunktion();    // "&Countdown - Lesefunktion", F7, toolbar "Countdown"
    void mnuMarkierung_lesen();         // "A&uswahl lesen", Ctrl+L, toolbar "Markierten Text lesen"
    void Menuauswaehlen();              // "Alles a&uswählen", Ctrl+A
    void nach_Cursor_auswaehlen();      // "&nach Cursor auswählen"
    void vor_Cursor_auswaehlen();       // "v&or Cursor auswählen"
    void lies_alles_ab_Cursor();        // "Lies alles a&b Cursor", Ctrl+B
    void lies_vor_Cursor();             // "Lies alles vo&r Cursor", Ctrl+R
    void Neu();                         // toolbar "Neu" after the text was emptied: counts reset, Dokumentreset

    // Events of the text field txtAnzeige and the picture box picAnzeige behind it.
    // button: Qt::LeftButton, Qt::MiddleButton or Qt::RightButton; globalPos for the pop-up menu.
    void txtAnzeige_MouseDown(Qt::MouseButton button, QPoint globalPos);
    // A press on the picture box behind the text field (it gets the presses while the field is
    // disabled by countdown reading). `maxi`: the Maxi window then ignores them.
    void picAnzeige_MouseDown(Qt::MouseButton button, QPoint globalPos, bool maxi);
    void txtAnzeige_Click(bool maxi);   // left button released (after the caret moved)
    void txtAnzeige_KeyPress(int zeichen); // before the character is inserted: 13 Enter, 32 blank...
    void txtAnzeige_KeyUp();            // line display
    void txtAnzeige_MouseMove();        // Auswahltext := the selection
    void txtAnzeige_SelChange();        // holds the caret while paragraph reading runs
    void txtAnzeige_Change();           // character count (the window sets Lesetext itself)
    void lblZeichen_Click();
    void lblWorte_Click();              // also for lblLesezeit
    // A selection set by other code of the program (search, ...): kept even while paragraph
    // reading holds the caret.
    void auswahlSetzen(int start, int laenge);

    // ===== Sentence-wise and continuous reading ================================================
    void Satzende(const QString &text);
    void Satz_lesen();
    void Dauerlesen_naechster_Satz();
    void Dokumentreset();
    void mittlereTaste();               // the middle press: one sentence from the caret
    // The hidden check box chkDauerlesen: setting a new value runs its click handling.
    bool chkDauerlesen() const { return m_chkDauerlesen; }
    void setChkDauerlesen(bool an);
    void chkDauerlesen_Click();
    void cmdDauerlesen();               // the step
    // Continuous reading off, as every stop routine does it: box unticked (poll off), flag False.
    void Dauerlesen_aus() override;

    // ===== Paragraph reading =====================================================================
    void cmdSplit();
    void SplitAbsatz();
    void cmdAbsatz();                   // the step
    void cmdPause();
    void cmdRedim();
    void LESEN_DES_ABSATZES();          // speaks Text1
    bool absatzPollLaeuft() const { return tmrAbschnittlesen.isActive(); }

    // ===== Countdown reading =====================================================================
    void cmdTextweglesen();
    void cmdText_LEERLESEN();           // the step
    // Ends countdown reading when it is on. The search commands call it before they move the
    // selection, so that no text is deleted unread.
    void Countdown_Stop() override;

    // ===== Word, selection and caret reading ====================================================
    void Wort_lesen();
    static QString bereinigt(const QString &text); // tabs, line ends, "*" to blanks, trimmed
    BearbeitenMenue bearbeitenZustand(const QString &zwischenablage) const;

    // ===== Counts and reading time ===============================================================
    static int64_t anzahlWoerter(QStringView text);
    static QString Anzahl_W(QStringView text) { return QString::number(anzahlWoerter(text)); }
    // " < 1 min" or the compact duration for w words at v words per minute.
    static QString lesezeitText(int64_t woerter, int woerterProMinute);
    void Zeichenzaehlen();
    void Zeilennummer();
    void Lesezeit_ausrechnen();
    void Woerter();
    void ZW_Woerter();
    void ZW_Woerter(const QString &zwischenablage);

    // ===== Polls (public so that tests can drive them) ==========================================
    void tmrDauerlesen_Timer();
    void tmrAbschnittlesen_Timer();
    void tmrTextweglesen_Timer();

    // ===== State ===================================================================================
    // Shared by the three window sizes.
    bool Dauerlesen = false;
    bool Countdownlesen = false;
    int64_t Satzanfang = 0;
    int64_t SatzendePos = 0;
    bool Linksklick = false;
    int64_t LetzteWortPos = 0;
    int64_t LeerAbsatzLaenge = 0;
    QString Resttext;
    QString GetippteWoerter;
    int LetzteTaste = 0;
    int Cursorposition = 0;

    // Paragraph reading.
    QStringList Absaetze{QString()};
    int64_t Absatznummer = 0;
    int64_t Lesecursor = 0;
    QString Text1;                      // the paragraph being read
    QString lblLenAbsatz = QStringLiteral("0");
    QString lblnAbsatz = QStringLiteral("0");
    QString lblUbondaAbsatz = QStringLiteral("0");

    // The polls and their state labels.
    QTimer tmrDauerlesen;
    QTimer tmrAbschnittlesen;
    QTimer tmrTextweglesen;
    Zustandslabel lblPeedySpricht;
    Zustandslabel lblAgentstatus;
    Zustandslabel lblTextweglesen;

private:
    richtext::TextModel &text() const;   // the text of txtAnzeige
    void setCaret(int64_t pos);
    void setTextAktiv(bool aktiv);
    void mausTaste(Qt::MouseButton button, QPoint globalPos);
    void endeDesDokuments();
    void Lesezeit_zeigen(int64_t woerter);
    int64_t restWoerter();              // words of the window's text during countdown reading

    LeseFenster *m_fenster;
    Lesezustand *m_zustand;
    bool m_chkDauerlesen = false;
    int m_programmAuswahl = 0;          // >0 while the program itself sets a selection
    bool m_imLeerlesen = false;         // guard against re-entry of the countdown step
    bool m_halten = false;              // the caret hold is at work
    bool m_gesperrt = false;            // the text field is disabled (countdown reading)
    // Running word count of the window's text during countdown reading.
    int64_t m_restWoerter = -1;
    int64_t m_restLaenge = -1;
    int m_gewaehlt = -1;                // selection length of the paragraph being read
    int64_t m_gewaehlteWoerter = 0;     // and its words
};

// The open window's speech side, its modes and their reading state handed to the speech control
// (the stop routines, the speaker, the language, the pause controls) for as long as this lives. The reading
// window and the tests register the same way. waehlen(mann): how a new speaker is chosen.
class Lesemodi_Anmeldung
{
public:
    Lesemodi_Anmeldung(sprache::SprachFenster &sprache, Lesemodi &modi, std::function<void(bool mann)> waehlen);

private:
    sprache::Sprachanmeldung m_anmeldung;
};

} // namespace lesen
