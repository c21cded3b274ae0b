/*
 * Keeps at most one modeless search dialog alive. zeigen creates it over the owner and centres it
 * only the first time, then raises and activates it on every call. The constructor wires the
 * button and Return in the line edit to the same handler and fills the edit with the open reading
 * target's selection. The handler passes the text to Suchen_weiter, shows a notice and beeps when
 * nothing is found, and closes the window on an empty text.
 */
#include "reading/clipboard/frmSuchen.h"

#include "common/CenterForm.h"
#include "platform/richtext/TextField.h"
#include "reading/clipboard/Zwischenablage_Befehle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using gemeinsam::CenterForm;

namespace lesen {

namespace {
// WA_DeleteOnClose deletes the dialog when it closes, which turns this guarded pointer null, so
// the next zeigen builds a fresh dialog.
QPointer<frmSuchen> g_offen;
}

frmSuchen *frmSuchen::offen() { return g_offen.data(); }

frmSuchen *frmSuchen::zeigen(QWidget *owner)
{
    if (!g_offen) {
        g_offen = new frmSuchen(owner);
        // Centred only on creation; later calls leave it where the user moved it.
        CenterForm(g_offen, owner);
    }
    g_offen->show();
    g_offen->raise();
    g_offen->activateWindow();
    return g_offen;
}

frmSuchen::frmSuchen(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Text suchen: "));
    txtSuchtext = new QLineEdit(this);
    txtSuchtext->setObjectName(QStringLiteral("txtSuchtext"));
    cmdFindNext = new QPushButton(QStringLiteral("&Suche starten "), this);
    cmdFindNext->setObjectName(QStringLiteral("cmdFindNext"));
    // Not auto-default, so Return in the line edit searches once, through returnPressed, without
    // also pressing the button as the dialog's default.
    cmdFindNext->setAutoDefault(false);
    lblHinweis = new QLabel(this);
    auto *zeile = new QHBoxLayout;
    zeile->addWidget(txtSuchtext, 1);
    zeile->addWidget(cmdFindNext);
    auto *l = new QVBoxLayout(this);
    l->addLayout(zeile);
    l->addWidget(lblHinweis);
    connect(cmdFindNext, &QPushButton::clicked, this, &frmSuchen::cmdFindNext_Click);
    connect(txtSuchtext, &QLineEdit::returnPressed, this, &frmSuchen::cmdFindNext_Click);

    // The selection of the open reading window is the first search text.
    if (ZwischenablageZiel *z = offenesZiel()) {
        QString s = z->txtAnzeige().SelText();
        // The single-line edit gets spaces for line breaks, e.g. "a\r\nb" becomes "a b".
        s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        txtSuchtext->setText(s);
    }
    resize(360, sizeHint().height());
    // The width is fixed at 360 and the height comes from the layout's hint; the size is then
    // frozen.
    setFixedSize(size());
}

frmSuchen::~frmSuchen() = default;

void frmSuchen::cmdFindNext_Click()
{
    const QString suche = txtSuchtext->text();
    if (suche.isEmpty()) {
        close();
        return;
    }
    // After the first search the caption says that the next click continues from the last hit.
    cmdFindNext->setText(QStringLiteral("&Suche weiter"));
    const bool gefunden = Suchen_weiter(suche);
    lblHinweis->setText(gefunden ? QString() : Nicht_gefunden);
    if (!gefunden)
        QApplication::beep();
}

} // namespace lesen
