#pragma once
// The instant clipboard reader "Sofort Lesen ": a tiny window on top of all others, only a title
// and a menu. While it is open, text copied in any program is read aloud one second after the
// clipboard changed (the same text again is not read again). It minimises the reading window
// when it opens and restores it when it closes.
//
//   mnuSofortlesen();   // "&Sofortlesen" (F8): opens it, or restores it when minimised

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class QAction;
class QMenu;

namespace lesen {

class frmSofortlesen : public QMainWindow
{
    Q_OBJECT
public:
    static frmSofortlesen *offen();      // nullptr when not open
    static frmSofortlesen *oeffnen();    // creates, loads and shows it (or returns the open one)

    // Menu.
    QAction *mnuLesen = nullptr;
    QAction *mnuStop = nullptr;                  // "&Stop   "
    QMenu *mnuFenstergroesse = nullptr;          // "&Optionen"
    QAction *mnuOptionen = nullptr;              // "&Sprache/Sprecher wechseln"
    QAction *mnuMinimieren = nullptr;
    QAction *mnuMaximieren = nullptr;
    QAction *mnuText_zu_Tormand = nullptr;
    QAction *mnuHinzufuegen_zu_Tormand = nullptr;
    QAction *mnuLies_sofort = nullptr;           // checkable, ticked at first
    QAction *mnuBeenden = nullptr;

    // The last clipboard text seen (the hidden rich-text box) and the one-second delay.
    QString RichTextBox1;
    QTimer Timer1;

    // Handlers (public so that tests can run them).
    void Zwischenablage_geaendert();   // the clipboard changed
    void Timer1_Timer();
    void Zwischenablage_lesen();       // reads the clipboard's text now
    void Test_ob_Text_vorhanden();
    void mnuLesen_Click();
    void mnuStop_Click();
    void mnuMinimieren_Click();
    void mnuMaximieren_Click();
    void mnuOptionen_Click();

    // The start text: German, or the time for other languages.
    static QString Starttext(bool deutsch);

    // Where the window goes on a screen area: the old place (840, 719) pulled in so that the
    // whole window (frame included) is on the area.
    static QPoint Position(const QRect &bildschirm, const QSize &rahmen);

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    frmSofortlesen();
    ~frmSofortlesen() override;
    void laden();
    void sprechen(const QString &text);
    void lesefensterWiederherstellen();
    void platzieren();
    void optionenZurueckgeben();

    QPointer<QWidget> m_lesefenster;
    Qt::WindowStates m_lesefensterZustand = Qt::WindowNoState;
    QString m_starttext;     // spoken once, a second after opening
    bool m_neu = false;      // a new clipboard text waits for the timer
    bool m_entladen = false;
    bool m_optionenOffen = false;
};

// "&Sofortlesen" (F8): stops everything; restores the reader when it is minimised, otherwise
// shows it.
void mnuSofortlesen();

} // namespace lesen
