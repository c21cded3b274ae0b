#pragma once
#include <QDialog>

namespace wp { class DocControl; }
class QListWidget;
class QPushButton;

namespace wp {

// "Formatvorlage": one of the document's paragraph styles for the selected paragraphs.
class frmStyle : public QDialog
{
    Q_OBJECT
public:
    explicit frmStyle(DocControl &tx, QWidget *parent = nullptr);

    DocControl &tx;
    QListWidget *lstStyles = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

    void ok();
};

} // namespace wp
