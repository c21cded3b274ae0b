/*
 * Table settings dialog: it reads the format of the table at the document's cursor and shows
 * border, cell padding and cell spacing as point texts in editable lists. On Ok it writes back the
 * values that parse. Without a table the boxes show the defaults of an empty QTextTableFormat, and
 * Ok only closes.
 */
#include "wordproc/frmTabelleEinstellungen.h"

#include "platform/doccontrol/DocControl.h"
#include "wordproc/Dialogknoepfe.h"
#include "wordproc/Masse.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QTextCursor>
#include <QTextTable>
#include <QVBoxLayout>

namespace wp {
namespace {
// The table's lengths are layout units (96 a inch); the boxes show points.
constexpr double PunkteJeEinheit = 0.75;
}

frmTabelleEinstellungen::frmTabelleEinstellungen(DocControl &tx, QWidget *parent) : QDialog(parent), tx(tx)
{
    setObjectName(QStringLiteral("frmTabelleEinstellungen"));
    setWindowTitle(QStringLiteral("Tabelle"));
    QTextTable *t = tx.textCursor().currentTable();
    const QTextTableFormat f = t ? t->format() : QTextTableFormat();
    auto box = [this](double einheiten) {
        auto *b = new QComboBox(this);
        b->setEditable(true);
        b->addItems(punktEintraege(0, 12));
        // Layout units become twentieths of a point: units × 0.75 × 20, rounded; a border of 2
        // units gives 30, which punktText renders.
        b->setEditText(punktText(int(std::lround(einheiten * PunkteJeEinheit * 20))));
        return b;
    };
    cboRahmen = box(f.border());
    cboInnenabstand = box(f.cellPadding());
    cboZellabstand = box(f.cellSpacing());
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Rahmen:"), cboRahmen);
    form->addRow(QStringLiteral("&Innenabstand:"), cboInnenabstand);
    form->addRow(QStringLiteral("&Zellabstand:"), cboZellabstand);
    auto *knoepfe = okAbbrechen(this, &frmTabelleEinstellungen::ok);
    auto *l = new QVBoxLayout(this);
    l->setSizeConstraint(QLayout::SetFixedSize);
    l->addLayout(form);
    l->addWidget(knoepfe);
}

void frmTabelleEinstellungen::ok()
{
    // The table is looked up again at Ok, not kept from the constructor.
    QTextTable *t = tx.textCursor().currentTable();
    if (t) {
        QTextTableFormat f = t->format();
        auto setze = [](QComboBox *b, auto setzen) {
            const int twips = punkteAusText(b->currentText(), 0, 12);
            // A negative result from punkteAusText leaves that value as the table had it;
            // otherwise 30 twips turn back into 30 / 20 / 0.75 = 2 units.
            if (twips >= 0)
                setzen(twips / 20.0 / PunkteJeEinheit);
        };
        setze(cboRahmen, [&f](double v) { f.setBorder(v); });
        setze(cboInnenabstand, [&f](double v) { f.setCellPadding(v); });
        setze(cboZellabstand, [&f](double v) { f.setCellSpacing(v); });
        // The format is written only when a value changed, so an unchanged Ok leaves the table
        // untouched.
        if (f != t->format())
            t->setFormat(f);
    }
    accept();
}

} // namespace wp
