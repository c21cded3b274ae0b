#pragma once
#include <QDialog>

namespace wp { class DocControl; }
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace wp {

// "Seite einrichten": paper size, margins and the style-sheet options of the HTML save, in the
// user's locale and centimetres. "Ok" is on only while the six values make a page.
class frmPageDlg : public QDialog
{
    Q_OBJECT
public:
    explicit frmPageDlg(DocControl &tx, QWidget *parent = nullptr);

    DocControl &tx;
    QComboBox *cboPaperSize = nullptr;
    QLineEdit *txtPaperWidth = nullptr, *txtPaperHeight = nullptr;
    QLineEdit *txtLeftMargin = nullptr, *txtTopMargin = nullptr, *txtRightMargin = nullptr,
              *txtBottomMargin = nullptr;
    QLabel *lblMeasurement[6] = {};
    QRadioButton *optStylesheetOptions[4] = {};
    QLineEdit *txtStylesheetFile = nullptr;
    QLabel *lblStylesheetFile = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

    // Selects the paper entry the two paper boxes match ("Benutzer definiert" for none).
    void SelectPaperSizeEntry();
    bool IsPageInputValid() const;
    // "Ok": the six page values and the style options go to tx (all or none), the dialog closes.
    void ok();

private:
    void eintragGewaehlt(int index);
    void pruefen();
    void stilGewaehlt();

    QButtonGroup *m_stile = nullptr;
};

// The dialog shown modal over the window; true when it was confirmed.
bool ShowPageSetup(DocControl &tx, QWidget *parent);

} // namespace wp
