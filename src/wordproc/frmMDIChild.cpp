/*
 * Provides one document window of the MDI frame: a PageView whose DocControl is the editor, plus a
 * ruler. Each window builds its own menus; every item is registered by object name through
 * punktAnlegen and later looked up with punkt() or menue(). aboutToShow handlers
 * (Menu_Beschriftung, Ansicht_oeffnen, Tabelle_oeffnen, fensterListe) refresh texts, enabled and
 * checked states from the control just before a menu opens. Edits set DirtyFlag unless
 * ohneAenderung has raised m_laedt. An event filter takes some Ctrl keys away from the control,
 * and closeEvent runs schliessenErlaubt, which may ask to save.
 */
#include "wordproc/frmMDIChild.h"

#include "common/Beenden.h"
#include "common/NichtVorhanden.h"
#include "common/Still.h"
#include "platform/doccontrol/DocControl.h"
#include "platform/doccontrol/Document.h"
#include "platform/doccontrol/PageView.h"
#include "platform/ui/Dialoge.h"
#include "wordproc/Bearbeiten.h"
#include "wordproc/Datei.h"
#include "wordproc/Global.h"
#include "wordproc/KopfFuss.h"
#include "wordproc/Lineal.h"
#include "wordproc/Regeln.h"
#include "wordproc/frmAbsatzDlg.h"
#include "wordproc/frmFramesDlg.h"
#include "wordproc/frmImageDlg.h"
#include "wordproc/frmListenAttribute.h"
#include "wordproc/frmStyle.h"
#include "wordproc/frmSuchen.h"
#include "wordproc/frmTabs.h"
#include "wordproc/Uebergabe.h"
#include "wordproc/Wiederherstellung.h"
#include "wordproc/frmMDIParent.h"
#include "wordproc/frmPageDlg.h"
#include "wordproc/frmTabelleEinstellungen.h"
#include "wordproc/frmTableDlg.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

using gemeinsam::still;

using ui::MsgBox;
using ui::MsgErgebnis;
using ui::vbExclamation;
using ui::vbNo;
using ui::vbYes;
using ui::vbYesNoCancel;

namespace wp {

// TXTextControl1 points at the control owned by m_seiten, which is a child of this window, so the
// pointer stays valid for the window's lifetime.
frmMDIChild::frmMDIChild(frmMDIParent &frame) : QWidget(nullptr), m_frame(frame)
{
    setWindowTitle(QStringLiteral("Namenlos"));
    m_seiten = new PageView(this);
    TXTextControl1 = &m_seiten->control();
    TXRuler1 = new Lineal(*TXTextControl1, this);
    resize(600, 400);

    DocControl &tx = *TXTextControl1;
    // a new document: A4 in the centred view; the right mouse button brings the edit menu
    {
        // The page size is set while the Quiet object lives, which ends at the closing brace,
        // before the view mode and signal connections below.
        wp::Document::Quiet still(tx.dokument());
        tx.setPageWidth(11906);
        tx.setPageHeight(16837);
    }
    // Mode 2 matches the "Zentriert" menu item, which is checked by default below (i == 2).
    tx.setViewMode(2);
    // Without the control's own context menu, only the MouseDown handler below reacts to the right
    // button.
    tx.setContextMenuPolicy(Qt::NoContextMenu);

    // Loading runs inside ohneAenderung, so changes made while m_laedt is set do not mark the
    // document as modified.
    connect(&tx, &DocControl::Change, this, [this] {
        if (!m_laedt)
            DirtyFlag = true;
    });
    connect(&tx, &DocControl::Notify, this, &frmMDIChild::zustandGeaendert);
    connect(&tx, &DocControl::SelChange, this, &frmMDIChild::zustandGeaendert);
    // the right mouse button: the picture's dialog on a selected picture, else the edit menu
    connect(&tx, &DocControl::MouseDown, this, [this](int knopf, int, int, int) {
        if (knopf != 2)
            return;
        // With a picture selected, its dialog replaces the menu entirely.
        if (TXTextControl1->ObjectSelected()) {
            ShowImageDialog(*TXTextControl1, this);
            return;
        }
        // The menu texts and states are refreshed before the menu pops up at the mouse.
        Menu_Beschriftung();
        menue(QStringLiteral("mnuBearbeiten"))->popup(QCursor::pos());
    });
    connect(&tx, &DocControl::GotFocus, this, [this] {
        // The sub window is activated only when a different one is current, so focusing an already
        // active document does nothing to the MDI area.
        if (QMdiSubWindow *sw = m_frame.rahmen(this); sw && m_frame.mdiArea()->currentSubWindow() != sw)
            m_frame.mdiArea()->setActiveSubWindow(sw);
        TXTextControl1->clearObjectSelection();
    });
    // a page turned to landscape or back gets the zoom that fits it into the window
    connect(&tx.dokument(), &wp::Document::pageChanged, this, [this] {
        // m_quer holds the orientation from the last zoomNachBreite. Only a change between
        // portrait and landscape rezooms; other page changes keep the user's zoom.
        if ((TXTextControl1->PageWidth() > TXTextControl1->PageHeight()) != m_quer)
            zoomNachBreite();
    });
    // a click into a field: what the field holds
    connect(&tx, &DocControl::FieldClicked, this, [this](int nummer) {
        ui::MsgBox(QStringLiteral("Feld Nr.: ") + QString::number(nummer) + QStringLiteral(" Text ist: ")
                       + TXTextControl1->FieldText(nummer),
                   ui::vbInformation, QStringLiteral("Feldinformationen"), this);
    });
    connect(&tx, &DocControl::HeaderFooterActivated, this, [this](int art) { KopfFussAktiviert(*this, art); });
    connect(&tx, &DocControl::HeaderFooterDeactivated, this, [this] { KopfFussDeaktiviert(*this); });
    // the window sees the keys before the control does
    tx.installEventFilter(this);

    // Runs last, because the menu actions capture TXTextControl1 and the frame.
    menuesAufbauen();
}

// Disconnecting first keeps control signals sent during teardown away from lambdas of this
// half-destroyed window. Only top-level menus are in m_menueListe, because they have no parent;
// submenus belong to their parent menu.
frmMDIChild::~frmMDIChild()
{
    disconnect(TXTextControl1, nullptr, this, nullptr);
    qDeleteAll(m_menueListe);
}

// The previous value is restored instead of false, so nested calls keep m_laedt true until the
// outermost one returns.
void frmMDIChild::ohneAenderung(const std::function<void()> &f)
{
    const bool vorher = m_laedt;
    m_laedt = true;
    f();
    m_laedt = vorher;
}

QAction *frmMDIChild::punktAnlegen(QMenu *m, const QString &name, const QString &text,
                                   const QKeySequence &taste, std::function<void()> aktion)
{
    auto *a = m->addAction(text);
    a->setObjectName(name);
    if (!taste.isEmpty())
        a->setShortcut(taste);
    // An item without an action gets no handler here; callers such as the "Kopf und Fußzeilen"
    // item connect triggered(bool) themselves to receive the checked state.
    if (aktion)
        connect(a, &QAction::triggered, this, [aktion = std::move(aktion)] { aktion(); });
    // Registration under the name is what lets punkt() find the item later; the menu refresh
    // handlers depend on these exact names.
    m_punkte.insert(name, a);
    return a;
}

// Example: 150 creates "mnuZoom150" with text "150%". Ansicht_oeffnen later reads the zoom back
// from this text, so the text format must stay as built here.
void frmMDIChild::zoomPunkt(QMenu *m, int prozent)
{
    const QString text = QString::number(prozent) + QLatin1Char('%');
    QAction *a = punktAnlegen(m, QStringLiteral("mnuZoom") + QString::number(prozent), text, {},
                              [this, prozent] { setZoom(prozent); });
    a->setCheckable(true);
    a->setChecked(prozent == 100);
}

void frmMDIChild::menuesAufbauen()
{
    frmMDIParent &f = m_frame;
    // A menu without a parent is created free-standing and collected in m_menueListe so that the
    // destructor deletes it.
    auto menue = [this](QMenu *oben, const QString &name, const QString &text) {
        QMenu *m = oben ? oben->addMenu(text) : new QMenu(text);
        m->setObjectName(name);
        m_menues.insert(name, m);
        if (!oben)
            m_menueListe.append(m);
        return m;
    };
    // The lambda reads the pointer when an item fires, not when it is built.
    auto tx = [this] { return TXTextControl1; };
    const QKeySequence ohne;

    QMenu *m = menue(nullptr, QStringLiteral("mnuDatei"), QStringLiteral("&Datei"));
    punktAnlegen(m, QStringLiteral("mnuNeu"), QStringLiteral("&Neu"), QKeySequence(Qt::CTRL | Qt::Key_N),
                 [&f] { FileNew(f); });
    punktAnlegen(m, QStringLiteral("mnuOeffnen"), QStringLiteral("&Öffnen..."), QKeySequence(Qt::CTRL | Qt::Key_O),
                 [&f] { QString p; FileOpen(f, p); });
    punktAnlegen(m, QStringLiteral("mnuSpeichern"), QStringLiteral("&Speichern"), QKeySequence(Qt::CTRL | Qt::Key_S),
                 [&f] { FileSave(f); });
    punktAnlegen(m, QStringLiteral("mnuSpeichernUnter"), QStringLiteral("Speichern &unter"), ohne,
                 [&f] { FileSaveAs(f); });
    punktAnlegen(m, QStringLiteral("mnuExport"), QStringLiteral("&Export..."), ohne, [&f] { FileExport(f); });
    m->addSeparator();
    punktAnlegen(m, QStringLiteral("mnuEMail"), QStringLiteral("Import E-&Mail  \"*.eml\""), ohne,
                 [this] { EMail_Import(*this); });
    m->addSeparator();
    punktAnlegen(m, QStringLiteral("mnuSeiteEinrichten"), QStringLiteral("Seite einrichten"), ohne,
                 [this] { Seite_einrichten(); });
    punktAnlegen(m, QStringLiteral("mnuDruckvorschau"), QStringLiteral("Druck&vorschau"), ohne,
                 [&f] { ShowPreview(f); });
    punktAnlegen(m, QStringLiteral("mnuDrucken"), QStringLiteral("&Drucken"), QKeySequence(Qt::CTRL | Qt::Key_P),
                 [&f] { FilePrint(f); });
    m->addSeparator();
    punktAnlegen(m, QStringLiteral("mnuBeenden"), QStringLiteral("&Beenden"), ohne, [&f] { f.close(); });

    m = menue(nullptr, QStringLiteral("mnuBearbeiten"), QStringLiteral("&Bearbeiten"));
    punktAnlegen(m, QStringLiteral("mnuUndo"), QStringLiteral("&Rückgängig"), ohne, [this] { TXTextControl1->Undo(); });
    punktAnlegen(m, QStringLiteral("mnuRedo"), QStringLiteral("&Wiederholen"), ohne, [this] { TXTextControl1->Redo(); });
    m->addSeparator();
    punktAnlegen(m, QStringLiteral("mnuAusschneiden"), QStringLiteral("&Ausschneiden"),
                 QKeySequence(Qt::CTRL | Qt::Key_X), [tx] { EditCut(*tx()); });
    punktAnlegen(m, QStringLiteral("mnuKopieren"), QStringLiteral("&Kopieren"), QKeySequence(Qt::CTRL | Qt::Key_C),
                 [tx] { EditCopy(*tx()); });
    punktAnlegen(m, QStringLiteral("mnuEinfuegen"), QStringLiteral("E&infügen"), QKeySequence(Qt::CTRL | Qt::Key_V),
                 [tx] { EditPaste(*tx()); });
    punktAnlegen(m, QStringLiteral("mnuLoeschen"), QStringLiteral("&Löschen"), QKeySequence(Qt::Key_Delete),
                 [tx] { EditDelete(*tx()); });
    m->addSeparator();
    punktAnlegen(m, QStringLiteral("mnuSuchen"), QStringLiteral("&Suchen..."), QKeySequence(Qt::CTRL | Qt::Key_F),
                 [&f] { EditFindReplace(f, 1); });
    punktAnlegen(m, QStringLiteral("mnuErsetzen"), QStringLiteral("&Ersetzen..."), QKeySequence(Qt::CTRL | Qt::Key_H),
                 [&f] { EditFindReplace(f, 2); });
    m->addSeparator();
    punktAnlegen(m, QStringLiteral("mnuAllesMarkieren"), QStringLiteral("Alles &Markieren"),
                 QKeySequence(Qt::CTRL | Qt::Key_A), [tx] { EditSelectAll(*tx()); });
    m->addSeparator();
    QMenu *s = menue(m, QStringLiteral("mnuTextSenden"), QStringLiteral("&Text senden"));
    punktAnlegen(s, QStringLiteral("mnuText_zu_Tormand"), QStringLiteral("&Text zu Tormand"), ohne,
                 [&f] { Text_zu_Tormand(f, false); });
    punktAnlegen(s, QStringLiteral("mnuHinzufuegen_zu_Tormand"), QStringLiteral("&Hinzufügen (zu Tormand)"), ohne,
                 [&f] { Text_zu_Tormand(f, true); });
    punktAnlegen(m, QStringLiteral("mnuVorlesen"), QStringLiteral("Dokument &Vorlesen"), ohne,
                 [&f] { f.Lesen_Text(); });
    punktAnlegen(m, QStringLiteral("mnuStop"), QStringLiteral("ST&OP"), ohne, [&f] { f.Toolbar1_ButtonClick(QStringLiteral("Stop")); });
    // Also used by the right-button popup, so the edit menu's labels are current however it opens.
    connect(m, &QMenu::aboutToShow, this, &frmMDIChild::Menu_Beschriftung);

    m = menue(nullptr, QStringLiteral("mnuAnsicht"), QStringLiteral("&Ansicht"));
    // The index i is the view mode passed to setAnsicht; this order must match the names listed in
    // setAnsicht.
    const QStringList modi = {QStringLiteral("&Normal"), QStringLiteral("&Layout"), QStringLiteral("&Zentriert ")};
    const QStringList modusNamen = {QStringLiteral("mnuNormal"), QStringLiteral("mnuLayout"), QStringLiteral("mnuZentriert")};
    for (int i = 0; i < 3; ++i) {
        QAction *a = punktAnlegen(m, modusNamen[i], modi[i], ohne, [this, i] { setAnsicht(i); });
        a->setCheckable(true);
        a->setChecked(i == 2);
    }
    m->addSeparator();
    QAction *kopfFuss = punktAnlegen(m, QStringLiteral("mnuKopfFuss"), QStringLiteral("&Kopf und Fußzeilen"), ohne, {});
    kopfFuss->setCheckable(true);
    connect(kopfFuss, &QAction::triggered, this, [this](bool an) { KopfUndFusszeilen(*this, an); });
    m->addSeparator();
    // All four bars start checked.
    const struct { const char *name, *text; std::function<void()> umschalten; } leisten[] = {
        {"mnuSymbolleiste", "&Symbolleiste", [&f] { ToggleToolbar(f); }},
        {"mnuFormatierungsleiste", "&Formatierungsleiste", [&f] { ToggleFormatBar(f); }},
        {"mnuLineal", "&Lineal", [this] { ToggleRuler(*this); }},
        {"mnuStatusZeile", "&Status Zeile", [&f] { ToggleStatusBar(f); }},
    };
    for (const auto &l : leisten) {
        QAction *a = punktAnlegen(m, QString::fromUtf8(l.name), QString::fromUtf8(l.text), ohne, l.umschalten);
        a->setCheckable(true);
        a->setChecked(true);
    }
    m->addSeparator();
    QAction *zeichen = punktAnlegen(m, QStringLiteral("mnuSteuerzeichen"), QStringLiteral("Steuer&zeichen"), ohne, {});
    zeichen->setCheckable(true);
    connect(zeichen, &QAction::triggered, this, [this](bool an) { setSteuerzeichen(an); });
    m->addSeparator();
    s = menue(m, QStringLiteral("mnuZoom"), QStringLiteral("&Zoom"));
    for (int p : {10, 20, 25, 50, 75, 100, 150, 200, 250, 300, 400})
        zoomPunkt(s, p);
    // The zoom submenu's check marks and the header/footer item's enabled state are refreshed each
    // time the view menu opens.
    connect(m, &QMenu::aboutToShow, this, &frmMDIChild::Ansicht_oeffnen);

    m = menue(nullptr, QStringLiteral("mnuEinfuegenMenue"), QStringLiteral("&Einfügen"));
    punktAnlegen(m, QStringLiteral("mnuText"), QStringLiteral("&Text..."), ohne, [&f] { InsertTextFile(f); });
    s = menue(m, QStringLiteral("mnuGrafik"), QStringLiteral("&Grafik"));
    punktAnlegen(s, QStringLiteral("mnuGrafikFixieren"), QStringLiteral("&An aktueller Position fixieren"), ohne,
                 [this] { InsertImage(*TXTextControl1, true, this); });
    punktAnlegen(s, QStringLiteral("mnuGrafikObjekt"),
                 QStringLiteral("Als  bewegliches &Objekt... (verschieben mit ALT und linke Maus)"), ohne,
                 [this] { InsertImage(*TXTextControl1, false, this); });
    m->addSeparator();
    punktAnlegen(m, QStringLiteral("mnuSeitenumbruch"), QStringLiteral("&Seitenumbruch"), ohne,
                 [tx] { InsertPageBreak(*tx()); });

    m = menue(nullptr, QStringLiteral("mnuFormat"), QStringLiteral("F&ormat"));
    punktAnlegen(m, QStringLiteral("mnuZeichen"), QStringLiteral("&Zeichen..."), ohne,
                 [this] { FormatCharacter(*TXTextControl1, this); });
    punktAnlegen(m, QStringLiteral("mnuAbsatz"), QStringLiteral("&Absatz..."), ohne,
                 [this] { frmAbsatzDlg(*TXTextControl1, this).exec(); });
    s = menue(m, QStringLiteral("mnuAufzaehlung"), QStringLiteral("Aufzählung und &Nummerierung"));
    const QStringList listen = {QStringLiteral("Bullets"), QStringLiteral("1, 2, 3"), QStringLiteral("A, B, C"),
                                QStringLiteral("a, b, c"), QStringLiteral("I, II, III, IV"),
                                QStringLiteral("i, ii, iii, iv")};
    // Names run from "mnuListe2" to "mnuListe7". Bullets pass 2 to SetList, "1, 2, 3" passes 3,
    // and so on up to "i, ii, iii, iv", which passes 7.
    for (int i = 0; i < listen.size(); ++i)
        punktAnlegen(s, QStringLiteral("mnuListe") + QString::number(i + 2), listen[i], ohne,
                     [tx, i] { SetList(*tx(), i + 2); });
    s->addSeparator();
    punktAnlegen(s, QStringLiteral("mnuEinzugGroesser"), QStringLiteral("Einzug ver&größern"), ohne,
                 [tx] { ChangeListIndent(*tx(), true); });
    punktAnlegen(s, QStringLiteral("mnuEinzugKleiner"), QStringLiteral("Einzug ver&kleinern"), ohne,
                 [tx] { ChangeListIndent(*tx(), false); });
    s->addSeparator();
    punktAnlegen(s, QStringLiteral("mnuListenAttribute"), QStringLiteral("&Attribute..."), ohne,
                 [this] { frmListenAttribute(*TXTextControl1, this).exec(); });
    punktAnlegen(m, QStringLiteral("mnuTabs"), QStringLiteral("T&abs..."), ohne,
                 [this] { frmTabs(*TXTextControl1, this).exec(); });
    punktAnlegen(m, QStringLiteral("mnuStyle"), QStringLiteral("&Style..."), ohne,
                 [this] { frmStyle(*TXTextControl1, this).exec(); });
    m->addSeparator();
    punktAnlegen(m, QStringLiteral("mnuRahmen"), QStringLiteral("&Rahmen und Linien (Absatz)"), ohne,
                 [this] { ShowFramesDialog(*TXTextControl1, this); });
    punktAnlegen(m, QStringLiteral("mnuTextFarbe"), QStringLiteral("&Text Farbe..."), ohne,
                 [this] { ChooseColor(*TXTextControl1, 1, this); });
    punktAnlegen(m, QStringLiteral("mnuHintergrundFarbe"), QStringLiteral("&Hintergrund Farbe..."), ohne,
                 [this] { ChooseColor(*TXTextControl1, 2, this); });
    punktAnlegen(m, QStringLiteral("mnuGrafikFormat"), QStringLiteral("&Grafik..."), ohne,
                 [this] { ShowImageDialog(*TXTextControl1, this); });
    // "&Grafik..." only while a picture is selected
    connect(m, &QMenu::aboutToShow, this, [this] {
        // The item is enabled only while a picture is selected.
        punkt(QStringLiteral("mnuGrafikFormat"))->setEnabled(TXTextControl1->ObjectSelected());
    });
    m->addSeparator();
    punktAnlegen(m, QStringLiteral("mnuFontviewer"), QStringLiteral("&Fontviewer - Schriftarten"), ohne,
                 [&f] { f.Toolbar1_ButtonClick(QStringLiteral("Schriften")); });

    m = menue(nullptr, QStringLiteral("mnuTabelle"), QStringLiteral("&Tabelle"));
    s = menue(m, QStringLiteral("mnuTabelleEinfuegen"), QStringLiteral("&Einfügen"));
    // An item's name is its text without "&" and with whitespace collapsed. For example, "Spalten
    // &Links" becomes "mnuTabelleEinfuegen_Spalten Links". Tabelle_oeffnen looks items up by
    // exactly these strings.
    const QList<QPair<const char *, std::function<void()>>> einfuegen = {
        {"&Tabelle", [this] { ShowTableDialog(*TXTextControl1, this); }},
        {"Spalten  &Links", [tx] { tx()->TableInsertColumn(1); }},
        {"Spalten &Rechts", [tx] { tx()->TableInsertColumn(2); }},
        {"Zeilen &oben", [tx] { tx()->TableInsertRows(1, 1); }},
        {"Zeilen &unten", [tx] { tx()->TableInsertRows(2, 1); }}};
    for (const auto &[t, aktion] : einfuegen)
        punktAnlegen(s, QStringLiteral("mnuTabelleEinfuegen_") + QString::fromUtf8(t).remove(QLatin1Char('&')).simplified(),
                     QString::fromUtf8(t), ohne, aktion);
    s = menue(m, QStringLiteral("mnuTabelleLoeschen"), QStringLiteral("&Löschen"));
    // "Tabelle" deletes the whole table by selecting it and then deleting the selected rows.
    const QList<QPair<const char *, std::function<void()>>> loeschen = {
        {"&Tabelle", [tx] { SelectTable(*tx()); tx()->TableDeleteRows(); }},
        {"&Zeilen", [tx] { tx()->TableDeleteRows(); }},
        {"&Spalten", [tx] { tx()->TableDeleteColumn(); }}};
    for (const auto &[t, aktion] : loeschen)
        punktAnlegen(s, QStringLiteral("mnuTabelleLoeschen_") + QString::fromUtf8(t).remove(QLatin1Char('&')),
                     QString::fromUtf8(t), ohne, aktion);
    s = menue(m, QStringLiteral("mnuTabelleMarkieren"), QStringLiteral("&Markieren"));
    const QList<QPair<const char *, std::function<void()>>> markieren = {
        {"&Tabelle", [tx] { SelectTable(*tx()); }},
        {"&Zeile", [tx] { SelectTableRow(*tx()); }},
        {"&Zelle", [tx] { SelectTableCell(*tx()); }}};
    for (const auto &[t, aktion] : markieren)
        punktAnlegen(s, QStringLiteral("mnuTabelleMarkieren_") + QString::fromUtf8(t).remove(QLatin1Char('&')),
                     QString::fromUtf8(t), ohne, aktion);
    QAction *linien = punktAnlegen(m, QStringLiteral("mnuTabelleLinien"), QStringLiteral("&Tabelle Linien"), ohne,
                                   [tx] { tx()->setTableGridLines(!tx()->TableGridLines()); });
    linien->setCheckable(true);
    punktAnlegen(m, QStringLiteral("mnuTabelleEinstellungen"), QStringLiteral("&Einstellungen..."), ohne,
                 [this] { frmTabelleEinstellungen(*TXTextControl1, this).exec(); });
    connect(m, &QMenu::aboutToShow, this, &frmMDIChild::Tabelle_oeffnen);

    m = menue(nullptr, QStringLiteral("mnuExtras"), QStringLiteral("E&xtras"));
    punktAnlegen(m, QStringLiteral("mnuSprachausgabe"), QStringLiteral("&Sprachausgabe (Optionen)"), ohne,
                 [&f] { still([&f] { f.Toolbar1_ButtonClick(QStringLiteral("Optionen")); }); });
    punktAnlegen(m, QStringLiteral("mnuE_Mail_Anhang"), QStringLiteral("&Versand als E-Mail Anhang"), ohne,
                 [&f] { Versand_als_Anhang(f); });

    m = menue(nullptr, QStringLiteral("mnuFenster"), QStringLiteral("&Fenster"));
    // The window list is rebuilt on every opening, so it always matches the open documents.
    connect(m, &QMenu::aboutToShow, this, [this, m] { fensterListe(m); });
    using A = frmMDIParent::Anordnung;
    punktAnlegen(m, QStringLiteral("mnuUeberlappend"), QStringLiteral("Ü&berlappend"), ohne,
                 [&f] { f.anordnen(A::Ueberlappend); });
    punktAnlegen(m, QStringLiteral("mnuUebereinander"), QStringLiteral("&Übereinander"), ohne,
                 [&f] { f.anordnen(A::Uebereinander); });
    punktAnlegen(m, QStringLiteral("mnuNebeneinander"), QStringLiteral("&Nebeneinander"), ohne,
                 [&f] { f.anordnen(A::Nebeneinander); });
    punktAnlegen(m, QStringLiteral("mnuSymboleAnordnen"), QStringLiteral("&Symbole anordnen"), ohne,
                 [&f] { f.anordnen(A::Symbole); });

    m = menue(nullptr, QStringLiteral("mnuHilfeMenue"), QStringLiteral("&?"));
    punktAnlegen(m, QStringLiteral("mnuHilfe"), QStringLiteral("&Hilfe"), QKeySequence(Qt::Key_F1),
                 [&f] { f.hilfe(); });
    m->addSeparator();
    punktAnlegen(m, QStringLiteral("mnuInfo"), QStringLiteral("&Info..."), ohne, [&f] { f.info(); });
}

void frmMDIChild::fensterListe(QMenu *m)
{
    // Only entries marked with the "fensterliste" property are removed; the arrangement items
    // stay.
    for (QAction *a : m->actions())
        if (a->property("fensterliste").toBool())
            delete a;
    // After the removal, the first action is "Überlappend", so the window list and its separator
    // are inserted above it.
    QAction *erster = m->actions().value(0);
    const QList<frmMDIChild *> fenster = m_frame.dokumente();
    for (int i = 0; i < fenster.size(); ++i) {
        frmMDIChild *w = fenster[i];
        // Entries are numbered "&1", "&2" and so on in the frame's order; the active document's
        // entry is checked.
        auto *a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(w->caption()), m);
        a->setProperty("fensterliste", true);
        a->setCheckable(true);
        a->setChecked(w == m_frame.ActiveForm());
        // QPointer turns into null when that window is destroyed, so a stale entry does nothing.
        connect(a, &QAction::triggered, this, [this, w = QPointer<frmMDIChild>(w)] {
            if (w)
                if (QMdiSubWindow *sw = m_frame.rahmen(w))
                    m_frame.mdiArea()->setActiveSubWindow(sw);
        });
        m->insertAction(erster, a);
    }
    // The separator is added only when there are entries above it.
    if (!fenster.isEmpty()) {
        auto *t = new QAction(m);
        t->setSeparator(true);
        t->setProperty("fensterliste", true);
        m->insertAction(erster, t);
    }
}

void frmMDIChild::Tabelle_oeffnen()
{
    const DocControl &tx = *TXTextControl1;
    // "drin" (a table at the input position) gates the delete and select submenus and
    // "Einstellungen" as a whole.
    const bool drin = tx.TableAtInputPos() != 0;
    punkt(QStringLiteral("mnuTabelleLinien"))->setChecked(tx.TableGridLines());
    punkt(QStringLiteral("mnuTabelleEinfuegen_Tabelle"))->setEnabled(tx.TableCanInsert());
    for (const char *p : {"Spalten Links", "Spalten Rechts"})
        punkt(QStringLiteral("mnuTabelleEinfuegen_") + QString::fromUtf8(p))->setEnabled(tx.TableCanInsertColumn());
    for (const char *p : {"Zeilen oben", "Zeilen unten"})
        punkt(QStringLiteral("mnuTabelleEinfuegen_") + QString::fromUtf8(p))->setEnabled(tx.TableCanInsertRow());
    menue(QStringLiteral("mnuTabelleLoeschen"))->setEnabled(drin);
    // Deleting the table uses the row check, because that action deletes the table as selected
    // rows.
    punkt(QStringLiteral("mnuTabelleLoeschen_Tabelle"))->setEnabled(tx.TableCanDeleteRow());
    punkt(QStringLiteral("mnuTabelleLoeschen_Zeilen"))->setEnabled(tx.TableCanDeleteRow());
    punkt(QStringLiteral("mnuTabelleLoeschen_Spalten"))->setEnabled(tx.TableCanDeleteColumn());
    menue(QStringLiteral("mnuTabelleMarkieren"))->setEnabled(drin);
    for (const char *p : {"Tabelle", "Zeile", "Zelle"})
        punkt(QStringLiteral("mnuTabelleMarkieren_") + QString::fromUtf8(p))->setEnabled(drin);
    punkt(QStringLiteral("mnuTabelleEinstellungen"))->setEnabled(drin);
}

void frmMDIChild::Seite_einrichten()
{
    // The ruler and the frame's orientation state are updated only when the page dialog reports a
    // change.
    if (ShowPageSetup(*TXTextControl1, this)) {
        TXRuler1->update();
        m_frame.Bild_hoch_oder_quer();
    }
}

void frmMDIChild::Menu_Beschriftung()
{
    DocControl &tx = *TXTextControl1;
    // The read-aloud item's text and enabled state depend on whether text is selected and whether
    // the document is empty.
    const Vorlesepunkt v = vorlesepunkt(!tx.textCursor().selectedText().isEmpty(), tx.document()->isEmpty());
    punkt(QStringLiteral("mnuVorlesen"))->setText(v.text);
    punkt(QStringLiteral("mnuVorlesen"))->setEnabled(v.aktiv);
    // An undo or redo kind of 0 means nothing to undo or redo, so that item is disabled.
    const int u = tx.UndoKind(), r = tx.RedoKind();
    punkt(QStringLiteral("mnuUndo"))->setText(undoBeschriftung(u));
    punkt(QStringLiteral("mnuUndo"))->setEnabled(u != 0);
    punkt(QStringLiteral("mnuRedo"))->setText(redoBeschriftung(r));
    punkt(QStringLiteral("mnuRedo"))->setEnabled(r != 0);
    const bool kopieren = tx.CanCopy();
    punkt(QStringLiteral("mnuAusschneiden"))->setEnabled(kopieren);
    punkt(QStringLiteral("mnuKopieren"))->setEnabled(kopieren);
    punkt(QStringLiteral("mnuEinfuegen"))->setEnabled(tx.CanPaste());
}

void frmMDIChild::Ansicht_oeffnen()
{
    punkt(QStringLiteral("mnuKopfFuss"))->setEnabled(ansicht() != 0);
    // An item is checked when its text converts to the current zoom. A zoom that is not in the
    // list, as zoomNachBreite can produce, leaves every item unchecked.
    for (QAction *a : menue(QStringLiteral("mnuZoom"))->actions())
        a->setChecked(zoomAusBeschriftung(a->text()) == zoom());
}

int frmMDIChild::zoom() const
{
    return TXTextControl1->ZoomFactor();
}

// Returns false without touching the ruler when zoomErlaubt refuses the value or the control
// rejects it, so the ruler never shows a zoom the control does not have.
bool frmMDIChild::setZoom(int prozent)
{
    if (!zoomErlaubt(prozent) || !TXTextControl1->setZoomFactor(prozent))
        return false;
    TXRuler1->setZoom(prozent);
    return true;
}

int frmMDIChild::ansicht() const
{
    return TXTextControl1->ViewMode();
}

bool frmMDIChild::steuerzeichen() const
{
    return TXTextControl1->ControlChars();
}

// The check mark follows the mode number directly: only the item whose index equals modus is
// checked.
void frmMDIChild::setAnsicht(int modus)
{
    TXTextControl1->setViewMode(modus);
    const QStringList namen = {QStringLiteral("mnuNormal"), QStringLiteral("mnuLayout"), QStringLiteral("mnuZentriert")};
    for (int i = 0; i < namen.size(); ++i)
        punkt(namen[i])->setChecked(i == modus);
}

void frmMDIChild::setSteuerzeichen(bool an)
{
    TXTextControl1->setControlChars(an);
    punkt(QStringLiteral("mnuSteuerzeichen"))->setChecked(an);
}

// The filter is installed on the control, so it sees the control's keys first.
bool frmMDIChild::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
        return QWidget::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    // Only Shift, Ctrl, Alt and Meta are compared, so for example a keypad flag does not stop
    // Ctrl+Z from matching.
    const Qt::KeyboardModifiers mod = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool nurStrg = mod == Qt::ControlModifier;
    const int key = k->key();
    const bool eigene = (nurStrg && (key == Qt::Key_Z || key == Qt::Key_Y || key == Qt::Key_L))
                        || (mod == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_Z);
    // Accepting ShortcutOverride tells Qt to deliver the key as a KeyPress instead of running a
    // shortcut; the KeyPress is then handled below.
    if (e->type() == QEvent::ShortcutOverride) {
        // these keys stay with the window, no shortcut and no key binding of the control takes them
        if (eigene)
            e->accept();
        return false;
    }
    if (nurStrg && key == Qt::Key_Z) {
        TXTextControl1->Undo();
        return true;
    }
    if (nurStrg && key == Qt::Key_Y) {
        TXTextControl1->Redo();
        return true;
    }
    if (nurStrg && key == Qt::Key_L) {
        m_frame.Lesen_Text();
        return true;
    }
    if (eigene)
        return true;   // Ctrl+Shift+Z: no redo of the control's own
    return QWidget::eventFilter(o, e);
}

void frmMDIChild::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // LayoutDocumentWindow runs before the zoom is recalculated, which happens on every resize.
    LayoutDocumentWindow(*this);
    zoomNachBreite();
}

void frmMDIChild::zoomNachBreite()
{
    const DocControl &tx = *TXTextControl1;
    // m_quer is stored here for the pageChanged handler in the constructor.
    m_quer = tx.PageWidth() > tx.PageHeight();
    int prozent = zoomFuerBreite(width());
    // a landscape page is wider than the rule allows for: at most the zoom that shows its width
    if (m_quer)
        prozent = std::min(prozent, m_seiten->zoomFuerGanzeBreite(width()));
    // setZoom runs inside still.
    still([&] { setZoom(prozent); });
}

// Returns true to let the window close. A clean document closes without asking.
bool frmMDIChild::schliessenErlaubt()
{
    if (!DirtyFlag)
        return true;
    // Ended by the system (logout, kill), also while the question or the name dialog was up:
    // nobody answers, the document is kept as a copy and the window closes.
    auto durchSignal = [this] {
        // Returns true after a system shutdown. DirtyFlag is cleared only when the recovery copy
        // returned a non-empty result, but the window closes in either case.
        if (!gemeinsam::Beenden_durch_Signal())
            return false;
        if (!Wiederherstellung_sichern(*this).isEmpty())
            DirtyFlag = false;
        return true;
    };
    if (durchSignal())
        return true;
    // durchSignal is checked again after each blocking dialog, because a shutdown may arrive while
    // that dialog is open.
    const MsgErgebnis antwort = MsgBox(schliessFrage(caption()), vbYesNoCancel | vbExclamation,
                                       frmMDIParent::Titel, this);
    if (durchSignal())
        return true;
    // "No" closes without saving. Cancel, or any answer other than "Yes", keeps the window open.
    if (antwort == vbNo)
        return true;
    if (antwort != vbYes)
        return false;
    const QString name = SaveAsDialog(m_frame);
    if (durchSignal())
        return true;
    // An empty name means the save dialog was cancelled, so the window stays open.
    if (name.isEmpty())
        return false;
    // the window stays open when its document could not be saved
    return SaveDocument(*this, name);
}

void frmMDIChild::closeEvent(QCloseEvent *e)
{
    if (!schliessenErlaubt()) {
        e->ignore();
        return;
    }
    // geschlossen is set and the window hidden before the frame is told, so the frame's activation
    // handling sees this window as gone.
    geschlossen = true;
    hide();
    e->accept();
    m_frame.aktiviert(nullptr);
}

} // namespace wp
