#pragma once
#include <QDialog>

namespace wp { class DocControl; }
class QCheckBox;
class QComboBox;
class QPushButton;

namespace wp {

// "  Absatzrahmen": the lines of the selected paragraphs of tx: which parts, joined frames, double
// lines, the line width and the distance to the text in points of the user's locale.
class frmFramesDlg : public QDialog
{
    Q_OBJECT
public:
    explicit frmFramesDlg(DocControl &tx, QWidget *parent = nullptr);

    DocControl &tx;
    QCheckBox *chkLeft = nullptr, *chkRight = nullptr, *chkTop = nullptr, *chkBottom = nullptr,
              *chkTabLines = nullptr;
    QCheckBox *chkConnectedFrames = nullptr, *chkDoubleLines = nullptr;
    QComboBox *cboLineWidth = nullptr, *cboTextDistance = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

    // "&OK": the style from the boxes; a width of 1 to 12 and a distance of 0 to 12 whole points
    // from their boxes (an empty box or one without a number leaves its value); the dialog closes.
    void ok();
};

// The dialog shown modal over the window, on tx.
void ShowFramesDialog(DocControl &tx, QWidget *parent);

} // namespace wp
