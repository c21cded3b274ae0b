#pragma once
#include "platform/doccontrol/DocControl.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace wp {

// "Tabulatoren": the tab stops of the selected paragraphs. A position (centimetres of the
// user's locale) and an alignment are set or deleted in the list; "Ok" gives the list to the
// paragraphs.
class frmTabs : public QDialog
{
    Q_OBJECT
public:
    explicit frmTabs(DocControl &tx, QWidget *parent = nullptr);

    DocControl &tx;
    QListWidget *lstTabs = nullptr;
    QLineEdit *txtPosition = nullptr;
    QButtonGroup *grpAusrichtung = nullptr; // ids DocControl::tabLeft .. tabDecimal
    QPushButton *btnSetzen = nullptr, *btnLoeschen = nullptr, *btnAlleLoeschen = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

    QList<DocControl::TabStop> tabs() const { return m_tabs; }
    // False with a message when the position is no number or off the page.
    bool setzen();
    void loeschen();
    void alleLoeschen();
    void ok();

private:
    void zeigen();
    void gewaehlt(int zeile);

    QList<DocControl::TabStop> m_tabs;
};

// The alignment's name in the list ("Links", "Rechts", "Zentriert", "Dezimal").
QString tabArtName(int kind);

} // namespace wp
