#pragma once
// The word processor's frame " Textverarbeitung": the document windows in a multi-document area,
// the toolbar of 32 positions, the format bar and the status bar of the active document, its own
// short file menu while no document is open, and dropped files.
//
//   wp::frmMDIParent::zeigen(&lesefenster);   // "&Textverarbeitung": the frame, loaded once
//   wp::frmMDIParent *f = wp::frmMDIParent::offen();
//   f->Toolbar1_ButtonClick("Neu");

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QUrl>

class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QToolBar;

namespace wp {

class Statuszeile;

class frmMDIChild;

// The settings the frame's one file dialog keeps from one use to the next.
struct CmDialog {
    int filterIndex = 1;
    QString dateiname;
};

class frmMDIParent : public QMainWindow
{
    Q_OBJECT
public:
    static const QString Titel;   // " Textverarbeitung"

    // The open frame, or nullptr.
    static frmMDIParent *offen();
    // Shows the frame without waiting; the first call loads it with the program's command line.
    // The frame closes with the window that opened it.
    static frmMDIParent *zeigen(QWidget *lesefenster = nullptr);
    // The program's command line: its arguments after the program, joined by blanks.
    static QString befehlszeile();

    explicit frmMDIParent(QWidget *lesefenster = nullptr);
    ~frmMDIParent() override;

    // The frame's load: the command line's document or a new one, then the orientation buttons.
    void laden(const QString &befehlszeile);
    // A speaking character that stands over the document area (the reading window leaves Peedy at
    // the screen's left edge, Girl in its middle) goes to the area's bottom right corner, where it
    // covers neither the ruler nor the page's left margin.
    void figurBeiseite();

    QMdiArea *mdiArea() const { return m_mdi; }
    QToolBar *Toolbar1 = nullptr;
    QToolBar *TXButtonBar1 = nullptr;
    QStatusBar *TXStatusBar1 = nullptr;
    CmDialog CmDialog1;

    // A toolbar button by key, or by position (1..32, separators included).
    QAction *taste(const QString &key) const;
    QAction *tasteAn(int position) const;
    void Toolbar1_ButtonClick(const QString &key);

    // The active document window (also while the frame is not the active window), or nullptr.
    frmMDIChild *ActiveForm() const;
    QList<frmMDIChild *> dokumente() const;
    // A new document window, not shown yet; zeigeDokument shows it maximised and active.
    frmMDIChild *neuesDokument();
    void zeigeDokument(frmMDIChild *w);
    QMdiSubWindow *rahmen(const frmMDIChild *w) const;

    void Bild_hoch_oder_quer();
    // One of the word processor's pictures by name ("Tabelle", "Textverarbeitung").
    static QIcon symbolBild(const QString &name);
    void Lesen_Text();
    void hilfe();
    void info();
    // The frame's own short menu ("&Datei" with "&Neu" and "&Öffnen...") and its items.
    QMenu *eigenesMenue() const { return m_eigenesMenue; }

    // "&Fenster": cascade, one above the other, side by side, minimised windows in rows.
    enum class Anordnung { Ueberlappend, Uebereinander, Nebeneinander, Symbole };
    void anordnen(Anordnung art);

    // Files dropped on the frame: the first local one opens; false when there is none.
    bool fallenGelassen(const QList<QUrl> &dateien);

    // The window that opened the frame, while it is open.
    QWidget *lesefenster() const { return m_lesefenster; }

    // The menu bar for the active document window, or the short menu without one; the format
    // and status bars follow the active document.
    void menuleisteAktualisieren();
    void leistenAktualisieren();
    // What follows a change of the active document window: toolbar, edit menu, menu bar, bars.
    void aktiviert(QMdiSubWindow *sw);

protected:
    void closeEvent(QCloseEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    void toolbarAufbauen();
    void formatleisteAufbauen();
    void ausrichten(Qt::Alignment a);

    QPointer<QWidget> m_lesefenster;
    bool m_abbau = false;          // in the destructor: the documents go without updating the bars
    QMdiArea *m_mdi = nullptr;
    QMenu *m_eigenesMenue = nullptr;
    QList<QAction *> m_positionen;
    QFontComboBox *m_schrift = nullptr;
    QComboBox *m_groesse = nullptr;
    QAction *m_fett = nullptr, *m_kursiv = nullptr, *m_unterstrichen = nullptr;
    Statuszeile *m_statusText = nullptr;
    QPointer<frmMDIChild> m_gebunden;     // the document the bars show
    QList<QMetaObject::Connection> m_bindungen;
    bool m_zeigenBestellt = false; // the bars' update waits for the event loop
};

} // namespace wp
