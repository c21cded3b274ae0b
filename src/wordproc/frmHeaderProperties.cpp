/*
 * Builds the dialog that edits the header's and footer's distance from the page edge and whether
 * the first page gets its own header and footer. AufAb is a pair of small arrow buttons placed
 * beside a line edit; it changes the number in that box by whole steps and clamps it. The
 * constructor loads the current positions and flags from the DocControl. Each text change calls
 * pruefen, which enables OK only while both boxes convert to a non-negative twips value. ok()
 * checks the same values again, writes both positions and the part flags back to the control, and
 * closes the dialog.
 */
#include "wordproc/frmHeaderProperties.h"

#include "platform/doccontrol/DocControl.h"
#include "platform/doccontrol/Kopfzeilen.h"
#include "wordproc/Dialogknoepfe.h"
#include "wordproc/Masse.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace wp {

// The box is not owned here; it only has to outlive the buttons, which read and write its text on
// every click.
AufAb::AufAb(QLineEdit *box, int hoechstens, QWidget *parent)
    : QWidget(parent), m_box(box), m_hoechstens(hoechstens)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auf = new QToolButton(this);
    ab = new QToolButton(this);
    auf->setArrowType(Qt::UpArrow);
    ab->setArrowType(Qt::DownArrow);
    // Auto-repeat lets a held button keep stepping. NoFocus keeps the keyboard focus in the text
    // box while clicking.
    for (QToolButton *b : {auf, ab}) {
        b->setAutoRepeat(true);
        b->setFixedSize(18, 11);
        b->setFocusPolicy(Qt::NoFocus);
        l->addWidget(b);
    }
    connect(auf, &QToolButton::clicked, this, [this] { schritt(1); });
    connect(ab, &QToolButton::clicked, this, [this] { schritt(-1); });
}

// The box's text is read in the user's locale and rounded to a whole number; a text that is not a
// number counts as 0. The result is clamped to 0..m_hoechstens and written back as a plain
// integer. Example in a comma-decimal locale: "12,6" reads as 12.6, rounds to 13, and up gives
// "14". "abc" gives 0, so down stays at "0" and up gives "1".
void AufAb::schritt(int richtung)
{
    bool ok = false;
    const double v = QLocale().toDouble(m_box->text().trimmed(), &ok);
    const int jetzt = ok ? qRound(v) : 0;
    m_box->setText(QString::number(std::clamp(jetzt + richtung, 0, m_hoechstens)));
}

frmHeaderProperties::frmHeaderProperties(DocControl &tx, QWidget *parent) : QDialog(parent), tx(tx)
{
    setObjectName(QStringLiteral("frmHeaderProperties"));
    setWindowTitle(QStringLiteral(" Einstellungen der Kopf und Fußleisten"));

    auto *abstand = new QGroupBox(QStringLiteral("Abstand vom Seitenrand "), this);
    auto *g = new QGridLayout(abstand);
    // The arrows' upper limit is the largest twips value, 32767, converted with twipsZuMillimeter.
    // The arrows therefore never go above it.
    const int hoechstens = twipsZuMillimeter(32767);
    // Builds one grid row z: label (buddy of the box, so its mnemonic focuses the box), box,
    // arrows and unit. The new AufAb is stored through the reference so the caller's member is
    // set. Because the arrows change the box with setText, which also emits textChanged, every
    // arrow click re-runs pruefen too.
    auto zeile = [&](int z, const QString &text, const char *name, const QString &einheit, AufAb *&updown) {
        auto *box = new QLineEdit(QStringLiteral("10"), abstand);
        box->setObjectName(QString::fromLatin1(name));
        box->setMaximumWidth(60);
        auto *l = new QLabel(text, abstand);
        l->setBuddy(box);
        updown = new AufAb(box, hoechstens, abstand);
        g->addWidget(l, z, 0);
        g->addWidget(box, z, 1);
        g->addWidget(updown, z, 2);
        g->addWidget(new QLabel(einheit, abstand), z, 3);
        connect(box, &QLineEdit::textChanged, this, &frmHeaderProperties::pruefen);
        return box;
    };
    txtHeader = zeile(0, QStringLiteral("Kopfzeile"), "txtHeader", QStringLiteral("mm (von oben)"), updownHeader);
    txtFooter = zeile(1, QStringLiteral("Fußzeile"), "txtFooter", QStringLiteral("mm (von unten)"), updownFooter);
    updownHeader->setObjectName(QStringLiteral("updownHeader"));
    updownFooter->setObjectName(QStringLiteral("updownFooter"));

    chkFirstPageDifferent = new QCheckBox(QStringLiteral("Erste Seite spezielle Einstellung "), this);
    chkFirstPageDifferent->setObjectName(QStringLiteral("chkFirstPageDifferent"));

    auto *knoepfe = okAbbrechen(this, &frmHeaderProperties::ok, QStringLiteral("&Abbrechen"), QStringLiteral("OK"));

    auto *l = new QVBoxLayout(this);
    l->setSizeConstraint(QLayout::SetFixedSize);   // a fixed dialog: no resize frame
    titelPlatz(this, l);
    l->addWidget(abstand);
    l->addWidget(chkFirstPageDifferent);
    l->addWidget(knoepfe);

    // the document's values
    txtHeader->setText(QString::number(twipsZuMillimeter(tx.HeaderFooterPosition(1))));
    // The initial "10" in each box is replaced here. Position 1 fills the header box and position
    // 4 the footer box; ok() writes back to the same two numbers.
    txtFooter->setText(QString::number(twipsZuMillimeter(tx.HeaderFooterPosition(4))));
    // The box is checked only when the kfKopfErste bit is set in the control's parts.
    chkFirstPageDifferent->setChecked(tx.HeaderFooter() & kfKopfErste);
    // Sets OK's first state, because setText above ran before any user input.
    pruefen();
}

void frmHeaderProperties::pruefen()
{
    // millimeterZuTwips yields a negative value for text it cannot use, so such text keeps OK
    // disabled.
    btnOK->setEnabled(millimeterZuTwips(txtHeader->text()) >= 0 && millimeterZuTwips(txtFooter->text()) >= 0);
}

// The check is repeated because ok() is public and can run without the button's enabled state
// having guarded it.
void frmHeaderProperties::ok()
{
    const int kopf = millimeterZuTwips(txtHeader->text());
    const int fuss = millimeterZuTwips(txtFooter->text());
    if (kopf < 0 || fuss < 0)
        return;
    tx.setHeaderFooterPosition(1, kopf);
    tx.setHeaderFooterPosition(4, fuss);
    // without the first page's own parts their text stays, hidden
    tx.setHeaderFooter(chkFirstPageDifferent->isChecked() ? kfKopf | kfKopfErste | kfFuss | kfFussErste
                                                          : kfKopf | kfFuss);
    // Runs only after all values have been written, so the dialog ends as Accepted with the
    // document already changed.
    accept();
}

} // namespace wp
