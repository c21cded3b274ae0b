/*
 * Shows a random line of TIPOFDAY.TXT from the program folder in one reused modeless dialog, and
 * keeps the stored tips-at-start-up option. zeigen first asks Tipps_anzeigen whether to appear,
 * then builds the dialog. The constructor lays out the controls and calls laden, which loads the
 * file through LoadTips or, failing that, shows FehltText. Zufallstipp turns the injected random
 * number into a 1-based index, and DisplayCurrentTip shows that tip. The option is written as "0"
 * or "1" on each click of the check box, and as "1" when the dialog closes with the box checked.
 */
#include "common/ProgrammInfo.h"
#include "common/windows/frmTip.h"
#include "common/AppPfad.h"
#include "common/CenterForm.h"
#include "common/Fensterplatz.h"
#include "platform/files/Textkodierung.h"
#include "platform/ui/Twips.h"
#include "settings/OptionenKeys.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <algorithm>

namespace OptKey = optionen::OptKey;
namespace Optionen = optionen::Optionen;

using ui::twips;

namespace gemeinsam {

bool Tipps_angefordert = false;
QPointer<frmTip> frmTip::s_offen;

namespace {
const QString kSchluessel = QLatin1String(OptKey::Tipps);
} // namespace


QString frmTip::Dateiname()
{
    return QStringLiteral("TIPOFDAY.TXT");
}

QString frmTip::FehltText()
{
    return QStringLiteral("Die Datei ") + Dateiname() + QStringLiteral(" wurde nicht gefunden? ")
           + QStringLiteral("\r\n\r\n") + QStringLiteral("Wenn Sie die Textdatei mit dem Namen ")
           + Dateiname()
           + QStringLiteral(" versehentlich gelöscht (in den Papierkorb verschoben) haben, stellen "
                            "Sie diese bitte wieder her. ");
}

bool frmTip::Tipps_anzeigen()
{
    bool ok = false;
    // Example: "0" turns tips off, while " 1 " after trimming, or any other number, keeps them on;
    // empty or "ja" is no number and counts as 1.
    int s = Optionen::Lesen(kSchluessel).trimmed().toInt(&ok);
    if (!ok)
        s = 1; // an unreadable value counts as the default
    return s != 0 || Tipps_angefordert;
}

// An empty function falls back to Qt's global generator, whose generateDouble yields values in [0,
// 1).
frmTip::frmTip(QWidget *eltern, std::function<double()> z)
    : QDialog(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      zufall(z ? std::move(z) : [] { return QRandomGenerator::global()->generateDouble(); })
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tipps und Tricks"));
    setFixedSize(twips(5415), twips(3285));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0xFF)); // &HFF8080
    setPalette(pal);
    setAutoFillBackground(true);

    auto *kasten = new QFrame(this);
    kasten->setAutoFillBackground(true);
    QPalette weiss = kasten->palette();
    weiss.setColor(QPalette::Window, Qt::white);
    weiss.setColor(QPalette::WindowText, Qt::black);
    kasten->setPalette(weiss);
    kasten->setFrameShape(QFrame::Box);
    kasten->setGeometry(twips(120), twips(120), twips(3735), twips(2415));

    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9.75);
    auto *ueberschrift = new QLabel(QStringLiteral("Wußten Sie schon.."), kasten);
    QFont fett = tahoma;
    fett.setBold(true);
    ueberschrift->setFont(fett);
    ueberschrift->setGeometry(twips(120), twips(120), kasten->width() - twips(240), twips(300));

    lblTipText = new QLabel(kasten);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setFont(tahoma);
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTipText->setGeometry(twips(120), twips(540), kasten->width() - twips(240), kasten->height() - twips(660));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twips(3975), twips(120), twips(1335), twips(375));
    cmdOK->setDefault(true);
    cmdNextTip = new QPushButton(QStringLiteral("&Nächster Tipp"), this);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    cmdNextTip->setGeometry(twips(3975), twips(600), twips(1335), twips(375));
    cmdNextTip->setAutoDefault(false);
    // buttons as wide as their captions need in this system's font; the window grows with them
    const int knopfBreite = std::max({twips(1335), cmdOK->sizeHint().width(), cmdNextTip->sizeHint().width()});
    for (QPushButton *k : {cmdOK, cmdNextTip})
        k->resize(knopfBreite, k->height());
    setFixedSize(std::max(width(), cmdNextTip->x() + knopfBreite + twips(105)), height());

    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("&Tipps beim Starten anzeigen"), this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    chkLoadTipsAtStartup->setGeometry(twips(120), twips(2640), twips(3735), twips(315));

    connect(cmdOK, &QPushButton::clicked, this, &frmTip::cmdOK_Click);
    connect(cmdNextTip, &QPushButton::clicked, this, &frmTip::Zufallstipp);
    // Only the user's click stores the value (the load sets the box by code).
    connect(chkLoadTipsAtStartup, &QCheckBox::clicked, this, [](bool an) {
        // Writes at once, so unchecking takes effect even before the dialog closes.
        Optionen::Schreiben(kSchluessel, an ? QStringLiteral("1") : QStringLiteral("0"));
    });

    laden();
    CenterForm(this);
}

void frmTip::laden()
{
    // The box is checked before loading whatever the stored value is, so a dialog opened from the
    // menu with tips off shows it checked, and closing it unchanged stores "1".
    chkLoadTipsAtStartup->setChecked(true);
    if (!LoadTips(AppPfad() + Dateiname())) {
        QFont f = lblTipText->font();
        f.setPointSize(8);
        lblTipText->setFont(f);
        // Reached only when the file is absent or cannot be opened; the smaller font makes room
        // for the longer notice.
        lblTipText->setText(FehltText());
    }
}

frmTip *frmTip::offen()
{
    return s_offen.data();
}

frmTip *frmTip::zeigen(QWidget *eltern, std::function<double()> zufall)
{
    if (!Tipps_anzeigen())
        return nullptr;
    if (!s_offen)
        s_offen = new frmTip(eltern, std::move(zufall));
    Vor_dem_Besitzer_zeigen(s_offen, eltern, false);
    return s_offen;
}

bool frmTip::LoadTips(const QString &pfad)
{
    if (pfad.isEmpty())
        return false;
    QFile f(pfad);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return false;
    QString text = textkodierung::utf8Oder1252(f.readAll()); // older tips files are Windows-1252
    f.close();
    // Both CR LF and lone CR line ends become "\n", so one split gives one tip per line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1); // the last line's end makes no further tip
    Tipps.clear();
    // Example: "A\nB\n" ends up as "A\nB" and gives the two tips A and B; an empty list leaves the
    // label cleared below.
    if (!text.isEmpty() || f.size() > 0)
        Tipps = text.split(QLatin1Char('\n'));
    if (Tipps.isEmpty())
        lblTipText->setText(QString()); // an empty file holds no tip
    // Also runs for an empty list; there it sets AktuellerTipp to 1 and shows nothing.
    Zufallstipp();
    return true;
}

void frmTip::Zufallstipp()
{
    // The value is clamped below 1 so the index never passes the last tip. With 5 tips, r = 0
    // gives 0·5 + 1 = 1, r = 0.5 gives 3.5 truncated to 3, and r = 0.999999999 gives 5.999999995
    // truncated to 5.
    const double r = qBound(0.0, zufall(), 0.999999999);
    AktuellerTipp = int(Tipps.size() * r + 1);
    DisplayCurrentTip();
}

void frmTip::DisplayCurrentTip()
{
    // Tipps.value returns an empty string for an index outside the list, so an out-of-range
    // AktuellerTipp clears the label.
    if (!Tipps.isEmpty())
        lblTipText->setText(Tipps.value(AktuellerTipp - 1));
}

// Only "1" is written here; an unchecked box has already stored "0" through its click handler.
void frmTip::reject()
{
    // "OK" is the cancel button too (Esc, closing the window).
    if (chkLoadTipsAtStartup->isChecked())
        Optionen::Schreiben(kSchluessel, QStringLiteral("1"));
    QDialog::reject();
}

void frmTip::cmdOK_Click()
{
    // Routes OK through reject, so OK and Esc store the option the same way.
    reject();
}

} // namespace gemeinsam
