/*
 * Provides the dialog service through modal Qt dialogs with German texts, whatever the system's
 * language. Each method builds its dialog on the stack, uses the application's name for an empty
 * title and the active window for a missing parent, and runs the dialog with exec(). It then turns
 * the outcome into the service's own result types, with std::nullopt or false for cancel. Open and
 * save share one helper, which also keeps the last folder in m_letzterOrdner, passes the file list
 * through a German-formatting proxy and widens its columns after each folder load. The font dialog
 * is embedded in a larger dialog that adds a colour choice.
 */
#include "platform/ui/InteraktiveDialoge.h"

#include <QApplication>
#include <algorithm>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QInputDialog>
#include <QRegularExpression>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {

namespace {

QString titelOder(const QString &titel)
{
    // An empty title is replaced by the application's name, so every box has a caption.
    return titel.isEmpty() ? QApplication::applicationName() : titel;
}

QWidget *elternOder(QWidget *eltern)
{
    // Without an explicit parent the active window becomes the parent; that is nullptr when no
    // window of the application is active.
    return eltern ? eltern : QApplication::activeWindow();
}

// Maps a result to the standard button with the matching role, so Qt places and treats the button
// like its own; a value outside the enum falls back to Ok.
QMessageBox::StandardButton qtKnopf(MsgErgebnis e)
{
    switch (e) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// With the mnemonics of the system's own boxes: Alt+J, Alt+N, Alt+A, ...
QString knopfText(MsgErgebnis e)
{
    switch (e) {
    case vbOK: return QStringLiteral("OK");
    case vbCancel: return QStringLiteral("&Abbrechen");
    case vbAbort: return QStringLiteral("&Abbrechen");
    case vbRetry: return QStringLiteral("&Wiederholen");
    case vbIgnore: return QStringLiteral("&Ignorieren");
    case vbYes: return QStringLiteral("&Ja");
    case vbNo: return QStringLiteral("&Nein");
    }
    // Reached only for values outside the enum; such a button would show no text.
    return QString();
}

// The file list in German whatever the system's language: sizes and dates as a German user
// writes them (the file system model formats them in the system's language).
class DeutscheDateiliste : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the display text of a QFileSystemModel source is rewritten; every other role, model
        // or invalid index passes through unchanged.
        auto *dateien = qobject_cast<QFileSystemModel *>(sourceModel());
        if (!dateien || role != Qt::DisplayRole || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex quelle = mapToSource(index);
        // Built once on first use and shared by all later calls.
        static const QLocale deutsch(QLocale::German, QLocale::Germany);
        switch (index.column()) {
        case 1:
            // Folders have no size, so they keep whatever text the source model gives them.
            if (dateien->isDir(quelle))
                break;
            // One decimal in 1024-based units with the German decimal comma.
            return deutsch.formattedDataSize(dateien->size(quelle), 1, QLocale::DataSizeTraditionalFormat);
        case 3:
            // Day, month, four-digit year, then hours and minutes on the 24-hour clock.
            return deutsch.toString(dateien->lastModified(quelle), QStringLiteral("dd.MM.yyyy HH:mm"));
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The columns of the list wide enough for what they show: size, type and date are not cut.
void spaltenBreitGenug(QFileDialog &f)
{
    // Every tree view inside the dialog is sized, each measured against its own model and current
    // root folder.
    for (auto *liste : f.findChildren<QTreeView *>()) {
        QHeaderView *kopf = liste->header();
        const QAbstractItemModel *m = liste->model();
        if (!m)
            continue;
        const QModelIndex wurzel = liste->rootIndex();
        const QFontMetrics fm(liste->font());
        // At most 2000 rows are measured, so a huge folder does not stall the dialog on each load.
        const int zeilen = std::min(m->rowCount(wurzel), 2000);
        // Column 0, the file name, keeps its width; only the columns after it are sized.
        for (int spalte = 1; spalte < kopf->count(); ++spalte) {
            // The header text plus 24 pixels is the start, then the widest cell plus 16 wins; e.g.
            // a 40 px header and a 70 px widest cell give max(64, 86) = 86.
            int breite = QFontMetrics(kopf->font()).horizontalAdvance(
                             m->headerData(spalte, Qt::Horizontal).toString()) + 24;
            for (int z = 0; z < zeilen; ++z)
                breite = std::max(breite, fm.horizontalAdvance(m->index(z, spalte, wurzel).data().toString()) + 16);
            kopf->resizeSection(spalte, breite);
        }
    }
}

// The sixteen colours the font dialog offers for the text, as in the classic font dialog.
const QList<QPair<QString, QColor>> &schriftFarben()
{
    static const QList<QPair<QString, QColor>> farben = {
        {QStringLiteral("Schwarz"), QColor(0, 0, 0)},       {QStringLiteral("Dunkelrot"), QColor(128, 0, 0)},
        {QStringLiteral("Grün"), QColor(0, 128, 0)},         {QStringLiteral("Oliv"), QColor(128, 128, 0)},
        {QStringLiteral("Marineblau"), QColor(0, 0, 128)},   {QStringLiteral("Violett"), QColor(128, 0, 128)},
        {QStringLiteral("Blaugrün"), QColor(0, 128, 128)},   {QStringLiteral("Grau"), QColor(128, 128, 128)},
        {QStringLiteral("Silber"), QColor(192, 192, 192)},   {QStringLiteral("Rot"), QColor(255, 0, 0)},
        {QStringLiteral("Hellgrün"), QColor(0, 255, 0)},     {QStringLiteral("Gelb"), QColor(255, 255, 0)},
        {QStringLiteral("Blau"), QColor(0, 0, 255)},         {QStringLiteral("Fuchsie"), QColor(255, 0, 255)},
        {QStringLiteral("Aquamarin"), QColor(0, 255, 255)},  {QStringLiteral("Weiß"), QColor(255, 255, 255)},
    };
    return farben;
}

QIcon farbIcon(const QColor &c)
{
    // A 16×12 swatch filled with the colour, shown beside each entry of the colour list.
    QPixmap pm(16, 12);
    pm.fill(c);
    return QIcon(pm);
}

} // namespace

// Builds the box from the button, icon and default-button parts of stil, runs it modally and maps
// the clicked button back to its MsgErgebnis through zuordnung.
MsgErgebnis InteraktiveDialoge::meldung(const QString &text, int stil, const QString &titel,
                                        QWidget *eltern)
{
    QMessageBox box(elternOder(eltern));
    box.setWindowTitle(titelOder(titel));
    box.setText(text);
    // the lines as the text breaks them, not wrapped short again (up to a width that fits the screen)
    if (auto *l = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        int breitest = 0;
        for (const QString &zeile : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
            breitest = qMax(breitest, l->fontMetrics().horizontalAdvance(zeile));
        // Beyond 800 pixels no minimum is set and the label wraps as usual; e.g. a 300 px widest
        // line gives a 308 px minimum.
        if (breitest <= 800)
            l->setMinimumWidth(breitest + 8);
    }
    // An unknown or combined icon value shows no icon.
    switch (msgSymbol(stil)) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    const auto knoepfe = msgKnopfListe(msgKnoepfe(stil));
    QHash<QAbstractButton *, MsgErgebnis> zuordnung;
    // Buttons are added in msgKnopfListe's order; the one matching the style's default result
    // becomes the Enter button.
    for (MsgErgebnis e : knoepfe) {
        QPushButton *b = box.addButton(qtKnopf(e));
        b->setText(knopfText(e));
        zuordnung.insert(b, e);
        if (e == msgVorgabeErgebnis(stil))
            box.setDefaultButton(b);
    }
    // Esc and closing the window press the button whose result means cancelling this button set.
    const MsgErgebnis abbruch = msgAbbruchErgebnis(msgKnoepfe(stil));
    for (auto it = zuordnung.cbegin(); it != zuordnung.cend(); ++it)
        if (it.value() == abbruch)
            box.setEscapeButton(it.key());
    // wide enough for the whole title beside the title bar's buttons: a short text would leave
    // the box so narrow that the window manager cuts the title short
    if (auto *raster = qobject_cast<QGridLayout *>(box.layout())) {
        QFont titelSchrift = box.font();
        titelSchrift.setBold(true);
        // The caption is measured in bold, plus 140 pixels for the title bar's buttons, and that
        // width becomes an invisible spacer in a new bottom row spanning all columns.
        const int breite = QFontMetrics(titelSchrift).horizontalAdvance(box.windowTitle()) + 140;
        raster->addItem(new QSpacerItem(breite, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                        raster->rowCount(), 0, 1, raster->columnCount());
    }
    box.exec();
    // When no mapped button was clicked, e.g. the box was closed with no escape button set, the
    // set's cancel result is returned.
    return zuordnung.value(box.clickedButton(), abbruch);
}

// An empty text still counts as an answer; only Cancel, Esc or closing the dialog give
// std::nullopt.
std::optional<QString> InteraktiveDialoge::eingabe(const QString &aufforderung,
                                                   const QString &titel, const QString &vorgabe,
                                                   QWidget *eltern)
{
    QInputDialog d(elternOder(eltern));
    d.setWindowTitle(titelOder(titel));
    d.setLabelText(aufforderung);
    d.setTextValue(vorgabe);
    d.setOkButtonText(QStringLiteral("OK"));
    d.setCancelButtonText(QStringLiteral("Abbrechen"));
    // room for the whole caption beside the title bar's buttons; the dialog's layout sets its
    // own minimum, so the width goes to the input field
    QFont titelSchrift = d.font();
    titelSchrift.setBold(true);
    // Bold caption width plus 120 pixels; the layout's left and right margins are taken off, so
    // the whole dialog reaches that width.
    const int breite = QFontMetrics(titelSchrift).horizontalAdvance(d.windowTitle()) + 120;
    if (auto *feld = d.findChild<QLineEdit *>()) {
        const QMargins rand = d.layout() ? d.layout()->contentsMargins() : QMargins();
        feld->setMinimumWidth(breite - rand.left() - rand.right());
    }
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.textValue();
}

// Shared by oeffnen and speichern; in save mode mehrfach has no effect, because save always uses
// AnyFile.
std::optional<DateiErgebnis> InteraktiveDialoge::datei(const DateiDialog &d, bool speichern)
{
    QFileDialog f(elternOder(d.eltern), d.titel);
    // Qt's own widget dialog is required, because the proxy model and the child tree views to
    // resize exist only there.
    f.setOption(QFileDialog::DontUseNativeDialog);
    f.setProxyModel(new DeutscheDateiliste(&f));
    // once it is open: the dialog brings back its stored column widths when it is shown
    QTimer::singleShot(0, &f, [&f] { spaltenBreitGenug(f); });
    // Rows exist only once a folder has loaded, so each finished load triggers a new measurement;
    // the connection ends with f.
    if (auto *dateien = f.findChild<QFileSystemModel *>())
        QObject::connect(dateien, &QFileSystemModel::directoryLoaded, &f, [&f] { spaltenBreitGenug(f); });
    f.setAcceptMode(speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    f.setFileMode(speichern ? QFileDialog::AnyFile
                            : (d.mehrfach ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
    if (speichern && !d.ueberschreibenFragen)
        f.setOption(QFileDialog::DontConfirmOverwrite);
    // Both filter forms end up as Qt's ";;" list; empty pieces are dropped, so an empty filter
    // leaves the dialog's own filter in place.
    const QStringList filter = dateiFilterFuerQt(d.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filter.isEmpty()) {
        f.setNameFilters(filter);
        // The 1-based index is clamped into the list; e.g. filterIndex 5 with two filters selects
        // the second, and 0 selects the first.
        f.selectNameFilter(filter.value(qBound(1, d.filterIndex, int(filter.size())) - 1));
    }
    if (!d.standardEndung.isEmpty())
        f.setDefaultSuffix(d.standardEndung);
    // Order of precedence: the folder asked for, then the last folder chosen in either dialog of
    // this service, then the home folder.
    QString ordner = d.ordner.isEmpty() ? m_letzterOrdner : d.ordner;
    if (ordner.isEmpty())
        ordner = QDir::homePath();
    f.setDirectory(ordner);
    if (!d.dateiname.isEmpty())
        f.selectFile(d.dateiname);
    // An accepted dialog without a selection counts as cancelled.
    if (f.exec() != QDialog::Accepted || f.selectedFiles().isEmpty())
        return std::nullopt;
    DateiErgebnis e;
    e.pfade = f.selectedFiles();
    e.pfad = e.pfade.first();
    // indexOf gives -1 when the chosen filter is not in the list, or when there is no list; that
    // becomes 0 and then 1.
    e.filterIndex = int(filter.indexOf(f.selectedNameFilter())) + 1;
    if (e.filterIndex < 1)
        e.filterIndex = 1;
    // The folder of the first chosen file becomes the start for the next open or save that names
    // no folder.
    m_letzterOrdner = QFileInfo(e.pfad).absolutePath();
    return e;
}

std::optional<DateiErgebnis> InteraktiveDialoge::oeffnen(const DateiDialog &d)
{
    return datei(d, false);
}

std::optional<DateiErgebnis> InteraktiveDialoge::speichern(const DateiDialog &d)
{
    return datei(d, true);
}

std::optional<Schrift> InteraktiveDialoge::schrift(const Schrift &start, QWidget *eltern)
{
    // Qt's font dialog offers no text colour: it is placed in a dialog with a colour list.
    QDialog dlg(elternOder(eltern));
    dlg.setWindowTitle(QStringLiteral("Schriftart"));
    auto *layout = new QVBoxLayout(&dlg);
    auto *fd = new QFontDialog(&dlg);
    // Qt::Widget makes the font dialog a plain child widget inside dlg, and NoButtons hides its OK
    // and Cancel, so only the outer buttons remain.
    fd->setWindowFlags(Qt::Widget);
    fd->setOptions(QFontDialog::NoButtons);
    QFont f(start.name);
    // A size of 0 or less keeps the font's default size.
    if (start.groesse > 0)
        f.setPointSizeF(start.groesse);
    f.setBold(start.fett);
    f.setItalic(start.kursiv);
    f.setUnderline(start.unterstrichen);
    f.setStrikeOut(start.durchgestrichen);
    fd->setCurrentFont(f);
    layout->addWidget(fd);
    // Esc (or Enter) inside the font part ends the whole dialog, not just hides that part.
    QObject::connect(fd, &QDialog::rejected, &dlg, &QDialog::reject);
    QObject::connect(fd, &QDialog::accepted, &dlg, &QDialog::accept);

    auto *zeile = new QHBoxLayout;
    auto *farbLabel = new QLabel(QStringLiteral("&Farbe:"), &dlg);
    zeile->addWidget(farbLabel);
    auto *farbwahl = new QComboBox(&dlg);
    farbLabel->setBuddy(farbwahl); // Alt+F goes to the list; the label shows no "&"
    int gewaehlt = -1;
    const auto &farben = schriftFarben();
    for (int i = 0; i < farben.size(); ++i) {
        farbwahl->addItem(farbIcon(farben[i].second), farben[i].first, farben[i].second);
        // rgb() leaves alpha out, so a translucent version of a list colour still selects that
        // entry.
        if (farben[i].second.rgb() == start.farbe.rgb())
            gewaehlt = i;
    }
    if (gewaehlt < 0) { // a colour outside the list is kept as "Benutzerdefiniert"
        farbwahl->addItem(farbIcon(start.farbe), QStringLiteral("Benutzerdefiniert"), start.farbe);
        gewaehlt = farbwahl->count() - 1;
    }
    farbwahl->setCurrentIndex(gewaehlt);
    zeile->addWidget(farbwahl, 1);
    layout->addLayout(zeile);

    auto *knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(knoepfe);

    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    // Read after dlg has closed; fd still exists as a child of dlg, which lives until return.
    const QFont neu = fd->currentFont();
    Schrift s;
    s.name = neu.family();
    // pointSizeF is -1 for a font sized in pixels; the start size is kept then.
    s.groesse = neu.pointSizeF() > 0 ? neu.pointSizeF() : start.groesse;
    s.fett = neu.bold();
    s.kursiv = neu.italic();
    s.unterstrichen = neu.underline();
    s.durchgestrichen = neu.strikeOut();
    // Taken from the item's data, so the custom entry hands back start.farbe unchanged.
    s.farbe = farbwahl->currentData().value<QColor>();
    return s;
}

std::optional<QColor> InteraktiveDialoge::farbe(const QColor &start, QWidget *eltern)
{
    QColorDialog d(start, elternOder(eltern));
    d.setWindowTitle(QStringLiteral("Farbe"));
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.selectedColor();
}

bool InteraktiveDialoge::drucken(DruckDialog &d, QPrinter *drucker)
{
    // Without a printer from the caller, a local one carries the dialog's values and is dropped on
    // return.
    QPrinter eigener;
    QPrinter *p = drucker ? drucker : &eigener;
    // Copies and range go into the printer before the dialog opens, because the dialog shows the
    // printer's settings; fewer than one copy becomes one.
    p->setCopyCount(qMax(1, d.kopien));
    p->setFromTo(d.von, d.bis);
    QPrintDialog dlg(p, elternOder(d.eltern));
    dlg.setMinMax(d.min, d.max);
    QAbstractPrintDialog::PrintDialogOptions opt = QAbstractPrintDialog::PrintPageRange
                                                   | QAbstractPrintDialog::PrintShowPageSize;
    if (d.auswahl)
        opt |= QAbstractPrintDialog::PrintSelection;
    if (d.inDatei)
        opt |= QAbstractPrintDialog::PrintToFile;
    dlg.setOptions(opt);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Both flags are overwritten, and printing all pages leaves both false; von and bis change
    // only for a page range.
    d.seitenbereich = p->printRange() == QPrinter::PageRange;
    d.auswahl = p->printRange() == QPrinter::Selection;
    if (d.seitenbereich) {
        d.von = p->fromPage();
        d.bis = p->toPage();
    }
    // The chosen count goes back through d, at least 1; e.g. 3 copies leave d.kopien = 3 and the
    // printer at 1, so the caller's loop does not print nine.
    d.kopien = qMax(1, p->copyCount());
    p->setCopyCount(1); // the caller prints each copy itself
    return true;
}

} // namespace ui
