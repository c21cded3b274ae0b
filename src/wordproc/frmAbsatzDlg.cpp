/*
 * The "Absatz" dialog reads the cursor's block format into an alignment box and five text fields.
 * Each field shows its value converted from document units to twips and then to a dialog string.
 * Every edit runs pruefen, which turns "Ok" on or off. ok converts the fields back and merges the
 * new format into the selected paragraphs.
 */
#include "wordproc/frmAbsatzDlg.h"

#include "platform/doccontrol/DocControl.h"
#include "wordproc/Dialogknoepfe.h"
#include "wordproc/Masse.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QVBoxLayout>
#include <cmath>

namespace wp {
namespace {
// The document lays out at 96 dots per inch: 15 twips to a unit.
constexpr double TwipsJeEinheit = 15.0;
// The order matches the combo box items, so a combo index picks the alignment directly.
const Qt::Alignment ausrichtungen[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};

// Example: 37.8 units × 15 = 567 twips, which is one centimetre.
QString cm(double einheiten) { return Twips2DlgString(std::lround(einheiten * TwipsJeEinheit)); }
} // namespace

frmAbsatzDlg::frmAbsatzDlg(DocControl &tx, QWidget *parent) : QDialog(parent), tx(tx)
{
    setObjectName(QStringLiteral("frmAbsatzDlg"));
    setWindowTitle(QStringLiteral("Absatz"));
    const QTextBlockFormat f = tx.textCursor().blockFormat();
    cboAusrichtung = new QComboBox(this);
    cboAusrichtung->addItems({QStringLiteral("Links"), QStringLiteral("Zentriert"), QStringLiteral("Rechts"),
                              QStringLiteral("Blocksatz")});
    int a = 0;
    // The last matching alignment wins. If none matches, index 0 ("Links") stays.
    for (int i = 0; i < 4; ++i)
        if (f.alignment() & ausrichtungen[i] & Qt::AlignHorizontal_Mask)
            a = i;
    cboAusrichtung->setCurrentIndex(a);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Ausrichtung:"), cboAusrichtung);
    auto feld = [this, form](const QString &text, double wert) {
        auto *e = new QLineEdit(cm(wert), this);
        form->addRow(text, e);
        connect(e, &QLineEdit::textChanged, this, &frmAbsatzDlg::pruefen);
        return e;
    };
    txtEinzugLinks = feld(QStringLiteral("Einzug &links (cm):"), f.leftMargin());
    txtEinzugRechts = feld(QStringLiteral("Einzug &rechts (cm):"), f.rightMargin());
    txtErsteZeile = feld(QStringLiteral("&Erste Zeile (cm):"), f.textIndent());
    txtAbstandVor = feld(QStringLiteral("Abstand &vor (cm):"), f.topMargin());
    txtAbstandNach = feld(QStringLiteral("Abstand &nach (cm):"), f.bottomMargin());
    auto *knoepfe = okAbbrechen(this, &frmAbsatzDlg::ok);
    auto *l = new QVBoxLayout(this);
    l->setSizeConstraint(QLayout::SetFixedSize);
    l->addLayout(form);
    l->addWidget(knoepfe);
}

QList<QLineEdit *> frmAbsatzDlg::felder() const
{
    return {txtEinzugLinks, txtEinzugRechts, txtErsteZeile, txtAbstandVor, txtAbstandNach};
}

void frmAbsatzDlg::pruefen()
{
    bool alle = true;
    for (QLineEdit *e : felder()) {
        bool ok = false;
        const long t = DlgString2Twips(e->text(), &ok);
        // Each field must parse, stay within ±32767 twips, and be non-negative unless it is the
        // first-line indent. So "-1" cm passes only in "Erste Zeile".
        alle = alle && ok && std::labs(t) <= 32767 && (e == txtErsteZeile || t >= 0);
    }
    btnOK->setEnabled(alle);
}

void frmAbsatzDlg::ok()
{
    // The fields are checked again here, so no invalid value is ever applied.
    pruefen();
    if (!btnOK->isEnabled())
        return;
    // Twips back to units: 567 / 15 = 37.8.
    auto wert = [](QLineEdit *e) { return DlgString2Twips(e->text()) / TwipsJeEinheit; };
    // A fresh format carries only these six properties, so merging leaves the paragraphs' other
    // block properties as they are.
    QTextBlockFormat f;
    // An index of -1 (no item) is clamped to 0, "Links".
    f.setAlignment(ausrichtungen[qBound(0, cboAusrichtung->currentIndex(), 3)]);
    f.setLeftMargin(wert(txtEinzugLinks));
    f.setRightMargin(wert(txtEinzugRechts));
    f.setTextIndent(wert(txtErsteZeile));
    f.setTopMargin(wert(txtAbstandVor));
    f.setBottomMargin(wert(txtAbstandNach));
    QTextCursor c = tx.textCursor();
    c.mergeBlockFormat(f);
    accept();
}

} // namespace wp
