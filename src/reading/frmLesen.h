#pragma once
// The reading window: one class in three sizes (Maxi `frmLesen`, Midi `frmLesen2`, Mini
// `frmLesen3`) that differ only by their layout table. The start window opens exactly one of
// them for the whole run.
//
//   frmLesen *w = Lesefenster_oeffnen(Fenstergroesse::Midi);   // shows and loads it
//   frmLesen *offen = frmLesen::offen();                         // nullptr when none is open
//
// The window speaks through its two characters (peedy, zozu); the speech control and the speaking
// procedures (speech/Sprachsteuerung.h, speech/Sprechen.h) work on the open window. The reading
// modes drive it through the LeseFenster interface, the settings through EinstellungsZiel; while it
// is open it follows the options window's requests made on the reading state (Lesezustand).

#include "reading/Layout.h"
#include "reading/modes/LeseFenster.h"
#include "settings/Einstellungen.h"
#include "settings/frmOptionen.h"
#include "startup/Aufloesung.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

namespace agent { class AgentCharacter; }
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenuBar;
class QPushButton;
class QToolBar;
namespace sprache { class SprachFenster; }
namespace richtext { class TextField; }
namespace dokumente { class DateiBrowser; }

namespace lesen {

class Lesemodi;
class Lesemodi_Anmeldung;

class frmLesen : public QMainWindow, public LeseFenster, public optionen::EinstellungsZiel
{
    Q_OBJECT
public:
    explicit frmLesen(Fenstergroesse groesse, QWidget *parent = nullptr);
    ~frmLesen() override;

    // The open reading window (nullptr when none is open).
    static frmLesen *offen();

    // What the load and the end need from outside (tests put recorders in).
    // komponentenPruefen: the component check of a failed load (default Komponenten_pruefen).
    // programmende(code): ends the program (default: all windows closed, event loop left).
    // startfensterEntladen: the start window goes (set by the program's main).
    struct Dienste {
        std::function<void()> komponentenPruefen;
        std::function<void(int)> programmende;
        std::function<void()> startfensterEntladen;
        // Builds the menus and the toolbar keys (later); gets the window after its frame is up.
        std::function<void(frmLesen &)> menuesBauen;
        // Pops the "&Bearbeiten" menu up at a screen position with the items enabled as given
        // (the right mouse button in the text); set by the menu builder.
        std::function<void(frmLesen &, const BearbeitenMenue &, QPoint)> bearbeitenMenue;
    };
    static Dienste &dienste();

    Fenstergroesse groesse() const { return m_groesse; }
    const Lesefenster_Layout &layout() const { return *m_layout; }

    // The load (steps 1 to 17). False when it failed: the boxes were shown and the program ends.
    bool laden();
    bool geladen() const { return m_geladen; }

    // Closing: menu "&Beenden" (Ctrl+F4, with goodbye), button cmdEnde (no goodbye), title bar
    // (close(), at once).
    void mnuBeenden_Click();
    void cmdEnde_Click();
    bool schliesstGerade() const { return Timer2.isActive(); }

    // Members other parts use.
    agent::AgentCharacter *peedy = nullptr;
    agent::AgentCharacter *zozu = nullptr;
    sprache::SprachFenster &sprachseite() const { return *m_sprache; }
    Lesemodi *modi() const { return m_modi.get(); }

    // Controls.
    QWidget *flaeche = nullptr;          // the client area (coordinates of the tables)
    QToolBar *Toolbar1 = nullptr;        // menus and keys are added later
    // The file browser's parts (DateiBrowser), placed by the layout table: the drive list on the
    // toolbar, the folder and file lists at the left. Enter and a double-click in the file list
    // import through the menus' DokumentImport.
    QComboBox *drvLaufwerk = nullptr;
    QListWidget *dirVerzeichnis = nullptr;
    QListWidget *filDatei = nullptr;
    dokumente::DateiBrowser &browser() const { return *m_browser; }
    QFrame *picAnzeige = nullptr;
    richtext::TextField *txtAnzeigeFeld = nullptr;
    QLabel *lblDatum = nullptr, *lblUhrzeit = nullptr, *lblSprecher = nullptr, *lblSprache = nullptr,
           *lblZeichen = nullptr, *lblWorte = nullptr, *lblLesezeit = nullptr, *lblCopyright = nullptr;
    QLabel *lblPathTEMP = nullptr;
    QPushButton *cmdStop = nullptr;
    QPushButton *cmdEnde = nullptr;
    QFrame *fraWebsite = nullptr;
    QLabel *URL = nullptr;
    QComboBox *Combo1 = nullptr;
    // Commands reachable by their keys until the menus exist.
    QAction *mnuVorlesen = nullptr;      // F12
    QAction *mnuPause = nullptr;         // F9, "&Pause"/"&Weiter"
    QAction *mnuStop = nullptr;
    QAction *mnuBeenden = nullptr;       // Ctrl+F4
    QAction *tbPause = nullptr;          // toolbar key "Pause" (two-state)

    QTimer Timer1;          // clock, 1 s
    QTimer Timer5;          // restores the text once, 1 s after the load
    QTimer tmrLaufschrift;  // marquee, 100 ms
    QTimer Timer3;          // rotating notice, 30 s
    QTimer Timer2;          // delayed close, 500 ms

    // Timer handlers (public so that tests can run them).
    void Timer1_Timer();
    void Timer5_Timer();
    void tmrLaufschrift_Timer();
    void Timer3_Timer();

    // Status row clicks and the language list.
    void lblSprecher_Click();
    void lblSprache_MouseMove();
    void Combo1_GotFocus();
    void Combo1_Click(const QString &eintrag);
    void Combo1_LostFocus();
    // Hides the language list unless its list is open (mouse over the text and other controls).
    void Combo1_verbergen();
    void Website_Click();
    void cmdStop_Click();

    // Maxi refit in twips (also run by resizes).
    void Form_Resize();

    // Peedy's and Girl's caret pictures (32 x 32).
    static QPixmap picPeedy();
    static QPixmap picZozu();

    // ---- LeseFenster ------------------------------------------------------------------------
    richtext::TextField &txtAnzeige() { return *txtAnzeigeFeld; }
    richtext::TextModel &anzeigeText() override;
    void textFokus() override;
    void setTextAktiv(bool aktiv) override;
    int zeileVonZeichen(int position) override;
    bool pauseMenueAktiv() const;   // "&Pause" is enabled
    void bearbeitenMenue(const BearbeitenMenue &zustand, QPoint globalPos) override;
    void figurAktivieren() override;
    void Worttext_sprechen(const QString &text) override;
    QString Auswahltext() const override;
    void setAuswahltext(const QString &text) override;
    void Auswahltext_sprechen() override;
    void Lesetext_sprechen(const QString &text) override;
    void LESEN_DES_ABSATZES(const QString &text) override;
    void Cursor_Peedy() override;
    int audioStatus() override;
    void hinweis(const QString &text) override;

    // ---- EinstellungsZiel -------------------------------------------------------------------
    bool istMaxi() const override { return m_groesse == Fenstergroesse::Maxi; }
    QColor verzeichnisHintergrund() const override;
    void setVerzeichnisHintergrund(const QColor &) override;
    QColor verzeichnisVordergrund() const override;
    void setVerzeichnisVordergrund(const QColor &) override;
    QColor dateiHintergrund() const override;
    void setDateiHintergrund(const QColor &) override;
    QColor dateiVordergrund() const override;
    void setDateiVordergrund(const QColor &) override;
    QColor laufwerkHintergrund() const override;
    void setLaufwerkHintergrund(const QColor &) override;
    QColor laufwerkVordergrund() const override;
    void setLaufwerkVordergrund(const QColor &) override;
    QColor textHintergrund() const override;
    void setTextHintergrund(const QColor &) override;
    QFont textSchrift() const override;
    void setTextSchrift(const QFont &) override;
    QString verzeichnis() const override;
    bool setVerzeichnis(const QString &pfad) override;
    QString laufwerk() const override;
    bool setLaufwerk(const QString &laufwerk) override;
    int caret() const override;
    void setCaret(int pos) override;
    QString sprache() const override;
    void setSprache(const QString &schluessel) override;
    bool textLaden(const QString &datei) override;
    bool textSpeichern(const QString &datei) override;
    void textGanzFaerben(const QColor &farbe) override;
    void textGanzSchrift(const QString &name, double punkte) override;
    QColor textFarbeAmCaret() const override;
    bool schriftDialog(QFont &schrift, QColor &farbe) override;
    std::optional<QString> speicherDialog(const SpeicherDialog &angaben) override;
    std::optional<QColor> farbDialog(const QColor &start, QWidget *besitzer) override;

signals:
    // The window is about to save and go (every way of closing): what still runs for it ends now.
    void schliesst();
    // Stop: the button, Esc, the menu item or the toolbar key.
    void gestoppt();

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;

private:
    enum class Schliessweg { Titelleiste, Menue, Knopf };
    void aufbauen();
    void anzeigenAbgleichen();
    void sprachlisteFuellen();
    void ladeFehler(Ladefehler pfad, const QString &beschreibung, int nummer);
    void farbenAnwenden();
    void entladen(Schliessweg weg);
    void verbindenMitFiguren();
    // Follows the options window's requests on the reading state while the window is open.
    void optionenAnschliessen();
    void optionenTrennen();
    QColor farbe(QWidget *w, QPalette::ColorRole rolle) const;
    void setFarbe(QWidget *w, QPalette::ColorRole rolle, const QColor &c);
    int tw(int twips) const;
    QRect tw(const QRect &r) const;

    Fenstergroesse m_groesse;
    const Lesefenster_Layout *m_layout;
    std::unique_ptr<sprache::SprachFenster> m_sprache;
    std::unique_ptr<Lesemodi> m_modi;
    std::unique_ptr<Lesemodi_Anmeldung> m_anmeldung;
    dokumente::DateiBrowser *m_browser = nullptr;
    bool m_geladen = false;
    bool m_entladen = false;
    bool m_combo1ListeOffen = false;   // the focus went from Combo1 into its own open list
    Schliessweg m_weg = Schliessweg::Titelleiste;
    QList<QMetaObject::Connection> m_figurVerbindungen;
    QList<QMetaObject::Connection> m_optionenVerbindungen;
};

// Creates the reading window of a size, shows it and runs its load. nullptr when the load failed.
frmLesen *Lesefenster_oeffnen(Fenstergroesse g);

} // namespace lesen
