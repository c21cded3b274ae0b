/*
 * The "  Absatzrahmen" dialog shows the frame of tx. rahmenwahl splits FrameStyle into seven check
 * boxes, and two editable boxes hold the line width and the text distance in points. ok rebuilds
 * the style with rahmenstil, reads both numbers with punkteAusText, writes all three to tx and
 * closes. ShowFramesDialog runs it modally.
 */
#include "wordproc/frmFramesDlg.h"

#include "platform/doccontrol/DocControl.h"
#include "wordproc/Dialogknoepfe.h"
#include "wordproc/Masse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace wp {

frmFramesDlg::frmFramesDlg(DocControl &tx, QWidget *parent) : QDialog(parent), tx(tx)
{
    setObjectName(QStringLiteral("frmFramesDlg"));
    setWindowTitle(QStringLiteral("  Absatzrahmen"));
    // Adds the box to the group's layout, so each group needs its layout set before kasten is
    // called.
    auto kasten = [this](QGroupBox *g, const char *name, const QString &text) {
        auto *c = new QCheckBox(text, g);
        c->setObjectName(QString::fromLatin1(name));
        g->layout()->addWidget(c);
        return c;
    };
    auto *teile = new QGroupBox(QStringLiteral("Teile:"), this);
    teile->setLayout(new QVBoxLayout);
    chkLeft = kasten(teile, "chkLeft", QStringLiteral("&Links"));
    chkRight = kasten(teile, "chkRight", QStringLiteral("&Rechts"));
    chkTop = kasten(teile, "chkTop", QStringLiteral("O&ben"));
    chkBottom = kasten(teile, "chkBottom", QStringLiteral("&Unten"));
    chkTabLines = kasten(teile, "chkTabLines", QStringLiteral("T&ab Linien"));
    auto *stile = new QGroupBox(QStringLiteral("Stile:"), this);
    stile->setLayout(new QVBoxLayout);
    chkConnectedFrames = kasten(stile, "chkConnectedFrames", QStringLiteral("&Verbundene Rahmen"));
    chkDoubleLines = kasten(stile, "chkDoubleLines", QStringLiteral("&Doppelte Linien"));
    static_cast<QVBoxLayout *>(stile->layout())->addStretch();

    // The list holds the entries from von to 12. Index -1 leaves no entry chosen, so the edit text
    // shows the current value even when it is not in the list. A value of -1 from tx leaves the
    // box empty.
    auto punkte = [this](const char *name, int von, int twips) {
        auto *b = new QComboBox(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setEditable(true);
        b->addItems(punktEintraege(von, 12));
        b->setCurrentIndex(-1);
        b->setEditText(twips == -1 ? QString() : punktText(twips));
        return b;
    };
    const Rahmenwahl w = rahmenwahl(tx.FrameStyle());
    chkLeft->setChecked(w.links);
    chkRight->setChecked(w.rechts);
    chkTop->setChecked(w.oben);
    chkBottom->setChecked(w.unten);
    chkTabLines->setChecked(w.tab);
    chkConnectedFrames->setChecked(w.verbunden);
    chkDoubleLines->setChecked(w.doppelt);
    // The width list starts at 1 and the distance list at 0, the same lower bounds ok uses.
    cboLineWidth = punkte("cboLineWidth", 1, tx.FrameLineWidth());
    cboTextDistance = punkte("cboTextDistance", 0, tx.FrameDistance());

    auto *form = new QFormLayout;
    auto *breite = new QLabel(QStringLiteral("&Linienbreite:"), this);
    breite->setBuddy(cboLineWidth);
    auto *abstand = new QLabel(QStringLiteral("Abstand zum &Text:"), this);
    abstand->setBuddy(cboTextDistance);
    form->addRow(breite, cboLineWidth);
    form->addRow(abstand, cboTextDistance);

    auto *knoepfe = okAbbrechen(this, &frmFramesDlg::ok, QStringLiteral("&Abbrechen"), QStringLiteral("&OK"));
    auto *oben = new QHBoxLayout;
    oben->addWidget(teile);
    oben->addWidget(stile);
    auto *l = new QVBoxLayout(this);
    // SetFixedSize fixes the dialog at its layout's size.
    l->setSizeConstraint(QLayout::SetFixedSize);   // a fixed dialog: no resize frame
    l->addLayout(oben);
    l->addLayout(form);
    l->addWidget(knoepfe);
}

void frmFramesDlg::ok()
{
    Rahmenwahl w;
    w.links = chkLeft->isChecked();
    w.rechts = chkRight->isChecked();
    w.oben = chkTop->isChecked();
    w.unten = chkBottom->isChecked();
    w.tab = chkTabLines->isChecked();
    w.verbunden = chkConnectedFrames->isChecked();
    w.doppelt = chkDoubleLines->isChecked();
    // All seven flags are written back, so an unchecked part is removed from the frame.
    tx.setFrameStyle(rahmenstil(w));
    // -1: an empty box, or one without a number, changes nothing
    tx.setFrameLineWidth(punkteAusText(cboLineWidth->currentText(), 1, 12));
    // The same rule as the width, with whole points from 0 to 12.
    tx.setFrameDistance(punkteAusText(cboTextDistance->currentText(), 0, 12));
    accept();
}

void ShowFramesDialog(DocControl &tx, QWidget *parent)
{
    // The dialog lives on the stack, and exec blocks until it closes. Only ok writes to tx, so
    // cancelling changes nothing.
    frmFramesDlg d(tx, parent);
    d.exec();
}

} // namespace wp
