#pragma once
#include <QDialog>

namespace wp { class DocControl; }
class QComboBox;
class QPushButton;

namespace wp {

// "Tabelle": border width, cell padding and spacing of the table at the input position, in points.
class frmTabelleEinstellungen : public QDialog
{
    Q_OBJECT
public:
    explicit frmTabelleEinstellungen(DocControl &tx, QWidget *parent = nullptr);

    DocControl &tx;
    QComboBox *cboRahmen = nullptr, *cboInnenabstand = nullptr, *cboZellabstand = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

    void ok();
};

} // namespace wp
