#pragma once
#include <QDialog>
#include <QTimer>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QLabel;

namespace mail {

// The hang-up dialog: the active dial-up connections, the chosen one ended on "JA!".
class frmTrennen : public QDialog
{
    Q_OBJECT
public:
    explicit frmTrennen(QWidget *eltern = nullptr);

    QListWidget *List1 = nullptr;        // item data (Qt::UserRole): the connection's handle
    QPlainTextEdit *Text1 = nullptr;
    QLabel *lblFehler = nullptr;         // a failed hang-up is told here
    QPushButton *cmdAuflegen = nullptr;
    QPushButton *Command1 = nullptr;
    QTimer Timer1;

    // False when there was no active connection (the dialog then closes at once).
    bool Laden();
    void cmdAuflegen_Click();
};

} // namespace mail
