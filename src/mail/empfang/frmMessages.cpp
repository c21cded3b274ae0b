/*
 * Builds the message list dialog: a folder choice (inbox or sent), a sortable four-column list of
 * that folder's messages, marks with or without visible check boxes, and buttons to delete, fetch,
 * write, reply and forward. Choosing a folder stores its path in a shared slot, and ShowMails
 * refills the list from Postablage. A change of the current row reaches listeners on
 * nachrichtZeigen through a zero-delay timer. Fetching and sending run through static function
 * hooks that stay empty until set, and darfSchliessen can veto a close. Column widths are read
 * from the settings store at construction and written back in twips on each close.
 */
#include "mail/empfang/frmMessages.h"

#include "common/AppPfad.h"
#include "common/CenterForm.h"
#include "mail/MailFunktionen.h"
#include "mail/MailOrdner.h"
#include "mail/pop3/Postablage.h"
#include "platform/files/SafeFile.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Dialoge.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbFarbe.h"
#include "speech/Sprachsteuerung.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using sprache::Alles_stoppen;

using dateien::SafeFile;

using einstellungsspeicher::SettingsStore;

using gemeinsam::Benutzerdatenordner;
using gemeinsam::CenterForm;

using ui::FarbeAusWert;
using ui::MsgBox;
using ui::inTwips;
using ui::twips;
using ui::vbExclamation;
using ui::vbInformation;
using ui::vbOKOnly;
using ui::vbQuestion;
using ui::vbYes;
using ui::vbYesNo;

namespace mail {

namespace {

const QString LView = QStringLiteral("LView");
const QString Leeransicht = QStringLiteral("<HTML><HEAD></HEAD><BODY></BODY></HTML>");

// A fixed file in the user data folder; ShowMails writes the empty page into it and the destructor
// removes it.
QString Ansichtsdatei() { return Benutzerdatenordner() + QStringLiteral("mailview.tmp"); }

// A row of the list: the date column sorts by the message's date and the size column by bytes;
// the other columns by their text.
class Listenzeile : public QTreeWidgetItem
{
public:
    // Role holding the sort key: a QDateTime in column 0 and a byte count in column 3; columns 1
    // and 2 carry none.
    static constexpr int Sortierwert = Qt::UserRole + 2;
    bool operator<(const QTreeWidgetItem &andere) const override
    {
        // With no tree the first column's key is used.
        const int s = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant a = data(s, Sortierwert), b = andere.data(s, Sortierwert);
        if (a.isValid() && b.isValid()) {
            // Dates compare as dates; any other pair of keys compares as 64-bit numbers, e.g.
            // sizes 2048 and 512 put the 512-byte row first.
            if (a.userType() == QMetaType::QDateTime && b.userType() == QMetaType::QDateTime) {
                const QDateTime x = a.toDateTime(), y = b.toDateTime();
                if (x != y)
                    return x < y;
            } else if (a.toLongLong() != b.toLongLong()) {
                return a.toLongLong() < b.toLongLong();
            }
            // the same date or size: by the file name, so the order is stable
            return data(0, Qt::UserRole).toString() < andere.data(0, Qt::UserRole).toString();
        }
        // One or both rows lack a key in this column (Von, Betreff), so the base class compares
        // the cells' text.
        return QTreeWidgetItem::operator<(andere);
    }
};

QPushButton *knopf(const QString &text, const QString &tipp, QWidget *eltern)
{
    auto *b = new QPushButton(text, eltern);
    if (!tipp.isEmpty())
        b->setToolTip(tipp);
    return b;
}

} // namespace

// Width of column 0: the widest date-time text in bold, plus the icon, the check indicator, four
// cell margins and 16 pixels. With a focus margin of 2, each margin is 2*2+2 = 6, so 24 + 16
// pixels come on top of text, icon and indicator.
int Datumsbreite(const QTreeWidget *liste)
{
    const QFontMetrics fm(liste->font());
    // bold for unread rows; the picture, a check box and the cell's margins beside the text
    QFont fett = liste->font();
    fett.setBold(true);
    const int text = QFontMetrics(fett).horizontalAdvance(QStringLiteral("00.00.0000 00:00:00"));
    const int rand = liste->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, liste) * 2 + 2;
    const int haken = liste->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, liste);
    const int bild = liste->iconSize().isValid() ? liste->iconSize().width()
                                                 : liste->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, liste);
    return text + bild + haken + 4 * rand + 16;
}

// One folder path shared by every list window; Ordnerwechsel sets it, and ShowMails, Ist_neue_Mail
// and Loesche_Mails read it, so they all work on the folder chosen last.
QString &Aktueller_Mailordner()
{
    static QString ordner;
    return ordner;
}

// Hook for the fetch wizard, empty until set; it returns the wizard's tag, and only "OK" makes the
// list reload.
std::function<QString(QWidget *)> &frmMessages::empfangen()
{
    static std::function<QString(QWidget *)> f;
    return f;
}

// Hook for writing a message; the int is 0 for new, 1 for reply, 2 for forward, as the buttons
// pass it. When it is empty, sendenOeffnen shows a notice instead.
std::function<void(QWidget *, int)> &frmMessages::senden()
{
    static std::function<void(QWidget *, int)> f;
    return f;
}

frmMessages::frmMessages(QWidget *eltern, bool mini) : QDialog(eltern)
{
    setObjectName(QStringLiteral("frmMessages"));
    setWindowTitle(QStringLiteral("Nachrichtenliste"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont schrift(QStringLiteral("Verdana"));
    schrift.setPointSizeF(8.25);
    setFont(schrift);

    // Everything stands on one panel, which scrolls when the window is smaller (Mini).
    inhalt = new QScrollArea(this);
    inhalt->setFrameShape(QFrame::NoFrame);
    auto *panel = new QWidget;
    // The panel is 20 twips smaller each way than the fixed full-size window below, so it fits
    // with the scroll bars off; the Mini size is smaller and scrolls.
    panel->setFixedSize(twips(11320), twips(7900));
    auto *v = new QVBoxLayout(panel);
    auto *titel = new QLabel(QStringLiteral("TormandPRO Mail"), panel);
    titel->setAutoFillBackground(true);
    QPalette pal = titel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    titel->setPalette(pal);
    v->addWidget(titel);

    auto *oben = new QHBoxLayout;
    cmbFolder = new QComboBox(panel);
    cmbFolder->addItem(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("Posteingang"), Pfad_Posteingang());
    cmbFolder->addItem(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("Versandt"), Pfad_Versandt());
    // the row is full: the folder's name keeps its width, the count beside it gives way
    cmbFolder->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmbFolder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    lblCount = new QLabel(QStringLiteral("keine Nachrichten"), panel);
    cmdPost_abholen = knopf(QStringLiteral("&E-&Mails abholen"), QStringLiteral("E-Mails aus dem WEB abholen"), panel);
    chkCheckBox = new QCheckBox(QStringLiteral("&Checkbox sichtbar"), panel);
    Check1 = new QCheckBox(QStringLiteral("Alle &markieren"), panel);
    oben->addWidget(cmbFolder);
    oben->addWidget(lblCount);
    oben->addStretch();
    oben->addWidget(chkCheckBox);
    oben->addWidget(Check1);
    oben->addWidget(cmdPost_abholen);
    v->addLayout(oben);

    lvwMessages = new QTreeWidget(panel);
    lvwMessages->setObjectName(QStringLiteral("lvwMessages"));
    lvwMessages->setHeaderLabels({QStringLiteral("Datum"), QStringLiteral("Von"), QStringLiteral("Betreff"),
                                  QStringLiteral("Größe")});
    lvwMessages->setRootIsDecorated(false);
    // date and time whole (beside the picture and a check box); all four columns without a
    // horizontal scroll bar
    lvwMessages->setColumnWidth(0, Datumsbreite(lvwMessages));
    lvwMessages->setColumnWidth(1, 200);
    lvwMessages->setColumnWidth(2, 240);
    lvwMessages->header()->setSectionsClickable(true);
    lvwMessages->header()->setSortIndicatorShown(false);
    v->addWidget(lvwMessages, 1);

    auto *unten = new QHBoxLayout;
    cmdDelete = knopf(QStringLiteral("&Löschen"), QStringLiteral("E-Mail löschen"), panel);
    cmdNeue_Mail = knopf(QStringLiteral("&Neue E-Mail"), QStringLiteral("E-Mail schreiben"), panel);
    cmdAntwort = knopf(QStringLiteral("&Beantworten"), QStringLiteral("E-Mail beantworten"), panel);
    cmdWeiterleiten = knopf(QStringLiteral("&Weiterleiten"), QStringLiteral("E-Mail weiterleiten"), panel);
    cmdExit = knopf(QStringLiteral("Schließen"), {}, panel);
    for (QPushButton *b : {cmdDelete, cmdNeue_Mail, cmdAntwort, cmdWeiterleiten})
        unten->addWidget(b);
    unten->addStretch();
    unten->addWidget(cmdExit);
    v->addLayout(unten);
    inhalt->setWidget(panel);
    auto *rahmen = new QVBoxLayout(this);
    rahmen->setContentsMargins(0, 0, 0, 0);
    rahmen->addWidget(inhalt);

    if (mini) {
        resize(twips(9600), twips(7200));
    } else {
        setFixedSize(twips(11340), twips(7920));
        inhalt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        inhalt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    connect(cmbFolder, qOverload<int>(&QComboBox::activated), this, &frmMessages::Ordnerwechsel);
    connect(lvwMessages->header(), &QHeaderView::sectionClicked, this, &frmMessages::spalteGeklickt);
    connect(chkCheckBox, &QCheckBox::clicked, this, &frmMessages::chkCheckBox_Click);
    connect(Check1, &QCheckBox::clicked, this, &frmMessages::Check1_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmMessages::Loesche_Mails);
    connect(cmdPost_abholen, &QPushButton::clicked, this, &frmMessages::cmdPost_abholen_Click);
    connect(cmdNeue_Mail, &QPushButton::clicked, this, [this] { sendenOeffnen(0); });
    connect(cmdAntwort, &QPushButton::clicked, this, [this] { sendenOeffnen(1); });
    connect(cmdWeiterleiten, &QPushButton::clicked, this, [this] { sendenOeffnen(2); });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::close);
    // The chosen row is shown once the list has handled the key or click that chose it: showing
    // lets pending events run, and a second arrow key handled inside the first one's handler
    // would leave the highlight behind on the first row.
    m_zeigenUhr = new QTimer(this);
    m_zeigenUhr->setSingleShot(true);
    m_zeigenUhr->setInterval(0);
    connect(m_zeigenUhr, &QTimer::timeout, this, &frmMessages::zeigenJetzt);
    // Only while visible: during construction ShowMails sets the current row before the window
    // shows, and the first showing is left to aktivieren.
    connect(lvwMessages, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item && isVisible())
            m_zeigenUhr->start();
    });

    // Fills the list before the window shows; since it is not yet visible, ShowMails neither
    // writes the view file nor shows a row.
    cmbFolder->setCurrentIndex(0);
    Ordnerwechsel();
    CenterForm(this);
    Alles_stoppen();
    // Stored widths replace the defaults set above; a missing or negative value leaves the
    // default.
    Spaltenbreiten_lesen();
    unChecked();
}

frmMessages::~frmMessages()
{
    Alles_stoppen();
    // The view file lasts only as long as the window.
    QFile::remove(Ansichtsdatei());
}

void frmMessages::Ordnerwechsel()
{
    // The override cursor is restored on every path, including when no folder is chosen (index
    // -1).
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (cmbFolder->currentIndex() >= 0) {
        Aktueller_Mailordner() = cmbFolder->currentData().toString();
        ShowMails();
    }
    QApplication::restoreOverrideCursor();
}

bool frmMessages::Ist_neue_Mail(const QString &name) const
{
    return Postablage::Ist_neue_Mail(Aktueller_Mailordner(), name);
}

void frmMessages::ShowMails()
{
    lvwMessages->clear();
    // An empty page replaces the last shown message in the view file before geleert is emitted.
    if (isVisible())
        Postablage::privatSchreiben(Ansichtsdatei(), Leeransicht.toLatin1());
    emit geleert();
    const QString ordner = Aktueller_Mailordner();
    const QIcon brief = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon wichtig = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const bool sortierenWar = lvwMessages->isSortingEnabled();
    // Sorting is off while rows are added, so they are not re-sorted one by one; it is switched
    // back on afterwards with the remembered column and order.
    lvwMessages->setSortingEnabled(false);
    // switching sorting off makes the headers unclickable: they stay clickable for the first sort
    lvwMessages->header()->setSectionsClickable(true);
    QList<QTreeWidgetItem *> zeilen;
    QFont normal = lvwMessages->font(), fett = normal;
    fett.setBold(true);
    const QBrush blau(FarbeAusWert(0xFF0000)), schwarz(Qt::black);
    for (const Nachrichtenzeile &z : Postablage::ordnerLesen(ordner)) {
        const QString &name = z.name;
        auto *item = new Listenzeile;
        const QString texte[] = {z.datum + QLatin1Char(' ') + z.zeit, z.von, z.betreff, FormatKB(z.groesse)};
        for (int s = 0; s < 4; ++s) {
            item->setText(s, texte[s]);
            item->setForeground(s, z.ungelesen ? blau : schwarz);
            item->setFont(s, z.ungelesen ? fett : normal);
        }
        item->setIcon(0, z.prioritaet == 1 ? wichtig : brief);
        // no date sorts before every dated message
        const QDateTime datum = QDateTime::fromString(z.datum + QLatin1Char(' ') + z.zeit, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        item->setData(0, Listenzeile::Sortierwert, datum.isValid() ? datum : QDateTime::fromSecsSinceEpoch(0));
        item->setData(3, Listenzeile::Sortierwert, z.groesse);
        // The file name with a one-letter prefix; Loesche_Mails drops the first character, so "k"
        // + "a.eml" gives the path folder + "a.eml".
        item->setData(0, Qt::UserRole, QStringLiteral("k") + name);
        // The mark goes where the current mode keeps it: the check state when boxes show, role
        // UserRole+1 otherwise.
        if (m_checkboxen)
            item->setCheckState(0, Qt::Unchecked);
        else
            item->setData(0, Qt::UserRole + 1, false);
        // Unsorted, the list shows the rows in the reverse of the order ordnerLesen returned them.
        zeilen.prepend(item); // each row goes to the top
    }
    lvwMessages->addTopLevelItems(zeilen);
    if (sortierenWar) {
        lvwMessages->setSortingEnabled(true);
        lvwMessages->sortItems(m_sortSpalte, m_sortOrdnung);
    }
    if (zeilen.isEmpty()) {
        lblCount->setText(QStringLiteral("keine Nachrichten"));
    } else {
        // Row 0 becomes current; when the window is visible it is shown at once rather than
        // through the timer.
        lvwMessages->setCurrentItem(lvwMessages->topLevelItem(0));
        if (isVisible())
            zeigenJetzt();
        lblCount->setText(QStringLiteral("%1 Nachricht(en)").arg(zeilen.size()));
    }
}

void frmMessages::spalteGeklickt(int spalte)
{
    // Clicking the sorted column again flips the order, and another column starts ascending. For
    // example, Größe, Größe, Datum gives ascending, then descending, then ascending by date.
    if (spalte == m_sortSpalte)
        m_sortOrdnung = m_sortOrdnung == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sortOrdnung = Qt::AscendingOrder;
    m_sortSpalte = spalte;
    lvwMessages->setSortingEnabled(true);
    lvwMessages->sortItems(spalte, m_sortOrdnung);
}

// zeile must be a valid top-level index; the mark is read from whichever store the current mode
// uses.
bool frmMessages::markiert(int zeile) const
{
    QTreeWidgetItem *item = lvwMessages->topLevelItem(zeile);
    return m_checkboxen ? item->checkState(0) == Qt::Checked : item->data(0, Qt::UserRole + 1).toBool();
}

void frmMessages::alleMarken(bool an)
{
    for (int i = 0; i < lvwMessages->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvwMessages->topLevelItem(i);
        if (m_checkboxen)
            item->setCheckState(0, an ? Qt::Checked : Qt::Unchecked);
        else
            item->setData(0, Qt::UserRole + 1, an);
    }
}

void frmMessages::unChecked() { alleMarken(false); }

// Check boxes shown or hidden; hidden marks are kept in the row.
static void checkboxenZeigen(QTreeWidget *liste, bool zeigen)
{
    for (int i = 0; i < liste->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = liste->topLevelItem(i);
        if (zeigen) {
            const bool an = item->data(0, Qt::UserRole + 1).toBool();
            item->setCheckState(0, an ? Qt::Checked : Qt::Unchecked);
        } else {
            const QVariant cs = item->data(0, Qt::CheckStateRole);
            item->setData(0, Qt::UserRole + 1, cs.isValid() && cs.toInt() == Qt::Checked);
            item->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
}

// Hiding the boxes while Check1 is checked also unchecks Check1 and runs its click, which clears
// every mark and resets its text.
void frmMessages::chkCheckBox_Click()
{
    if (chkCheckBox->isChecked()) {
        if (!m_checkboxen)
            checkboxenZeigen(lvwMessages, true);
        m_checkboxen = true;
        return;
    }
    if (m_checkboxen)
        checkboxenZeigen(lvwMessages, false);
    m_checkboxen = false;
    if (Check1->isChecked()) {
        Check1->setChecked(false);
        Check1_Click();
    }
}

// The branch is chosen by the box's text, not its state: "Alle &markieren" marks every row, checks
// Check1 and switches the text, and any other text clears every mark and switches back. Checking
// Check1 also shows the boxes and ticks chkCheckBox; unchecking hides them only when chkCheckBox
// is off.
void frmMessages::Check1_Click()
{
    if (Check1->isChecked()) {
        if (!m_checkboxen)
            checkboxenZeigen(lvwMessages, true);
        m_checkboxen = true;
        chkCheckBox->setChecked(true);
    } else if (!chkCheckBox->isChecked()) {
        if (m_checkboxen)
            checkboxenZeigen(lvwMessages, false);
        m_checkboxen = false;
    }
    if (Check1->text() == QLatin1String("Alle &markieren")) {
        alleMarken(true);
        Check1->setChecked(true);
        cmdDelete->setFocus();
        Check1->setText(QStringLiteral("Alle &demarkieren"));
    } else {
        alleMarken(false);
        Check1->setChecked(false);
        Check1->setText(QStringLiteral("Alle &markieren"));
    }
}

void frmMessages::zeigenJetzt()
{
    // Stopping the timer keeps a pending start from showing the same row a second time.
    m_zeigenUhr->stop();
    if (QTreeWidgetItem *item = lvwMessages->currentItem())
        emit nachrichtZeigen(item);
}

// Shows the current row now only if a change is still waiting, so the action that follows works on
// the row the viewer shows.
void frmMessages::zeigenNachholen()
{
    if (m_zeigenUhr->isActive())
        zeigenJetzt();
}

void frmMessages::Loesche_Mails()
{
    // the question names the highlighted row, shown in the viewer
    zeigenNachholen();
    const QString ordner = Aktueller_Mailordner();
    QList<QTreeWidgetItem *> marken;
    for (int i = 0; i < lvwMessages->topLevelItemCount(); ++i)
        if (markiert(i))
            marken << lvwMessages->topLevelItem(i);
    auto dateiVon = [&](QTreeWidgetItem *item) {
        return ordner + item->data(0, Qt::UserRole).toString().mid(1);
    };
    QStringList fehler;
    auto loeschen = [&](QTreeWidgetItem *item) {
        QString grund;
        // A failure does not stop the loop: subject and reason are gathered and shown after the
        // list is reloaded.
        if (!Postablage::loeschen(dateiVon(item), &grund))
            fehler << item->text(2) + QStringLiteral(": ") + grund;
    };
    // With several marks and the boxes visible, one question names the count and then each marked
    // file is deleted. Otherwise only the current row is deleted, and hidden marks on more than
    // one row are cleared first.
    if (marken.size() > 1 && m_checkboxen) {
        const QString frage =
            QStringLiteral("Sollen die %1 markierten Nachrichten endgültig gelöschen werden?").arg(marken.size())
            + QStringLiteral("\r\n\r\n\r\nHINWEIS:\r\nWenn Sie wollen das einzelne Mails nicht gelöscht werden, entfernen Sie"
                             "\r\nzuvor das Häkchen vor der Nachricht - und wählen Sie jetzt - \"NEIN\" !!!");
        if (MsgBox(frage, vbYesNo | vbQuestion, QStringLiteral("Löschen"), this) != vbYes)
            return;
        for (QTreeWidgetItem *item : marken)
            loeschen(item);
    } else {
        if (marken.size() > 1)
            unChecked();
        QTreeWidgetItem *item = lvwMessages->currentItem();
        // The question names the message that is deleted: the selected row.
        const QString betreff = item ? item->text(2) : QString();
        const QString von = item ? item->text(1) : QString();
        const QString frage = QStringLiteral("Die aktuell angezeigte Nachricht :\r\n\r\n---") + betreff
                              + QStringLiteral("---\r\n von ") + von + QStringLiteral("\r\n\r\n jetzt endgültig löschen?");
        if (MsgBox(frage, vbYesNo | vbQuestion, QStringLiteral("Löschen"), this) != vbYes)
            return;
        if (item)
            loeschen(item);
    }
    // Reloads the folder so deleted rows disappear; this runs only after a yes.
    Ordnerwechsel();
    if (!fehler.isEmpty())
        MsgBox(QStringLiteral("Diese Nachrichten konnten nicht gelöscht werden:\r\n") + fehler.join(QStringLiteral("\r\n")),
               vbOKOnly | vbExclamation, QStringLiteral("Löschen"), this);
}

void frmMessages::Spaltenbreiten_speichern()
{
    // Widths are stored in twips under "ListHeader 1" to "ListHeader 4", one key per column in
    // order.
    for (int n = 1; n <= 4; ++n)
        SettingsStore::Write(QStringLiteral("TormandPRO"), LView, QStringLiteral("ListHeader %1").arg(n),
                             QString::number(inTwips(lvwMessages->columnWidth(n - 1))));
}

void frmMessages::Spaltenbreiten_lesen()
{
    for (int n = 1; n <= 4; ++n) {
        const QString wert = SettingsStore::Read(QStringLiteral("TormandPRO"), LView, QStringLiteral("ListHeader %1").arg(n));
        bool ok = false;
        const double tw = wert.trimmed().toDouble(&ok);
        if (ok && tw >= 0)
            lvwMessages->setColumnWidth(n - 1, twips(tw));
    }
}

void frmMessages::cmdPost_abholen_Click()
{
    // Without a hook the tag is empty, so nothing is reloaded and the list is not reactivated.
    const QString tag = empfangen() ? empfangen()(this) : QString();
    if (tag == QLatin1String("OK"))
        Ordnerwechsel();
    if (empfangen())
        aktivieren();
}

void frmMessages::sendenOeffnen(int art)
{
    zeigenNachholen();
    if (senden()) {
        senden()(this, art);
        aktivieren();
        return;
    }
    MsgBox(QStringLiteral("Das Senden von E-Mails ist in dieser Version noch nicht enthalten."),
           vbOKOnly | vbInformation, QStringLiteral("Nachrichtenliste"), this);
}

// An unreadable file gives an empty string; each byte becomes one character, read as Latin-1.
QString frmMessages::Datei_lesen(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll());
}

void frmMessages::aktivieren()
{
    emit aktiviert();
    // Lets pending events run before the row is shown.
    QApplication::processEvents();
    if (lvwMessages->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *item = lvwMessages->currentItem();
    if (!item) {
        item = lvwMessages->topLevelItem(0);
        // Signals are blocked so that choosing row 0 does not also start the timer; the row is
        // shown once, just below.
        const QSignalBlocker still(lvwMessages);
        lvwMessages->setCurrentItem(item);
    }
    m_zeigenUhr->stop();
    emit nachrichtZeigen(item);
}

void frmMessages::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_gezeigt)
        return;
    m_gezeigt = true;
    // once shown: the first activation
    QTimer::singleShot(0, this, &frmMessages::aktivieren);
}

void frmMessages::closeEvent(QCloseEvent *e)
{
    // When darfSchliessen is set and returns false, the window stays open; widths are saved only
    // when it really closes.
    if (darfSchliessen && !darfSchliessen()) {
        e->ignore();
        return;
    }
    Spaltenbreiten_speichern();
    QDialog::closeEvent(e);
}

// Every close of the dialog ends here: "Schließen", the title bar, Esc.
void frmMessages::done(int r)
{
    // A false from darfSchliessen returns without closing, so the dialog stays open and no widths
    // are saved.
    if (darfSchliessen && !darfSchliessen())
        return;
    Spaltenbreiten_speichern();
    QDialog::done(r);
}

} // namespace mail
