/*
 * Insert-table dialog: two editable number lists for rows and columns. On Ok their texts are read
 * and passed to TableInsert when tabellenGroesseErlaubt accepts them.
 */
#include "wordproc/frmTableDlg.h"

#include "platform/doccontrol/DocControl.h"
#include "wordproc/Dialogknoepfe.h"
#include "wordproc/Masse.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace wp {
namespace {
QComboBox *zahlenBox(int bis, QWidget *eltern)
{
    auto *b = new QComboBox(eltern);
    b->setEditable(true);
    for (int i = 1; i <= bis; ++i)
        b->addItem(QString::number(i));
    // Index 1 is the item "2", so both lists start at two; the lists offer 1 to 100 rows and 1 to
    // 12 columns, but typed values are not limited to these.
    b->setCurrentIndex(1);
    return b;
}
} // namespace

frmTableDlg::frmTableDlg(DocControl &tx, QWidget *parent) : QDialog(parent), tx(tx)
{
    setObjectName(QStringLiteral("frmTableDlg"));
    setWindowTitle(QStringLiteral("Tabelle einfügen"));
    cboRows = zahlenBox(100, this);
    cboRows->setObjectName(QStringLiteral("cboRows"));
    cboColumns = zahlenBox(12, this);
    cboColumns->setObjectName(QStringLiteral("cboColumns"));
    auto *form = new QFormLayout;
    auto *zeilen = new QLabel(QStringLiteral("&Zeilen:"), this);
    zeilen->setBuddy(cboRows);
    auto *spalten = new QLabel(QStringLiteral("&Spalten:"), this);
    spalten->setBuddy(cboColumns);
    form->addRow(zeilen, cboRows);
    form->addRow(spalten, cboColumns);
    auto *knoepfe = okAbbrechen(this, &frmTableDlg::ok);
    auto *l = new QVBoxLayout(this);
    l->setSizeConstraint(QLayout::SetFixedSize);
    titelPlatz(this, l);
    l->addLayout(form);
    l->addWidget(knoepfe);
}

void frmTableDlg::ok()
{
    const long zeilen = fuehrendeZahl(cboRows->currentText());
    const long spalten = fuehrendeZahl(cboColumns->currentText());
    if (tabellenGroesseErlaubt(zeilen, spalten))
        tx.TableInsert(int(zeilen), int(spalten));
    // A size that is not allowed closes the dialog without inserting a table.
    accept();
}

void ShowTableDialog(DocControl &tx, QWidget *parent)
{
    frmTableDlg d(tx, parent);
    // The result is not used: Cancel and a refused size both just return.
    d.exec();
}

} // namespace wp
