/*
 * Builds the fixed-size white "Laudatio" dialog, which shows the thank-you text read-only and
 * centred above an OK button. A guarded static pointer keeps one instance for reuse. The
 * constructor sizes the text area so the whole text fits without a scroll bar, and the dialog
 * grows when needed. The event filter keeps the text inert and passes its focus to OK.
 */
#include "common/windows/frmLaudatio.h"
#include "common/CenterForm.h"
#include "common/Fensterplatz.h"
#include "common/ProgrammInfo.h"
#include "platform/ui/Twips.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>
#include <cmath>

using ui::twips;

namespace gemeinsam {

// QPointer clears this by itself when the dialog, deleted on close, goes away, so the next zeigen
// builds a fresh one.
QPointer<frmLaudatio> frmLaudatio::s_offen;

QString frmLaudatio::Dankestext()
{
    // arg fills every %1 with the program title, so both mentions get it.
    return QStringLiteral(
               "Herzlichen Dank!\n\n"
               "Wir danken den Entwicklern des PDF-Konverters für die freundliche Erlaubnis, "
               "ihr Programm zusammen mit %1 zu verwenden.\n\n"
               "Ein ganz besonderer Dank gilt allen Anwenderinnen und Anwendern, die uns mit Ideen, "
               "Anregungen und konstruktiver Kritik geholfen haben, %1 immer weiter zu verbessern.\n\n"
               "Ihr Tormand Software Team")
        .arg(Programmtitel());
}

frmLaudatio::frmLaudatio(QWidget *eltern)
    : QDialog(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmLaudatio"));
    setWindowTitle(QStringLiteral("Laudatio"));
    setFixedSize(twips(6030), twips(3195));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    Text1 = new QTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setReadOnly(true);
    Text1->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(9);
    arial.setBold(true);
    Text1->setFont(arial);
    QPalette tp = Text1->palette();
    tp.setColor(QPalette::Text, QColor(0, 0, 0xC0)); // &HC00000
    tp.setColor(QPalette::Base, Qt::white);
    Text1->setPalette(tp);
    Text1->setPlainText(Dankestext());
    // Selecting everything first makes the centring apply to every paragraph, not only the
    // cursor's; the cursor then goes back to the start with nothing selected.
    Text1->selectAll();
    Text1->setAlignment(Qt::AlignHCenter);
    QTextCursor c = Text1->textCursor();
    c.clearSelection();
    c.movePosition(QTextCursor::Start);
    Text1->setTextCursor(c);
    // tall enough for the whole text at the font in use: no line behind a scroll bar
    const int textBreite = width() - twips(240);
    Text1->ensurePolished();
    Text1->document()->setTextWidth(textBreite);
    // Measured after setTextWidth, so wrapping at the real width is counted; both frame widths and
    // 2 extra pixels keep the last line from being cut off.
    const int textHoehe = int(std::ceil(Text1->document()->size().height())) + 2 * Text1->frameWidth() + 2;
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);   // all of it is in view
    // 780 twips is the room kept besides the text, which runs from 120 down to height − 660. That
    // leaves 105 twips above the 375-twip button at height − 555 and 180 below it. If the measured
    // text plus 780 exceeds the fixed height, the dialog grows to fit.
    if (textHoehe + twips(780) > height())
        setFixedSize(width(), textHoehe + twips(780));
    Text1->setGeometry(twips(120), twips(120), textBreite, height() - twips(780));
    Text1->installEventFilter(this);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    // Centred horizontally and placed 555 twips from the bottom, so it follows the dialog if the
    // dialog grew above.
    cmdOK->setGeometry((width() - twips(1215)) / 2, height() - twips(555), twips(1215), twips(375));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);

    CenterForm(this);
}

frmLaudatio *frmLaudatio::zeigen(QWidget *eltern)
{
    if (!s_offen)
        s_offen = new frmLaudatio(eltern);
    // An open dialog is reused rather than a second one being created.
    Vor_dem_Besitzer_zeigen(s_offen, eltern);
    return s_offen;
}

bool frmLaudatio::eventFilter(QObject *o, QEvent *e)
{
    if (o == Text1) {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
            return true; // typing does nothing
        if (e->type() == QEvent::FocusIn) {
            cmdOK->setFocus();
            // Focus goes to OK, but returning false still lets the text field see its FocusIn.
            return false;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace gemeinsam
