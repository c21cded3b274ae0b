/*
 * A single shared, non-modal font viewer, tracked through s_offen. A radio option sets
 * FontTypeFilter and refills the list through EnumerateFonts, which passes each family to
 * EnumFontFamProc. A change of the current font or of the size scroll bar, or finishing the sample
 * text, runs DrawFontSample, which hands the font to Schriftprobe. Schriftprobe paints SampleText
 * in that font. "&Font übernehmen" merges the sample's size, then its family, into the active
 * document of the open frame.
 */
#include "wordproc/frmFontViewer.h"

#include "common/ProgrammInfo.h"
#include "platform/doccontrol/DocControl.h"
#include "startup/Groessenwahl.h"
#include "wordproc/Schriftarten.h"
#include "wordproc/frmMDIChild.h"
#include "wordproc/frmMDIParent.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

using gemeinsam::ProgrammName;
using gemeinsam::Version_Major;
using gemeinsam::Version_Minor;
using gemeinsam::Version_Revision;

namespace wp {

// Starts at TrueType, and the constructor sets it back to TrueType through option 0.
int FontTypeFilter = Schrift_TrueType;
// Holds the trimmed sample text, which every Schriftprobe paints.
QString SampleText;

namespace {

// The kind each option lists, by the option's index.
constexpr int Filter_der_Option[5] = {Schrift_TrueType, Schrift_Raster, Schrift_Geraet, Schrift_Vektor, -1};

// Becomes null when the viewer is deleted on close, so zeigen builds a new one.
QPointer<frmFontViewer> s_offen;

QString Artentext(int art)
{
    // Anything that is not raster, device or TrueType is labelled vector.
    switch (art) {
    case Schrift_Raster: return QStringLiteral("  (Raster)");
    case Schrift_Geraet: return QStringLiteral("  (Device)");
    case Schrift_TrueType: return QStringLiteral("  (TrueType)");
    default: return QStringLiteral("  (Vektor)");
    }
}

} // namespace

int EnumFontFamProc(const Schriftfamilie &s, QListWidget &liste)
{
    // A family of another kind is skipped. The return value is still 1, so the enumeration goes
    // on.
    if (FontTypeFilter != -1 && FontTypeFilter != s.art)
        return 1;
    // every family once when all kinds are listed; the enumeration gives each name's kinds together
    if (FontTypeFilter == -1 && liste.count() > 0 && liste.item(liste.count() - 1)->text() == s.name)
        return 1;
    auto *item = new QListWidgetItem(s.name, &liste);
    // The kind is stored with the item so DrawFontSample can label it.
    item->setData(Qt::UserRole, s.art);
    return 1;
}

void EnumerateFonts(QListWidget &liste)
{
    liste.clear();
    // Repainting is off while items are added and comes back on once at the end.
    liste.setUpdatesEnabled(false);
    for (const Schriftfamilie &s : Schriftfamilien())
        if (EnumFontFamProc(s, liste) == 0)
            break;
    liste.setUpdatesEnabled(true);
}

void Schriftprobe::Cls()
{
    // An empty sample is painted white only, and cmdUebernehmen_Click ignores it.
    m_leer = true;
    update();
}

void Schriftprobe::zeichnen(const QFont &schrift)
{
    setFont(schrift);
    m_leer = false;
    update();
}

void Schriftprobe::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_leer)
        return;
    p.setPen(Qt::black);
    p.setFont(font());
    // TextDontClip lets large sizes run past the widget's rectangle instead of being cut.
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, SampleText);
}

frmFontViewer *frmFontViewer::offen()
{
    return s_offen;
}

frmFontViewer *frmFontViewer::zeigen(QWidget *frame)
{
    // The viewer is created once. While it stays open, later calls only bring it to the front.
    if (!s_offen) {
        s_offen = new frmFontViewer(frame);
        s_offen->setAttribute(Qt::WA_DeleteOnClose);
    }
    frmFontViewer *f = s_offen;
    f->show();
    f->raise();
    f->activateWindow();
    return f;
}

frmFontViewer::frmFontViewer(QWidget *eltern)
    : QDialog(eltern, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmFontViewer"));
    // The widgets must exist before optFontTypes_Click and FillFontList use them.
    aufbauen();
    setWindowTitle(ProgrammName() + QLatin1Char(' ')
                   + startup::Versionsnummer(Version_Major(), Version_Minor(), Version_Revision()));
    setWindowIcon(QIcon());
    optFontTypes_Click(0);
    FillFontList();
    adjustSize();
    // The size is locked after the first layout, so the viewer cannot be resized.
    setFixedSize(size());
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

frmFontViewer::~frmFontViewer() = default;

void frmFontViewer::aufbauen()
{
    auto *haupt = new QVBoxLayout(this);
    // There is no top or side margin, so the grey header band spans the whole width.
    haupt->setContentsMargins(0, 0, 0, 8);

    lblHeader = new QLabel(this);
    lblHeader->setAutoFillBackground(true);
    QPalette grau = lblHeader->palette();
    grau.setColor(QPalette::Window, QColor(128, 128, 128));
    lblHeader->setPalette(grau);
    lblHeader->setFixedHeight(48);
    auto *kopf = new QHBoxLayout(lblHeader);
    imgIcon = new QLabel(lblHeader);
    imgIcon->setPixmap(QIcon::fromTheme(QStringLiteral("preferences-desktop-font")).pixmap(32, 32));
    lblCaption = new QLabel(QStringLiteral("Font - Viewer"), lblHeader);
    QFont titel = lblCaption->font();
    titel.setPointSize(14);
    titel.setBold(true);
    lblCaption->setFont(titel);
    lblCaption->setStyleSheet(QStringLiteral("color: white"));
    kopf->addWidget(imgIcon);
    kopf->addWidget(lblCaption, 1);
    haupt->addWidget(lblHeader);

    auto *mitte = new QHBoxLayout;
    mitte->setContentsMargins(8, 0, 8, 0);
    haupt->addLayout(mitte);

    auto *links = new QVBoxLayout;
    ctrLstFonts = new QListWidget(this);
    ctrLstFonts->setMinimumWidth(200);
    lblFontsCount = new QLabel(this);
    links->addWidget(ctrLstFonts, 1);
    links->addWidget(lblFontsCount);
    mitte->addLayout(links);

    auto *rechts = new QVBoxLayout;
    auto *frameFontTypes = new QGroupBox(QStringLiteral(" Schrifttypen "), this);
    auto *arten = new QVBoxLayout(frameFontTypes);
    const char *namen[5] = {"TrueType-Schriftarten", "Raster-Schriftarten", "System-Schriftarten",
                            "Vektor-Schriftarten", "Alle Schriftarten"};
    for (int i = 0; i < 5; ++i) {
        optFontTypes[i] = new QRadioButton(QString::fromUtf8(namen[i]), frameFontTypes);
        arten->addWidget(optFontTypes[i]);
        connect(optFontTypes[i], &QRadioButton::clicked, this, [this, i] { optFontTypes_Click(i); });
    }
    rechts->addWidget(frameFontTypes);
    rechts->addWidget(new QLabel(QStringLiteral("Beispieltext:"), this));
    txtSample = new QLineEdit(this);
    // At most 15 characters of sample text.
    txtSample->setMaxLength(15);
    rechts->addWidget(txtSample);
    for (QLabel *&l : lblFontInfos) {
        l = new QLabel(this);
        rechts->addWidget(l);
    }
    rechts->addStretch(1);
    mitte->addLayout(rechts);

    auto *probe = new QHBoxLayout;
    probe->setContentsMargins(8, 0, 8, 0);
    picFontSample = new Schriftprobe(this);
    picFontSample->setMinimumSize(460, 160);
    probe->addWidget(picFontSample, 1);
    auto *leiste = new QVBoxLayout;
    leiste->addWidget(new QLabel(QStringLiteral("+"), this), 0, Qt::AlignHCenter);
    // The size runs against the bar: the top ("+") gives large sizes and the bottom ("-") small
    // ones, through groesse.
    ctrVScroll = new QScrollBar(Qt::Vertical, this);
    leiste->addWidget(ctrVScroll, 1);
    leiste->addWidget(new QLabel(QStringLiteral("-"), this), 0, Qt::AlignHCenter);
    probe->addLayout(leiste);
    haupt->addLayout(probe, 1);

    auto *unten = new QHBoxLayout;
    unten->setContentsMargins(8, 0, 8, 0);
    unten->addWidget(new QLabel(QStringLiteral(" Achtung: Schriftgröße zoombar! "), this));
    unten->addStretch(1);
    cmdUebernehmen = new QPushButton(QStringLiteral("&Font übernehmen"), this);
    cmdZurueck = new QPushButton(QStringLiteral("&Zurück"), this);
    for (QPushButton *b : {cmdUebernehmen, cmdZurueck}) {
        b->setAutoDefault(false);
        unten->addWidget(b);
    }
    haupt->addLayout(unten);

    connect(ctrLstFonts, &QListWidget::itemClicked, this, [this] { DrawFontSample(); });
    connect(ctrLstFonts, &QListWidget::currentRowChanged, this, [this] { DrawFontSample(); });
    connect(ctrVScroll, &QScrollBar::valueChanged, this, [this] { DrawFontSample(); });
    // SampleText follows every keystroke, but the sample is redrawn only when editing ends.
    connect(txtSample, &QLineEdit::textChanged, this, [](const QString &t) { SampleText = t.trimmed(); });
    connect(txtSample, &QLineEdit::editingFinished, this, [this] { DrawFontSample(); });
    // Enter is not typed: it moves on to the next control
    connect(txtSample, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(cmdUebernehmen, &QPushButton::clicked, this, &frmFontViewer::cmdUebernehmen_Click);
    // Closing deletes the viewer because of WA_DeleteOnClose.
    connect(cmdZurueck, &QPushButton::clicked, this, &QDialog::close);
}

void frmFontViewer::optFontTypes_Click(int index)
{
    if (index < 0 || index > 4)
        return;
    optFontTypes[index]->setChecked(true);
    FontTypeFilter = Filter_der_Option[index];
    FillFontList();
}

void frmFontViewer::FillFontList()
{
    // The scroll bar and the list are silenced while refilling, so no redraw runs against a
    // half-filled list. One explicit DrawFontSample follows at the end.
    const QSignalBlocker still(ctrVScroll);
    ctrVScroll->setRange(8, 120);
    {
        const QSignalBlocker ohne(ctrLstFonts);
        EnumerateFonts(*ctrLstFonts);
    }
    lblFontsCount->setText(QString::number(ctrLstFonts->count()) + QStringLiteral(" Schriften gefunden!"));
    if (txtSample->text().trimmed().isEmpty())
        txtSample->setText(QStringLiteral("Beispiel"));
    for (QLabel *l : lblFontInfos)
        l->clear();
    // Value 90 in the range 8..120 gives a size of 120 − 90 = 30 points.
    ctrVScroll->setValue(90);
    if (ctrLstFonts->count() == 0) {
        // No family of this kind was found: the sample is cleared and no info labels are filled.
        picFontSample->Cls();
        return;
    }
    {
        const QSignalBlocker ohne(ctrLstFonts);
        ctrLstFonts->setCurrentRow(0);
    }
    DrawFontSample();
}

int frmFontViewer::groesse() const
{
    const int wert = ctrVScroll->value(), max = ctrVScroll->maximum();
    // Example: value 8 gives 112 points. The bottom value 120 would give 0, so it gives 1 instead.
    return wert < max ? max - wert : 1;
}

void frmFontViewer::DrawFontSample()
{
    QListWidgetItem *item = ctrLstFonts->currentItem();
    // Nothing is drawn without a current, selected item.
    if (!item || !item->isSelected())
        return;
    const int punkte = groesse();
    QFont f(item->text());
    f.setPointSize(punkte);
    f.setBold(false);
    f.setItalic(false);
    picFontSample->zeichnen(f);
    lblFontInfos[0]->setText(QString::number(punkte) + QStringLiteral(" Punkte"));
    // The family is shown as the font actually reports it, with the kind stored on the item.
    lblFontInfos[1]->setText(picFontSample->font().family() + Artentext(item->data(Qt::UserRole).toInt()));
}

void frmFontViewer::cmdUebernehmen_Click()
{
    // the viewer outlives the frame and its documents: without one nothing happens
    frmMDIParent *frame = frmMDIParent::offen();
    frmMDIChild *w = frame ? frame->ActiveForm() : nullptr;
    // Nothing happens without an open frame, an active document with a text control, or a drawn
    // sample.
    if (!w || !w->TXTextControl1 || picFontSample->leer())
        return;
    DocControl &tx = *w->TXTextControl1;
    QTextCharFormat groesse;
    groesse.setFontPointSize(picFontSample->font().pointSize());
    // Each merge carries only one property, so the selection's other character formats stay.
    tx.mergeCurrentCharFormat(groesse);
    QTextCharFormat name;
    name.setFontFamilies(QStringList{picFontSample->font().family()});
    tx.mergeCurrentCharFormat(name);
}

} // namespace wp
