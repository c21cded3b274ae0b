#pragma once
#include <QColor>
#include <QIcon>
#include <QString>
#include <optional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace mail {

// Draws the progress bar into the label (a picture box): see Fortschritt_Bild.
void ShowProgress(QLabel *bild, int wert, int min, int max, bool prozentZeigen);

// One row for AddListItem; every part is optional.
struct Listenzeile {
    std::optional<int> index;          // where the row goes; at the end when not given
    std::optional<QString> key;        // kept as Qt::UserRole of column 0
    std::optional<QIcon> icon;
    std::optional<QIcon> smallIcon;    // the one shown in the list
    std::optional<QString> text;
    std::optional<QString> subItems;   // the other columns, separated by tabs
    std::optional<QColor> farbe;
    std::optional<bool> fett;
};

// Adds the row: sub-item j (1 .. columns - 1) gets part j of the tab-separated text, the empty
// text where there are fewer parts; colour and bold go to every column.
QTreeWidgetItem *AddListItem(QTreeWidget *liste, const Listenzeile &zeile);

} // namespace mail
