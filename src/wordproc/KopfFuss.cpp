/*
 * Switches a document window's editing between the body and a header or footer part, and keeps the
 * four header buttons in step. KopfUndFusszeilen and KopfFussTaste ask the document control to
 * activate a part. KopfFussAktiviert and KopfFussDeaktiviert set the buttons and record the part
 * in HeaderFooterActive, which the switch commands read.
 */
#include "wordproc/KopfFuss.h"

#include "platform/doccontrol/DocControl.h"
#include "platform/doccontrol/Kopfzeilen.h"
#include "wordproc/frmHeaderProperties.h"
#include "wordproc/frmMDIChild.h"
#include "wordproc/frmMDIParent.h"

#include <QAction>

namespace wp {

void KopfUndFusszeilen(frmMDIChild &w, bool an)
{
    DocControl &tx = *w.TXTextControl1;
    if (an) {
        // A document with neither header nor footer gets both before one is activated.
        if (tx.HeaderFooter() == 0)
            tx.setHeaderFooter(kfKopf | kfFuss);
        tx.setHeaderFooterStyle(1);
        // The first page's header is chosen when the document has one; otherwise the normal header
        // is.
        const int teil = (tx.HeaderFooter() & kfKopfErste) ? kfKopfErste : kfKopf;
        tx.HeaderFooterActivate(teil);
        w.HeaderFooterActive = teil;
    } else {
        tx.HeaderFooterActivate(kfText);
        w.HeaderFooterActive = 0;
    }
    w.punkt(QStringLiteral("mnuKopfFuss"))->setChecked(an);
}

void KopfFussTaste(frmMDIChild &w, const QString &key)
{
    DocControl &tx = *w.TXTextControl1;
    int &aktiv = w.HeaderFooterActive;
    if (key == QLatin1String("HeaderProperties")) {
        frmHeaderProperties(tx, &w.frame()).exec();
    } else if (key == QLatin1String("SwitchBetweenHeaderAndFooter")) {
        // Each part swaps with its counterpart of the same page kind, so the first page's header
        // becomes the first page's footer.
        switch (aktiv) {
        case kfKopf: aktiv = kfFuss; break;
        case kfFuss: aktiv = kfKopf; break;
        case kfKopfErste: aktiv = kfFussErste; break;
        case kfFussErste: aktiv = kfKopfErste; break;
        default: break;
        }
        tx.HeaderFooterActivate(aktiv); // 0, the body being edited, activates nothing
    } else if (key == QLatin1String("GoToFirstPage")) {
        // Only a normal header or footer moves to its first-page part; GoToDefault below makes the
        // reverse move.
        if (aktiv == kfFuss)
            tx.HeaderFooterActivate(kfFussErste);
        else if (aktiv == kfKopf)
            tx.HeaderFooterActivate(kfKopfErste);
    } else if (key == QLatin1String("GoToDefault")) {
        if (aktiv == kfFussErste)
            tx.HeaderFooterActivate(kfFuss);
        else if (aktiv == kfKopfErste)
            tx.HeaderFooterActivate(kfKopf);
    }
}

void KopfFussAktiviert(frmMDIChild &w, int kind)
{
    frmMDIParent &f = w.frame();
    const int bits = w.TXTextControl1->HeaderFooter();
    f.taste(QStringLiteral("HeaderProperties"))->setEnabled(true);
    f.taste(QStringLiteral("SwitchBetweenHeaderAndFooter"))->setEnabled(true);
    f.taste(QStringLiteral("GoToFirstPage"))
        ->setEnabled((kind == kfKopf || kind == kfFuss) && (bits & (kfKopfErste | kfFussErste)));
    f.taste(QStringLiteral("GoToDefault"))->setEnabled(kind == kfKopfErste || kind == kfFussErste);
    w.HeaderFooterActive = kind;
}

void KopfFussDeaktiviert(frmMDIChild &w)
{
    // the part last edited stays in HeaderFooterActive
    for (const char *key : {"HeaderProperties", "SwitchBetweenHeaderAndFooter", "GoToFirstPage", "GoToDefault"})
        w.frame().taste(QString::fromLatin1(key))->setEnabled(false);
}

} // namespace wp
