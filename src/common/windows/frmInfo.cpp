/*
 * The frameless about box: a large title sized to fit, the version text, and a credits line that
 * scrolls right to left along a bottom strip, all over a painted gradient. The scrolling line's
 * position is kept in twips in Label1Links and advanced by Timer1 every 100 ms, and Timer2 closes
 * the box after 26 seconds. A key or mouse press on the box or its labels closes it.
 * WA_DeleteOnClose then deletes it, which clears s_offen.
 */
#include "common/windows/frmInfo.h"
#include "common/DrawGradient.h"
#include "common/Fensterplatz.h"
#include "common/Schriftgroesse.h"
#include "common/ProgrammInfo.h"
#include "platform/ui/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

using ui::inTwips;
using ui::twips;

namespace gemeinsam {

// Guarded pointer to the open box, which zeigen uses to avoid opening a second copy.
QPointer<frmInfo> frmInfo::s_offen;

namespace {
struct Eintrag { const char *text; quint32 farbe; };
// Gradient colours offered by the hidden list. Each entry's value is stored in its item's UserRole
// for Gradientfarbe.
const Eintrag kFarben[] = {
    {"Weiß", 0xFFFFFF}, {"Gelb", 0xFFFF},   {"Cyan", 0xFFFF00}, {"Magenta", 0xFF00FF},
    {"Blau", 0xFF0000}, {"Rot", 0xFF},      {"Grün", 0xFF00},
};
} // namespace

frmInfo::frmInfo(QWidget *eltern)
    : QDialog(eltern, Qt::Tool | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmInfo"));
    // Measures are given in twips and converted to pixels.
    setFixedSize(twips(8670), twips(2070));
    setCursor(Qt::PointingHandCursor);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0xFF)); // &HFF8080
    setPalette(pal);

    Label2 = new QLabel(Programmtitel(), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont titel(QStringLiteral("Times New Roman"));
    titel.setPointSize(72);
    titel.setBold(true);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setStyleSheet(QStringLiteral("color: #FFFF80; background: transparent;")); // &H80FFFF
    // The title fills the box above the bottom strip and the space left for the version line.
    Label2->setGeometry(0, 0, width(), height() - twips(270) - twips(300));
    // the whole title, also where the font runs taller or wider than the box was laid out for
    Label2->setFont(Schrift_die_passt(titel, Label2->contentsRect(), Label2->text(), Qt::AlignCenter, 24));

    lblVersion = new QLabel(Versionstext(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    QFont klein(QStringLiteral("MS Sans Serif"));
    klein.setPointSizeF(9.75);
    klein.setBold(true);
    lblVersion->setFont(klein);
    lblVersion->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblVersion->adjustSize();
    // Right-aligned just above the strip, 120 twips in from the right edge.
    lblVersion->move(width() - lblVersion->width() - twips(120), height() - twips(270) - lblVersion->height() - twips(30));

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->setGeometry(0, height() - twips(270), width(), twips(270));

    Label1 = new QLabel(Hersteller_Laufschrift(), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont zeile(QStringLiteral("MS Sans Serif"));
    zeile.setPointSizeF(8.25);
    zeile.setBold(true);
    Label1->setFont(zeile);
    Label1->setStyleSheet(QStringLiteral("color: #C00000; background: transparent;")); // &HC0
    Label1->adjustSize();
    // The credits start at the strip's right edge, so they scroll in from the right.
    Label1Links = inTwips(Picture1->width());
    Label1->move(twips(Label1Links), (Picture1->height() - Label1->height()) / 2);

    // Colour and direction of the gradient: never shown.
    lstColors = new QListWidget(this);
    lstColors->hide();
    for (const Eintrag &e : kFarben) {
        auto *item = new QListWidgetItem(QString::fromUtf8(e.text), lstColors);
        item->setData(Qt::UserRole, e.farbe);
    }
    chkBottomUp = new QCheckBox(QStringLiteral("Aufwärts"), this);
    chkBottomUp->hide();
    chkBottomUp->setChecked(true);
    connect(lstColors, &QListWidget::currentRowChanged, this, [this] { update(); });
    connect(chkBottomUp, &QCheckBox::toggled, this, [this] { update(); });
    // Selecting after the connections are made means this first selection already repaints.
    lstColors->setCurrentRow(4); // "Blau"

    // Clicks and keys on the child widgets would not reach the dialog's own handlers, so each
    // child forwards them through eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(Label2), static_cast<QWidget *>(lblVersion), Picture1,
                       static_cast<QWidget *>(Label1)})
        w->installEventFilter(this);

    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &frmInfo::Timer1_Timer);
    Timer1.start();
    Timer2.setInterval(26000);
    Timer2.setSingleShot(true);
    connect(&Timer2, &QTimer::timeout, this, &frmInfo::Timer2_Timer);
    Timer2.start();
}

frmInfo *frmInfo::offen()
{
    return s_offen.data();
}

frmInfo *frmInfo::zeigen(QWidget *eltern, bool modal)
{
    if (s_offen) {
        // Already open (modeless): bring it to the front.
        Vor_dem_Besitzer_zeigen(s_offen, eltern);
        return s_offen;
    }
    auto *f = new frmInfo(eltern);
    // Set before exec() so that a second call during the modal loop finds this box.
    s_offen = f;
    if (modal) {
        f->setWindowModality(Qt::ApplicationModal);
        f->exec();
        // By the time exec() returns, the modal box has closed and is being deleted, so no pointer
        // is handed back.
        return nullptr;
    }
    Vor_dem_Besitzer_zeigen(f, eltern, false);
    return f;
}

int frmInfo::Laufschrift_weiter(int links, int breite, int streifenbreite)
{
    links -= 50;
    // Moves 50 twips left per tick and wraps once wholly off the left. With a 3000-twip label,
    // once links drops below -3000 it restarts at the strip's width.
    if (links < -breite)
        links = streifenbreite;
    return links;
}

quint32 frmInfo::Gradientfarbe() const
{
    const auto *item = lstColors->currentItem();
    // No selected colour gives 0.
    return item ? item->data(Qt::UserRole).toUInt() : 0;
}

bool frmInfo::Aufwaerts() const
{
    return chkBottomUp->isChecked();
}

void frmInfo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    DrawGradient(p, rect(), Gradientfarbe(), Aufwaerts());
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1)); // single border
}

void frmInfo::Timer1_Timer()
{
    Label1Links = Laufschrift_weiter(Label1Links, inTwips(Label1->width()), inTwips(Picture1->width()));
    Label1->move(twips(Label1Links), Label1->y());
}

void frmInfo::Timer2_Timer()
{
    Timer2.stop();
    close();
}

void frmInfo::keyPressEvent(QKeyEvent *)
{
    close();
}

void frmInfo::mousePressEvent(QMouseEvent *)
{
    close();
}

bool frmInfo::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) {
        close();
        // Consumed so that the child does not also handle the press.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace gemeinsam
