/*
 * Creates, lays out and toggles the frame's document windows and bars, and keeps the document
 * buttons in step with them. FileNew ends with the button refresh, and ToggleRuler ends with a
 * relayout so the document control takes or gives back the ruler's height.
 */
#include "wordproc/Global.h"

#include "platform/doccontrol/DocControl.h"
#include "platform/doccontrol/PageView.h"
#include "wordproc/Lineal.h"
#include "wordproc/frmMDIChild.h"
#include "wordproc/frmMDIParent.h"

#include <QAction>
#include <QStatusBar>
#include <QToolBar>

namespace wp {

frmMDIChild *FileNew(frmMDIParent &f)
{
    frmMDIChild *w = f.neuesDokument();
    w->setCaption(QStringLiteral("Namenlos"));
    // The window is shown before the buttons update because IsDocumentActive counts only a visible
    // active window; otherwise the buttons would stay off.
    f.zeigeDokument(w);
    UpdateToolbarButtons(f);
    return w;
}

bool IsDocumentActive(const frmMDIParent &f)
{
    const frmMDIChild *w = f.ActiveForm();
    return w && w->isVisibleTo(const_cast<frmMDIParent *>(&f));
}

void UpdateToolbarButtons(frmMDIParent &f)
{
    const bool aktiv = IsDocumentActive(f);
    // Null without an active document, so the short-circuit tests below turn the edit buttons off.
    const DocControl *tx = aktiv ? f.ActiveForm()->TXTextControl1 : nullptr;
    const struct { const char *key; bool an; } knoepfe[] = {
        {"Speichern", aktiv},
        {"Drucken", aktiv},
        {"Druckvorschau", aktiv},
        {"Suchen", aktiv},
        {"Ausschneiden", tx && tx->CanCopy()},
        {"Kopieren", tx && tx->CanCopy()},
        {"Einfügen", tx && tx->CanPaste()},
        {"Rückgängig", tx && tx->CanUndo()},
        {"Wiederherstellen", tx && tx->CanRedo()},
    };
    for (const auto &k : knoepfe)
        if (QAction *a = f.taste(QString::fromUtf8(k.key)))
            a->setEnabled(k.an);
}

void LayoutDocumentWindow(frmMDIChild &w)
{
    // A minimised window, or one no taller than the ruler, keeps its old layout.
    if (w.isMinimized() || w.height() <= w.TXRuler1->sizeHint().height())
        return;
    const int lineal = w.TXRuler1->isVisibleTo(&w) ? w.TXRuler1->sizeHint().height() : 0;
    w.TXRuler1->setGeometry(0, 0, w.width(), w.TXRuler1->sizeHint().height());
    w.seiten()->setGeometry(0, lineal, w.width(), w.height() - lineal);
}

namespace {
void umschalten(QWidget *leiste)
{
    // Judged against the parent, so the toggle flips the bar's own state even while the frame is
    // hidden.
    leiste->setVisible(!leiste->isVisibleTo(leiste->parentWidget()));
}
} // namespace

void ToggleToolbar(frmMDIParent &f) { umschalten(f.Toolbar1); }
void ToggleFormatBar(frmMDIParent &f) { umschalten(f.TXButtonBar1); }
void ToggleStatusBar(frmMDIParent &f) { umschalten(f.TXStatusBar1); }

void ToggleRuler(frmMDIChild &w)
{
    umschalten(w.TXRuler1);
    LayoutDocumentWindow(w);
}

} // namespace wp
