#pragma once
#include <QDialog>

namespace wp { class DocControl; }
class QComboBox;
class QPushButton;

namespace wp {

// "Tabelle einfügen": rows and columns of a new table at the input position of tx.
class frmTableDlg : public QDialog
{
    Q_OBJECT
public:
    explicit frmTableDlg(DocControl &tx, QWidget *parent = nullptr);

    DocControl &tx;
    QComboBox *cboRows = nullptr;
    QComboBox *cboColumns = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // "Ok": the table goes in (sizes beyond 1..1000 rows and 1..63 columns are refused) and the
    // dialog closes.
    void ok();
};

// The dialog shown modal over the window.
void ShowTableDialog(DocControl &tx, QWidget *parent);

} // namespace wp
