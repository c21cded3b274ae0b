/*
 * Builds the dialog that sets the list kind of the selected paragraphs (none, bullets, numbering),
 * the numbering style, the level and the two indents. The constructor reads the values of the
 * current list kind from the control. pruefen enables fields and OK to match the chosen kind and
 * the validity of both indents. ok() writes everything back inside one QTextCursor edit block and
 * accepts.
 */
#include "wordproc/frmListenAttribute.h"

#include "platform/doccontrol/DocControl.h"
#include "wordproc/Dialogknoepfe.h"
#include "wordproc/Masse.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextCursor>
#include <QVBoxLayout>

namespace wp {

frmListenAttribute::frmListenAttribute(DocControl &tx, QWidget *parent) : QDialog(parent), tx(tx)
{
    setObjectName(QStringLiteral("frmListenAttribute"));
    setWindowTitle(QStringLiteral("Aufzählung und Nummerierung"));
    const int typ = tx.ListType();
    // Any type other than 2 reads the numbering values (4), including "none", so the boxes show
    // the numbering settings when no list is set.
    const int werteTyp = typ == 2 ? 2 : 4;
    cboArt = new QComboBox(this);
    cboArt->addItems({QStringLiteral("Keine"), QStringLiteral("Aufzählung"), QStringLiteral("Nummerierung")});
    // Control type 2 selects "Aufzählung", 4 selects "Nummerierung", and every other value selects
    // "Keine"; ok() maps back the same way.
    cboArt->setCurrentIndex(typ == 2 ? 1 : typ == 4 ? 2 : 0);
    cboNummerierung = new QComboBox(this);
    cboNummerierung->addItems({QStringLiteral("1, 2, 3"), QStringLiteral("A, B, C"), QStringLiteral("a, b, c"),
                               QStringLiteral("I, II, III, IV"), QStringLiteral("i, ii, iii, iv")});
    // Kinds 3..7 map to entries 0..4; values outside are clamped first. Example: kind 5 selects
    // "a, b, c", kind 9 selects "i, ii, iii, iv".
    cboNummerierung->setCurrentIndex(qBound(3, tx.NumberingKind(), 7) - 3);
    spnEbene = new QSpinBox(this);
    spnEbene->setRange(1, 9);
    // Each attribute number pair (level, text indent, mark indent) differs between bullets and
    // numbering; ok() uses the same pairs. QSpinBox clamps the value to 1..9.
    spnEbene->setValue(tx.ListAttribute(werteTyp, werteTyp == 2 ? 2 : 3));
    txtEinzugText = new QLineEdit(Twips2DlgString(tx.ListAttribute(werteTyp, werteTyp == 2 ? 3 : 4)), this);
    txtEinzugZeichen = new QLineEdit(Twips2DlgString(tx.ListAttribute(werteTyp, werteTyp == 2 ? 5 : 9)), this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Art:"), cboArt);
    form->addRow(QStringLiteral("&Nummerierung:"), cboNummerierung);
    form->addRow(QStringLiteral("&Ebene:"), spnEbene);
    form->addRow(QStringLiteral("Einzug des &Textes (cm):"), txtEinzugText);
    form->addRow(QStringLiteral("Einzug des &Zeichens (cm):"), txtEinzugZeichen);
    auto *knoepfe = okAbbrechen(this, &frmListenAttribute::ok);
    auto *l = new QVBoxLayout(this);
    l->setSizeConstraint(QLayout::SetFixedSize);   // a fixed dialog: no resize frame
    l->addLayout(form);
    l->addWidget(knoepfe);
    // Changing the kind must re-run pruefen, because the kind decides which fields are enabled and
    // whether the indents are checked at all.
    connect(cboArt, &QComboBox::currentIndexChanged, this, &frmListenAttribute::pruefen);
    connect(txtEinzugText, &QLineEdit::textChanged, this, &frmListenAttribute::pruefen);
    connect(txtEinzugZeichen, &QLineEdit::textChanged, this, &frmListenAttribute::pruefen);
    pruefen();
}

void frmListenAttribute::pruefen()
{
    // With "Keine", the indent boxes are not validated, so OK stays enabled whatever they contain.
    const bool liste = cboArt->currentIndex() != 0;
    cboNummerierung->setEnabled(cboArt->currentIndex() == 2);
    for (QWidget *w : {static_cast<QWidget *>(spnEbene), static_cast<QWidget *>(txtEinzugText),
                       static_cast<QWidget *>(txtEinzugZeichen)})
        w->setEnabled(liste);
    bool alle = true;
    if (liste)
        for (QLineEdit *e : {txtEinzugText, txtEinzugZeichen}) {
            bool ok = false;
            const long t = DlgString2Twips(e->text(), &ok);
            // Each indent must convert and lie in 0..31680 twips inclusive; a single failure
            // disables OK.
            alle = alle && ok && t >= 0 && t <= 31680;
        }
    btnOK->setEnabled(alle);
}

void frmListenAttribute::ok()
{
    // Re-validates before writing, because ok() is public and may run without the button having
    // been clicked.
    pruefen();
    if (!btnOK->isEnabled())
        return;
    const int typ = cboArt->currentIndex() == 1 ? 2 : cboArt->currentIndex() == 2 ? 4 : 0;
    // one step to undo
    QTextCursor schritt(tx.document());
    schritt.beginEditBlock();
    // Index + 3 is the inverse of the mapping in the constructor, so "1, 2, 3" is written as kind
    // 3.
    if (typ == 4)
        tx.setNumberingKind(cboNummerierung->currentIndex() + 3);
    tx.setListType(typ);
    // For "Keine", only the list type is cleared; the stored attributes are left untouched.
    if (typ != 0) {
        tx.setListAttribute(typ, typ == 2 ? 2 : 3, spnEbene->value());
        // No ok flag is needed here: pruefen has just confirmed that both texts convert within
        // range.
        tx.setListAttribute(typ, typ == 2 ? 3 : 4, int(DlgString2Twips(txtEinzugText->text())));
        tx.setListAttribute(typ, typ == 2 ? 5 : 9, int(DlgString2Twips(txtEinzugZeichen->text())));
    }
    // Closing the block makes all the calls above one undo step; accept() comes after it, so the
    // block is never left open.
    schritt.endEditBlock();
    accept();
}

} // namespace wp
