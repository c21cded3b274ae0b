#pragma once
#include <QDialog>

namespace wp { class DocControl; }
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace wp {

// "  Grafik Optionen": the selected picture of tx: where it is stored, the format it is saved in,
// and its distances to the text in centimetres (only for a picture beside the text).
class frmImageDlg : public QDialog
{
    Q_OBJECT
public:
    explicit frmImageDlg(DocControl &tx, QWidget *parent = nullptr);

    DocControl &tx;
    QGroupBox *fraOptionen = nullptr, *fraBildraender = nullptr;
    QRadioButton *optEmbed = nullptr, *optSaveToFile = nullptr;
    QComboBox *cboFileFormats = nullptr;
    QLineEdit *txtLeftBorder = nullptr, *txtTopBorder = nullptr, *txtRightBorder = nullptr,
              *txtBottomBorder = nullptr;
    QList<QLabel *> lblBorders, lblUnits;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

    // "Ok": the distances (a box without a number keeps its distance; they stay within 0 and
    // 32767 twips), the storage when it can be chosen, the export format; the dialog closes.
    void ok();

private:
    QList<QLineEdit *> raender() const;
};

// Whether the storage of tx's selected picture can be chosen.
bool CanSetImageSaveMode(const DocControl &tx);

// The dialog shown modal over the window, on tx.
void ShowImageDialog(DocControl &tx, QWidget *parent);

} // namespace wp
