/*
 * Builds the picture options dialog for the picture selected in a DocControl: storage choice,
 * export format and four distances to the text. The constructor reads every value from the control
 * and disables the groups the picture does not support. ok() writes back the distances, when they
 * apply, and the export format, then accepts. ShowImageDialog is the modal entry point used by
 * menus and the right mouse button.
 */
#include "wordproc/frmImageDlg.h"

#include "platform/doccontrol/DocControl.h"
#include "wordproc/Dialogknoepfe.h"
#include "wordproc/Masse.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace wp {

// Both conditions are needed: a negative ImageSaveMode alone already makes the storage fixed,
// whatever ImageSaveModeSettable says.
bool CanSetImageSaveMode(const DocControl &tx)
{
    return tx.ImageSaveMode() >= 0 && tx.ImageSaveModeSettable();
}

frmImageDlg::frmImageDlg(DocControl &tx, QWidget *parent) : QDialog(parent), tx(tx)
{
    setObjectName(QStringLiteral("frmImageDlg"));
    setWindowTitle(QStringLiteral("  Grafik Optionen"));

    fraOptionen = new QGroupBox(QStringLiteral("Optionen"), this);
    optEmbed = new QRadioButton(QStringLiteral("&Anzeige als graues Rechteck"), fraOptionen);
    optEmbed->setObjectName(QStringLiteral("optEmbed"));
    optSaveToFile = new QRadioButton(QStringLiteral("&Grafik im Dokument speichern"), fraOptionen);
    optSaveToFile->setObjectName(QStringLiteral("optSaveToFile"));
    cboFileFormats = new QComboBox(fraOptionen);
    cboFileFormats->setObjectName(QStringLiteral("cboFileFormats"));
    auto *lo = new QVBoxLayout(fraOptionen);
    lo->addWidget(optEmbed);
    lo->addWidget(optSaveToFile);
    lo->addWidget(new QLabel(QStringLiteral("Bild speichern unter:"), fraOptionen));
    lo->addWidget(cboFileFormats);

    fraBildraender = new QGroupBox(QStringLiteral("Bildränder"), this);
    auto *lr = new QGridLayout(fraBildraender);
    // The label texts and object names share their order with boxen and with raender(). Index i is
    // always distance i + 1: left 1, top 2, right 3, bottom 4.
    const std::pair<const char *, const char *> felder[] = {
        {"&Links:", "txtLeftBorder"}, {"&Oben:", "txtTopBorder"}, {"&Rechts:", "txtRightBorder"},
        {"&Unten:", "txtBottomBorder"}};
    QLineEdit **boxen[] = {&txtLeftBorder, &txtTopBorder, &txtRightBorder, &txtBottomBorder};
    for (int i = 0; i < 4; ++i) {
        // The assignment goes through the member pointer in boxen, so txtLeftBorder and the other
        // members get set here.
        auto *box = *boxen[i] = new QLineEdit(fraBildraender);
        box->setObjectName(QString::fromLatin1(felder[i].second));
        auto *l = new QLabel(QString::fromUtf8(felder[i].first), fraBildraender);
        l->setBuddy(box);
        auto *einheit = new QLabel(QStringLiteral("cm"), fraBildraender);
        lblBorders << l;
        lblUnits << einheit;
        lr->addWidget(l, i, 0);
        lr->addWidget(box, i, 1);
        lr->addWidget(einheit, i, 2);
    }

    // the distances: only a picture beside the text has them
    const bool raenderGelten = tx.ImageDistancesApply() > 0;
    // When distances do not apply, the boxes stay empty, and ok() then does not read them either.
    for (int i = 0; i < 4; ++i)
        if (raenderGelten)
            raender()[i]->setText(Twips2DlgString(tx.ImageDistance(i + 1)));
    fraBildraender->setEnabled(raenderGelten);

    // storage: pictures that cannot choose it show where they are kept
    const bool speicherWahl = CanSetImageSaveMode(tx);
    (tx.ImageSaveMode() > 0 ? optEmbed : optSaveToFile)->setChecked(true);
    // Disabled buttons still show the stored mode checked: a positive ImageSaveMode checks
    // optEmbed, anything else checks optSaveToFile.
    optEmbed->setEnabled(speicherWahl);
    optSaveToFile->setEnabled(speicherWahl);

    cboFileFormats->addItems(filterEintraege(tx.ImageExportFilters()));
    const int format = tx.ImageExportFormat();
    // The control's format is 1-based and the combo is 0-based. Example: format 3 with five
    // entries selects index 2. Format 0, or a format above the count, leaves no entry selected
    // (-1); ok() would then pass 0 back.
    cboFileFormats->setCurrentIndex(format > 0 && format <= cboFileFormats->count() ? format - 1 : -1);

    // The button labelled "Abbruch" rejects the dialog without writing anything.
    auto *knoepfe = okAbbrechen(this, &frmImageDlg::ok, QStringLiteral("Abbruch"));
    auto *l = new QVBoxLayout(this);
    l->setSizeConstraint(QLayout::SetFixedSize);   // a fixed dialog: no resize frame
    l->addWidget(fraOptionen);
    l->addWidget(fraBildraender);
    l->addWidget(knoepfe);
}

// The order must stay left, top, right, bottom, because callers add 1 to the index to get the
// control's distance number.
QList<QLineEdit *> frmImageDlg::raender() const
{
    return {txtLeftBorder, txtTopBorder, txtRightBorder, txtBottomBorder};
}

void frmImageDlg::ok()
{
    // Checked again at OK time instead of trusting the box states, so distances are only written
    // for a picture that has them.
    if (tx.ImageDistancesApply() > 0) {
        const QList<QLineEdit *> boxen = raender();
        for (int i = 0; i < 4; ++i) {
            bool zahl = false;
            // A box whose text is not a number leaves that distance unchanged. Numbers are clamped
            // to 0..32767 twips, so a negative entry writes 0.
            const long twips = DlgString2Twips(boxen[i]->text(), &zahl);
            if (zahl)
                tx.setImageDistance(i + 1, int(std::clamp(twips, 0L, 32767L)));
        }
    }
    // the storage would follow the options here; no picture of ours can choose it
    tx.setImageExportFormat(cboFileFormats->currentIndex() + 1);
    // Only the values above have been written when the dialog closes; the radio buttons are never
    // read.
    accept();
}

// The dialog lives on the stack and exec() blocks until it closes. The document changes only if
// the user chose OK.
void ShowImageDialog(DocControl &tx, QWidget *parent)
{
    frmImageDlg d(tx, parent);
    d.exec();
}

} // namespace wp
