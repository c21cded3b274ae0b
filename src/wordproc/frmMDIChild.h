#pragma once
// A document window of the word processor: the ruler over the document control, the nine menus
// that the frame shows while this window is active, the keys Ctrl+Z, Ctrl+Y and Ctrl+L, the
// zoom that follows the window's width, and the question before a changed document closes.

#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>

namespace wp { class DocControl; }
class QAction;
class QMenu;

namespace wp {

class frmMDIParent;
class Lineal;
class PageView;

class frmMDIChild : public QWidget
{
    Q_OBJECT
public:
    explicit frmMDIChild(frmMDIParent &frame);
    ~frmMDIChild() override;

    DocControl *TXTextControl1 = nullptr;
    Lineal *TXRuler1 = nullptr;
    // The pages the control is shown on; it fills the window below the ruler.
    PageView *seiten() const { return m_seiten; }

    // The document changed since it was last saved; loading leaves it alone.
    bool DirtyFlag = false;
    // The window has agreed to close and is on its way out.
    bool geschlossen = false;
    int HeaderFooterActive = 0;

    frmMDIParent &frame() const { return m_frame; }

    // The caption ("Namenlos" or the path in capitals) and the file the document belongs to
    // (empty while it has none); saving uses the file, never the caption.
    QString caption() const { return windowTitle(); }
    void setCaption(const QString &c) { setWindowTitle(c); }
    QString pfad() const { return m_pfad; }
    void setPfad(const QString &p) { m_pfad = p; }
    bool namenlos() const { return caption().left(8) == QLatin1String("Namenlos"); }

    // Runs f without counting what it does to the document as a change (loading).
    void ohneAenderung(const std::function<void()> &f);

    // The menus in their order on the menu bar, a menu or item by name ("mnuDatei", "mnuUndo").
    QList<QMenu *> menues() const { return m_menueListe; }
    QMenu *menue(const QString &name) const { return m_menues.value(name); }
    QAction *punkt(const QString &name) const { return m_punkte.value(name); }

    // The edit menu's captions by the document's state.
    void Menu_Beschriftung();
    // The table menu's items by the input position.
    void Tabelle_oeffnen();
    // "Seite einrichten" on this window's control.
    void Seite_einrichten();
    // The view menu's state when it opens: header item by view mode, zoom check marks.
    void Ansicht_oeffnen();

    // Zoom in percent (10..400; another value is refused and false returned), view mode
    // (0 normal, 1 layout, 2 centred), control characters shown.
    int zoom() const;
    bool setZoom(int prozent);
    int ansicht() const;
    void setAnsicht(int modus);
    bool steuerzeichen() const;
    void setSteuerzeichen(bool an);

    // The close question; true when the window may close.
    bool schliessenErlaubt();

signals:
    void zustandGeaendert();    // what the toolbar shows may have changed

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void menuesAufbauen();
    QAction *punktAnlegen(QMenu *m, const QString &name, const QString &text,
                          const QKeySequence &taste, std::function<void()> aktion);
    void zoomPunkt(QMenu *m, int prozent);
    void fensterListe(QMenu *m);
    // The zoom by the window's width and the page's orientation (a resize, a page turned).
    void zoomNachBreite();

    frmMDIParent &m_frame;
    PageView *m_seiten = nullptr;
    QString m_pfad;
    bool m_laedt = false;
    bool m_quer = false;        // the page was landscape at the last zoom by width
    QList<QMenu *> m_menueListe;
    QHash<QString, QMenu *> m_menues;
    QHash<QString, QAction *> m_punkte;
};

} // namespace wp
