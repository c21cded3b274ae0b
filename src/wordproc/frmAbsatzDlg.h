#pragma once
#include <QDialog>

namespace wp { class DocControl; }
class QComboBox;
class QLineEdit;
class QPushButton;

namespace wp {

// "Absatz": alignment, indents and spacing of the selected paragraphs, in centimetres of the
// user's locale. "Ok" is on only while every box holds a number.
class frmAbsatzDlg : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbsatzDlg(DocControl &tx, QWidget *parent = nullptr);

    DocControl &tx;
    QComboBox *cboAusrichtung = nullptr;   // "Links", "Zentriert", "Rechts", "Blocksatz"
    QLineEdit *txtEinzugLinks = nullptr, *txtEinzugRechts = nullptr, *txtErsteZeile = nullptr;
    QLineEdit *txtAbstandVor = nullptr, *txtAbstandNach = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

    void ok();

private:
    void pruefen();
    QList<QLineEdit *> felder() const;
};

} // namespace wp
