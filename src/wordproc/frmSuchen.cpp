/*
 * Find and replace window shared by both commands: EditFindReplace reuses the frame's existing
 * instance and switches its kind, or creates a new one that deletes itself on close. Each button
 * asks steuerung for the frame's active document at the time of the click, so the window follows
 * document switches and does nothing while no document is open. Searching goes through
 * DocControl::Find and ReplaceAll; a single replace edits the current selection itself before
 * searching on.
 */
#include "wordproc/frmSuchen.h"

#include "platform/doccontrol/DocControl.h"
#include "platform/ui/Dialoge.h"
#include "wordproc/frmMDIChild.h"
#include "wordproc/frmMDIParent.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

using ui::MsgBox;
using ui::vbInformation;

namespace wp {

frmSuchen::frmSuchen(frmMDIParent &frame, Art art) : QDialog(&frame), m_frame(frame), m_art(art)
{
    setObjectName(QStringLiteral("frmSuchen"));
    // Not modal, so the user can go on working in the document between searches; closing deletes
    // the window.
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);

    txtSuchen = new QLineEdit(this);
    txtErsetzen = new QLineEdit(this);
    auto *lblSuchen = new QLabel(QStringLiteral("Suchen &nach:"), this);
    lblSuchen->setBuddy(txtSuchen);
    m_lblErsetzen = new QLabel(QStringLiteral("Ersetzen &durch:"), this);
    m_lblErsetzen->setBuddy(txtErsetzen);
    chkGanzesWort = new QCheckBox(QStringLiteral("Nur ganzes &Wort suchen"), this);
    chkGrossKlein = new QCheckBox(QStringLiteral("&Groß-/Kleinschreibung beachten"), this);
    auto *richtung = new QGroupBox(QStringLiteral("Richtung"), this);
    optAufwaerts = new QRadioButton(QStringLiteral("&Aufwärts"), richtung);
    optAbwaerts = new QRadioButton(QStringLiteral("A&bwärts"), richtung);
    optAbwaerts->setChecked(true);
    auto *r = new QHBoxLayout(richtung);
    r->addWidget(optAufwaerts);
    r->addWidget(optAbwaerts);

    btnWeitersuchen = new QPushButton(QStringLiteral("&Weitersuchen"), this);
    // Enter in the boxes runs Weitersuchen.
    btnWeitersuchen->setDefault(true);
    btnErsetzen = new QPushButton(QStringLiteral("&Ersetzen"), this);
    btnAlleErsetzen = new QPushButton(QStringLiteral("A&lle ersetzen"), this);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(btnWeitersuchen, &QPushButton::clicked, this, &frmSuchen::weitersuchen);
    connect(btnErsetzen, &QPushButton::clicked, this, &frmSuchen::ersetzen);
    connect(btnAlleErsetzen, &QPushButton::clicked, this, &frmSuchen::alleErsetzen);
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::close);
    connect(txtSuchen, &QLineEdit::textChanged, this, &frmSuchen::knoepfePruefen);

    auto *felder = new QGridLayout;
    felder->addWidget(lblSuchen, 0, 0);
    felder->addWidget(txtSuchen, 0, 1);
    felder->addWidget(m_lblErsetzen, 1, 0);
    felder->addWidget(txtErsetzen, 1, 1);
    felder->addWidget(chkGanzesWort, 2, 0, 1, 2);
    felder->addWidget(chkGrossKlein, 3, 0, 1, 2);
    felder->addWidget(richtung, 4, 0, 1, 2);
    auto *knoepfe = new QVBoxLayout;
    for (QPushButton *b : {btnWeitersuchen, btnErsetzen, btnAlleErsetzen, btnAbbrechen})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    auto *l = new QHBoxLayout(this);
    l->setSizeConstraint(QLayout::SetFixedSize);   // a fixed dialog: no resize frame
    l->addLayout(felder, 1);
    l->addLayout(knoepfe);
    txtSuchen->setMinimumWidth(220);
    setArt(art);
    // Starts with the three search buttons off, because the search box is still empty.
    knoepfePruefen();
}

void frmSuchen::setArt(Art art)
{
    m_art = art;
    const bool ersetzen = art == Ersetzen;
    setWindowTitle(ersetzen ? QStringLiteral("Ersetzen") : QStringLiteral("Suchen"));
    for (QWidget *w : {static_cast<QWidget *>(m_lblErsetzen), static_cast<QWidget *>(txtErsetzen),
                       static_cast<QWidget *>(btnErsetzen), static_cast<QWidget *>(btnAlleErsetzen)})
        w->setVisible(ersetzen);
    // With the layout's fixed size constraint, this fits the window to the widgets that stay
    // visible.
    adjustSize();
}

DocControl *frmSuchen::steuerung() const
{
    frmMDIChild *w = m_frame.ActiveForm();
    // Null when the frame has no active document; every action then returns at once without a
    // message.
    return w ? w->TXTextControl1 : nullptr;
}

void frmSuchen::knoepfePruefen()
{
    const bool text = !txtSuchen->text().isEmpty();
    for (QPushButton *b : {btnWeitersuchen, btnErsetzen, btnAlleErsetzen})
        b->setEnabled(text);
}

void frmSuchen::nichtGefunden()
{
    MsgBox(QStringLiteral("Der Suchbegriff \"") + txtSuchen->text() + QStringLiteral("\" wurde nicht gefunden."),
           vbInformation, windowTitle(), this);
}

bool frmSuchen::weitersuchen()
{
    DocControl *tx = steuerung();
    if (!tx || txtSuchen->text().isEmpty())
        return false;
    // The last argument searches upward when Aufwärts is checked; Abwärts is checked by default.
    if (tx->Find(txtSuchen->text(), chkGanzesWort->isChecked(), chkGrossKlein->isChecked(), optAufwaerts->isChecked()))
        return true;
    nichtGefunden();
    return false;
}

bool frmSuchen::ersetzen()
{
    DocControl *tx = steuerung();
    if (!tx || txtSuchen->text().isEmpty())
        return false;
    // the found text (still selected) is replaced, then the next one is looked for
    QTextCursor c = tx->textCursor();
    const Qt::CaseSensitivity cs = chkGrossKlein->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Only a selection equal to the search text under the current case setting is replaced; the
    // whole-word box is not checked here. On the first click nothing is selected, so the call only
    // finds the first occurrence. Example: search "Haus" with the case box off, and a selected
    // "haus" is replaced.
    if (c.hasSelection() && c.selectedText().compare(txtSuchen->text(), cs) == 0) {
        QTextCursor erstes(tx->document());
        // charFormat gives the format of the character before the cursor, so position start + 1
        // yields the first selected character's format, which the replacement text takes over.
        erstes.setPosition(c.selectionStart() + 1);
        c.insertText(txtErsetzen->text(), erstes.charFormat());
        // The edited cursor, now after the inserted text, is written back before the next search.
        tx->setTextCursor(c);
    }
    return weitersuchen();
}

int frmSuchen::alleErsetzen()
{
    DocControl *tx = steuerung();
    if (!tx || txtSuchen->text().isEmpty())
        return 0;
    const int n = tx->ReplaceAll(txtSuchen->text(), txtErsetzen->text(), chkGanzesWort->isChecked(),
                                 chkGrossKlein->isChecked());
    // A count of 0 shows the not-found message; any other count gets singular or plural wording.
    if (n == 0)
        nichtGefunden();
    else
        MsgBox(n == 1 ? QStringLiteral("Es wurde 1 Stelle ersetzt.")
                      : QStringLiteral("Es wurden %1 Stellen ersetzt.").arg(n),
               vbInformation, windowTitle(), this);
    return n;
}

frmSuchen *EditFindReplace(frmMDIParent &frame, int kind)
{
    // Any kind other than 2 opens the find window.
    const frmSuchen::Art art = kind == 2 ? frmSuchen::Ersetzen : frmSuchen::Suchen;
    // Only a direct child of the frame counts, and an empty name matches any frmSuchen.
    frmSuchen *d = frame.findChild<frmSuchen *>(QString(), Qt::FindDirectChildrenOnly);
    if (!d)
        d = new frmSuchen(frame, art);
    else
        d->setArt(art);
    // the selected word is the first guess
    if (frmMDIChild *w = frame.ActiveForm()) {
        const QString gewaehlt = w->TXTextControl1->textCursor().selectedText();
        // selectedText marks paragraph breaks with U+2029, so a selection across paragraphs is not
        // taken as the search text; an empty selection keeps the previous text.
        if (!gewaehlt.isEmpty() && !gewaehlt.contains(QChar::ParagraphSeparator))
            d->txtSuchen->setText(gewaehlt);
    }
    d->show();
    d->raise();
    d->activateWindow();
    d->txtSuchen->setFocus();
    // With the whole search text selected, typing replaces the guess at once.
    d->txtSuchen->selectAll();
    return d;
}

} // namespace wp
