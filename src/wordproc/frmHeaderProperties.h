#pragma once
#include <QDialog>

namespace wp { class DocControl; }
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace wp {

// An up-down control beside a number box: each step adds or takes one to the box's whole number
// (within 0..hoechstens).
class AufAb : public QWidget
{
    Q_OBJECT
public:
    AufAb(QLineEdit *box, int hoechstens, QWidget *parent = nullptr);
    void schritt(int richtung); // +1 up, -1 down
    QToolButton *auf = nullptr, *ab = nullptr;

private:
    QLineEdit *m_box;
    int m_hoechstens;
};

// " Einstellungen der Kopf und Fußleisten": the distances of header and footer from the page
// edge in millimetres (numbers in the user's locale) and whether the first page has its own.
// "OK" stays off while a box holds no number.
class frmHeaderProperties : public QDialog
{
    Q_OBJECT
public:
    explicit frmHeaderProperties(DocControl &tx, QWidget *parent = nullptr);

    DocControl &tx;
    QLineEdit *txtHeader = nullptr, *txtFooter = nullptr;
    AufAb *updownHeader = nullptr, *updownFooter = nullptr;
    QCheckBox *chkFirstPageDifferent = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

    // "OK": both distances and the parts (all four, or header and footer) go to tx; the dialog
    // closes. Nothing happens while a box holds no number.
    void ok();

private:
    void pruefen();
};

} // namespace wp
