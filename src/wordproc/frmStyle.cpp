/*
 * Paragraph style dialog: it lists DocControl's style names, preselects the current paragraph's
 * style and, on Ok or a double-click, applies the chosen name through setStyle.
 */
#include "wordproc/frmStyle.h"

#include "platform/doccontrol/DocControl.h"
#include "wordproc/Dialogknoepfe.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace wp {

frmStyle::frmStyle(DocControl &tx, QWidget *parent) : QDialog(parent), tx(tx)
{
    setObjectName(QStringLiteral("frmStyle"));
    setWindowTitle(QStringLiteral("Formatvorlage"));
    lstStyles = new QListWidget(this);
    lstStyles->addItems(DocControl::Styles());
    // room above the capitals for the dots of "Ü"
    for (int i = 0; i < lstStyles->count(); ++i)
        lstStyles->item(i)->setSizeHint(QSize(0, lstStyles->fontMetrics().height() + 8));
    const QList<QListWidgetItem *> jetzt = lstStyles->findItems(tx.Style(), Qt::MatchExactly);
    // Without an exact match the first style is preselected; with an empty list item(0) is null
    // and no item is current.
    lstStyles->setCurrentItem(jetzt.isEmpty() ? lstStyles->item(0) : jetzt.first());
    auto *lbl = new QLabel(QStringLiteral("&Formatvorlage des Absatzes:"), this);
    lbl->setBuddy(lstStyles);
    auto *knoepfe = okAbbrechen(this, &frmStyle::ok);
    connect(lstStyles, &QListWidget::itemDoubleClicked, this, &frmStyle::ok);
    auto *l = new QVBoxLayout(this);
    l->setSizeConstraint(QLayout::SetFixedSize);   // a fixed dialog: no resize frame
    l->addWidget(lbl);
    l->addWidget(lstStyles);
    l->addWidget(knoepfe);
}

void frmStyle::ok()
{
    // With no current item nothing is applied, but the dialog still closes as accepted.
    if (QListWidgetItem *i = lstStyles->currentItem())
        tx.setStyle(i->text());
    accept();
}

} // namespace wp
