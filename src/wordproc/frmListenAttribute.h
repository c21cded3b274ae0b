#pragma once
#include <QDialog>

namespace wp { class DocControl; }
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace wp {

// "Attribute": kind of list, numbering, level and the two indents (text and mark, in
// centimetres of the user's locale) of the selected paragraphs. "Ok" is on only while both
// indents are numbers.
class frmListenAttribute : public QDialog
{
    Q_OBJECT
public:
    explicit frmListenAttribute(DocControl &tx, QWidget *parent = nullptr);

    DocControl &tx;
    QComboBox *cboArt = nullptr;          // "Keine", "Aufzählung", "Nummerierung"
    QComboBox *cboNummerierung = nullptr; // "1, 2, 3" ... "i, ii, iii, iv"
    QSpinBox *spnEbene = nullptr;
    QLineEdit *txtEinzugText = nullptr, *txtEinzugZeichen = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

    void ok();

private:
    void pruefen();
};

} // namespace wp
