/*
 * Shows the active dial-up connections from netzwerk() in a list, with their device details in a
 * read-only text, and hangs up the selected connection on "JA!". Laden must run before the dialog
 * is shown; it returns false when there is nothing to list. After each hang-up attempt the
 * single-shot Timer1 accepts the dialog, after 1.5 s normally or after 5 s when a failure is shown
 * in lblFehler. "NEIN!" rejects the dialog.
 */
#include "mail/frmTrennen.h"

#include "common/CenterForm.h"
#include "mail/Netzwerk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using gemeinsam::CenterForm;

namespace mail {

frmTrennen::frmTrennen(QWidget *eltern)
    : QDialog(eltern, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(QStringLiteral(" Wollen Sie Onlinekosten sparen?"));
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog { background: black; } QLabel { color: white; }"
                                 "QListWidget, QPlainTextEdit { background: black; color: #FFFFC0; font-weight: bold; }"));
    auto *l = new QVBoxLayout(this);
    l->setSizeConstraint(QLayout::SetFixedSize);   // a fixed dialog: no resize frame
    l->addWidget(new QLabel(QStringLiteral("Aktive Verbindung")));
    List1 = new QListWidget;
    List1->setToolTip(QStringLiteral("Verbindung auswählen"));
    l->addWidget(List1);
    l->addWidget(new QLabel(QStringLiteral("Aktives Gerät ")));
    Text1 = new QPlainTextEdit;
    Text1->setReadOnly(true);
    l->addWidget(Text1);
    lblFehler = new QLabel;
    lblFehler->setStyleSheet(QStringLiteral("color: #FF8080; font-weight: bold;"));
    lblFehler->setWordWrap(true);
    lblFehler->hide();
    l->addWidget(lblFehler);
    auto *k = new QHBoxLayout;
    cmdAuflegen = new QPushButton(QStringLiteral("JA! Verbindung jetzt trennen!"));
    cmdAuflegen->setToolTip(QStringLiteral("Trennt die in der Liste gewählte Onlineverbindung"));
    Command1 = new QPushButton(QStringLiteral("NEIN!  Ich möchte Online bleiben!"));
    Command1->setToolTip(QStringLiteral("Online Verbindung erhalten"));
    k->addWidget(cmdAuflegen);
    k->addWidget(Command1);
    l->addLayout(k);
    Timer1.setInterval(1500);
    // One timeout accepts the dialog; only cmdAuflegen_Click starts the timer.
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &QDialog::accept);
    connect(cmdAuflegen, &QPushButton::clicked, this, &frmTrennen::cmdAuflegen_Click);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    // centred at the size the layout gives it, not at the size before the layout ran
    adjustSize();
    CenterForm(this);
}

bool frmTrennen::Laden()
{
    Text1->clear();
    List1->clear();
    const QList<Verbindung> aktiv = netzwerk().aktiveWaehlverbindungen();
    if (aktiv.isEmpty())
        return false;
    QString text;
    for (const Verbindung &v : aktiv) {
        auto *item = new QListWidgetItem(v.name, List1);
        // The handle is kept on the item, so the hang-up names the connection by its handle and
        // not by its visible name.
        item->setData(Qt::UserRole, v.handle);
        text += v.name + QStringLiteral("\r\n") + v.geraetename + QStringLiteral("\r\n") + v.geraetetyp +
                QStringLiteral("\r\n------------------\r\n");
    }
    Text1->setPlainText(text);
    // The first row is made current, so "JA!" has a target even without a click.
    List1->setCurrentRow(0);
    return true;
}

void frmTrennen::cmdAuflegen_Click()
{
    // Only an item that is both current and selected is hung up; with none, the timer still starts
    // and the dialog closes after 1.5 s.
    if (QListWidgetItem *item = List1->currentItem(); item && item->isSelected()) {
        QString grund;
        if (netzwerk().auflegen(item->data(Qt::UserRole).toString(), &grund)) {
            // Deleting the item takes the ended connection out of the list.
            delete item;
        } else {
            lblFehler->setText(QStringLiteral("Die Verbindung \"%1\" konnte nicht getrennt werden. %2")
                                   .arg(item->text(), grund));
            lblFehler->show();
            // the user reads it before the dialog goes
            Timer1.setInterval(5000);
        }
    }
    // Started after every click; a second click restarts the countdown.
    Timer1.start();
}

} // namespace mail
