/*
 * Draws progress bars into labels and adds rows to a tree list, filling only the parts of a
 * Listenzeile that are set.
 */
#include "mail/Fortschritt.h"

#include "mail/MailFunktionen.h"

#include <QLabel>
#include <QPixmap>
#include <QTreeWidget>

namespace mail {

void ShowProgress(QLabel *bild, int wert, int min, int max, bool prozentZeigen)
{
    if (!bild)
        return;
    // The picture is made at the label's current size and font, so a later resize shows the old
    // picture until the next call.
    bild->setPixmap(QPixmap::fromImage(Fortschritt_Bild(bild->size(), bild->font(), wert, min, max, prozentZeigen)));
}

QTreeWidgetItem *AddListItem(QTreeWidget *liste, const Listenzeile &zeile)
{
    if (!liste)
        return nullptr;
    const int spalten = liste->columnCount();
    auto *item = new QTreeWidgetItem;
    const int anzahl = liste->topLevelItemCount();
    // The index is clamped to the list: 10 in a list of 3 rows puts the row at position 3, the
    // end.
    const int index = zeile.index ? qBound(0, *zeile.index, anzahl) : anzahl;
    liste->insertTopLevelItem(index, item);
    if (zeile.key)
        item->setData(0, Qt::UserRole, *zeile.key);
    // The large icon is only stored as data (UserRole + 1) and is not shown.
    if (zeile.icon)
        item->setData(0, Qt::UserRole + 1, QVariant::fromValue(*zeile.icon));
    if (zeile.smallIcon)
        item->setIcon(0, *zeile.smallIcon);
    if (zeile.text)
        item->setText(0, *zeile.text);
    if (zeile.subItems) {
        const QStringList teile = zeile.subItems->split(QLatin1Char('\t'));
        for (int j = 1; j < spalten; ++j)
            item->setText(j, teile.value(j - 1));
    }
    for (int j = 0; j < spalten; ++j) {
        if (zeile.farbe)
            item->setForeground(j, *zeile.farbe);
        if (zeile.fett && *zeile.fett) {
            QFont f = liste->font();
            f.setBold(true);
            item->setFont(j, f);
        }
    }
    liste->viewport()->update();
    return item;
}

} // namespace mail
