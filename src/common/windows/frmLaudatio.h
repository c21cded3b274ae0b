#pragma once
// The credits window "Laudatio" with the thank-you text.
//
//   frmLaudatio::zeigen(this);   // modeless
#include <QDialog>
#include <QPointer>

class QPushButton;
class QTextEdit;

namespace gemeinsam {

class frmLaudatio : public QDialog
{
    Q_OBJECT
public:
    explicit frmLaudatio(QWidget *eltern = nullptr);
    static frmLaudatio *zeigen(QWidget *eltern);
    static QString Dankestext();

    QTextEdit *Text1 = nullptr;
    QPushButton *cmdOK = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    static QPointer<frmLaudatio> s_offen;
};

} // namespace gemeinsam
