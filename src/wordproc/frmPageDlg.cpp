/*
 * Page setup dialog over a DocControl: it loads the six page values into number boxes, keeps the
 * paper list and the two paper boxes in step, and writes everything back only on Ok. Every number
 * box sends each text change to pruefen, which enables Ok only while the six texts form a valid
 * page. The paper boxes also re-match the paper list when they lose focus, and picking a list
 * entry rewrites them. The four HTML style radio buttons share one button group whose ids are the
 * values kept as load/save attribute 9.
 */
#include "wordproc/frmPageDlg.h"

#include "platform/doccontrol/DocControl.h"
#include "platform/doccontrol/Document.h"
#include "wordproc/Dialogknoepfe.h"
#include "wordproc/Masse.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace wp {
namespace {
// A number box that reports losing the focus.
class Zahlenfeld : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    std::function<void()> verlassen;

protected:
    // The callback runs after the base focus-out handling, so the box's text is final; an empty
    // callback is skipped.
    void focusOutEvent(QFocusEvent *e) override
    {
        QLineEdit::focusOutEvent(e);
        if (verlassen)
            verlassen();
    }
};
} // namespace

frmPageDlg::frmPageDlg(DocControl &tx, QWidget *parent) : QDialog(parent), tx(tx)
{
    setObjectName(QStringLiteral("frmPageDlg"));
    setWindowTitle(QStringLiteral("Seite einrichten"));
    int einheit = 0;
    // Builds one labelled number box and its unit label in a grid row. einheit counts the calls,
    // so the six calls below fill lblMeasurement 0 to 5 in the order width, height, left, top,
    // right, bottom.
    auto feld = [this, &einheit](QGridLayout *g, int zeile, const QString &text, const char *name) {
        auto *f = new Zahlenfeld(this);
        f->setObjectName(QString::fromLatin1(name));
        auto *l = new QLabel(text, this);
        l->setBuddy(f);
        lblMeasurement[einheit] = new QLabel(QStringLiteral("cm"), this);
        g->addWidget(l, zeile, 0);
        g->addWidget(f, zeile, 1);
        g->addWidget(lblMeasurement[einheit++], zeile, 2);
        connect(f, &QLineEdit::textChanged, this, &frmPageDlg::pruefen);
        return f;
    };

    auto *papier = new QGroupBox(QStringLiteral("&Papier Format"), this);
    auto *gp = new QGridLayout(papier);
    cboPaperSize = new QComboBox(papier);
    cboPaperSize->setObjectName(QStringLiteral("cboPaperSize"));
    cboPaperSize->addItems(papierNamen());
    gp->addWidget(cboPaperSize, 0, 0, 1, 3);
    txtPaperWidth = feld(gp, 1, QStringLiteral("&Breite:"), "txtPaperWidth");
    txtPaperHeight = feld(gp, 2, QStringLiteral("&Höhe:"), "txtPaperHeight");
    // Leaving either paper box re-selects the list entry the typed size matches, so a size typed
    // by hand shows up as its named format or as the last entry.
    for (QLineEdit *f : {txtPaperWidth, txtPaperHeight})
        static_cast<Zahlenfeld *>(f)->verlassen = [this] { SelectPaperSizeEntry(); };

    auto *raender = new QGroupBox(QStringLiteral("Ränder (Millimeter)"), this);
    auto *gr = new QGridLayout(raender);
    txtLeftMargin = feld(gr, 0, QStringLiteral("&Links:"), "txtLeftMargin");
    txtTopMargin = feld(gr, 1, QStringLiteral("&Oben:"), "txtTopMargin");
    txtRightMargin = feld(gr, 2, QStringLiteral("&Rechts:"), "txtRightMargin");
    txtBottomMargin = feld(gr, 3, QStringLiteral("&Unten:"), "txtBottomMargin");

    auto *html = new QGroupBox(QStringLiteral("Optionen zum Speichern von HTML"), this);
    auto *gh = new QVBoxLayout(html);
    m_stile = new QButtonGroup(this);
    const QStringList stile = {QStringLiteral("Ohne Seiten Style"), QStringLiteral("Inline Style"),
                               QStringLiteral("Speichern aber nicht überschreiben "),
                               QStringLiteral("Style speichern in extra Datei")};
    for (int i = 0; i < 4; ++i) {
        optStylesheetOptions[i] = new QRadioButton(stile[i], html);
        m_stile->addButton(optStylesheetOptions[i], i);
        gh->addWidget(optStylesheetOptions[i]);
    }
    lblStylesheetFile = new QLabel(QStringLiteral("Style Datei:"), html);
    txtStylesheetFile = new QLineEdit(html);
    txtStylesheetFile->setObjectName(QStringLiteral("txtStylesheetFile"));
    gh->addWidget(lblStylesheetFile);
    gh->addWidget(txtStylesheetFile);
    // idToggled fires for the button that goes off as well as for the one that comes on; only the
    // second is acted on, so stilGewaehlt runs once per choice.
    connect(m_stile, &QButtonGroup::idToggled, this, [this](int, bool an) {
        if (an)
            stilGewaehlt();
    });

    auto *knoepfe = okAbbrechen(this, &frmPageDlg::ok);

    auto *l = new QVBoxLayout(this);
    l->setSizeConstraint(QLayout::SetFixedSize);
    l->addWidget(papier);
    l->addWidget(raender);
    l->addWidget(html);
    l->addWidget(knoepfe);

    // the document's values
    txtLeftMargin->setText(Twips2DlgString(tx.PageMarginL()));
    txtTopMargin->setText(Twips2DlgString(tx.PageMarginT()));
    txtRightMargin->setText(Twips2DlgString(tx.PageMarginR()));
    txtBottomMargin->setText(Twips2DlgString(tx.PageMarginB()));
    txtPaperWidth->setText(Twips2DlgString(tx.PageWidth()));
    txtPaperHeight->setText(Twips2DlgString(tx.PageHeight()));
    // Runs after both paper boxes hold the document's size, so the list shows the matching entry;
    // for a named format eintragGewaehlt then rewrites the boxes from that entry's stored size.
    SelectPaperSizeEntry();
    connect(cboPaperSize, &QComboBox::activated, this, &frmPageDlg::eintragGewaehlt);
    const int stil = tx.LoadSaveAttribute(9);
    // An attribute outside 0 to 3 falls back to the first option, so one radio button is checked
    // from here on.
    optStylesheetOptions[stil >= 0 && stil < 4 ? stil : 0]->setChecked(true);
    stilGewaehlt();
    txtStylesheetFile->setText(tx.StyleSheetFile());
    // This last call sets Ok's state from all six filled boxes.
    pruefen();
}

void frmPageDlg::SelectPaperSizeEntry()
{
    bool okB = false, okH = false;
    const long b = DlgString2Twips(txtPaperWidth->text(), &okB);
    const long h = DlgString2Twips(txtPaperHeight->text(), &okH);
    // If either box fails to parse, the last list entry is selected without asking papierEintrag.
    const int i = okB && okH ? papierEintrag(b, h) : int(papierformate().size()) - 1;
    cboPaperSize->setCurrentIndex(i);
    // Called directly because setCurrentIndex does not emit activated, the signal eintragGewaehlt
    // is connected to.
    eintragGewaehlt(i);
}

void frmPageDlg::eintragGewaehlt(int index)
{
    // value() yields a default entry for an index outside the list instead of failing.
    const Papierformat &p = papierformate().value(index);
    if (p.breite <= 0)
        return; // "Benutzer definiert"
    // Setting the texts fires textChanged, so pruefen checks Ok again.
    txtPaperWidth->setText(Twips2DlgString(p.breite));
    txtPaperHeight->setText(Twips2DlgString(p.hoehe));
}

bool frmPageDlg::IsPageInputValid() const
{
    return wp::IsPageInputValid({txtPaperWidth->text(), txtPaperHeight->text(), txtLeftMargin->text(),
                                 txtTopMargin->text(), txtRightMargin->text(), txtBottomMargin->text()});
}

void frmPageDlg::pruefen()
{
    // Before btnOK is set, text changes change nothing; the constructor's final call covers them.
    if (btnOK)
        btnOK->setEnabled(IsPageInputValid());
}

void frmPageDlg::stilGewaehlt()
{
    // Ids 2 and 3 need a file name; ids 0 and 1, and -1 with no button checked, disable the file
    // box and its label.
    const bool datei = m_stile->checkedId() >= 2;
    txtStylesheetFile->setEnabled(datei);
    lblStylesheetFile->setEnabled(datei);
}

void frmPageDlg::ok()
{
    Seitenwerte w;
    // The texts are parsed again into twips; if they are invalid, Ok leaves the dialog open and
    // nothing reaches tx.
    if (!wp::IsPageInputValid({txtPaperWidth->text(), txtPaperHeight->text(), txtLeftMargin->text(),
                               txtTopMargin->text(), txtRightMargin->text(), txtBottomMargin->text()},
                              QLocale(), &w))
        return;
    tx.setPageMarginL(int(w.links));
    tx.setPageMarginT(int(w.oben));
    tx.setPageMarginR(int(w.rechts));
    tx.setPageMarginB(int(w.unten));
    tx.setPageWidth(int(w.breite));
    tx.setPageHeight(int(w.hoehe));
    // The style option and file go to tx only when one of them differs, and only then is the
    // change signal emitted.
    if (tx.LoadSaveAttribute(9) != m_stile->checkedId() || tx.StyleSheetFile() != txtStylesheetFile->text()) {
        tx.setLoadSaveAttribute(9, m_stile->checkedId());
        tx.setStyleSheetFile(txtStylesheetFile->text());
        emit tx.Change(); // the HTML options are part of the document too
    }
    accept();
}

bool ShowPageSetup(DocControl &tx, QWidget *parent)
{
    // The dialog lives on the stack for the modal run; exec returns Accepted only through ok's
    // accept.
    frmPageDlg d(tx, parent);
    return d.exec() == QDialog::Accepted;
}

} // namespace wp
