/*
 * Drives the reading window's menu bar, toolbar and menu commands through MenueFixture, in all
 * three window sizes. Expected captions, shortcuts and toolbar keys are held as tables and
 * compared with what the widgets show. Commands are either recorded through the fixture's observer
 * or run for real. Their effect is read from the text field, the clipboard, the fake agent's
 * requests and the scripted dialog boxes. Hooks on menues->ziele(), setUrlOeffner and
 * setKomponenten stand in for starting programs, opening URLs and installing packages; the global
 * ones are reset by the tests that set them.
 */
#include "menus/MenueFixture.h"

#include "platform/richtext/TextField.h"
#include "reading/clipboard/Ablage.h"
#include "reading/clipboard/frmSofortlesen.h"
#include "reading/clipboard/frmSuchen.h"
#include "platform/system/Plattform.h"
#include "documents/DokumentHistorie.h"
#include "platform/doccontrol/DocControl.h"
#include "reading/modes/Lesemodi.h"
#include "settings/Installation.h"
#include "settings/OptionenKeys.h"
#include "settings/Sprachen.h"
#include "settings/frmFarben.h"
#include "settings/frmOptionen.h"
#include "speech/SprachFenster.h"
#include "common/windows/HilfeFenster.h"
#include "wordproc/frmMDIChild.h"
#include "wordproc/frmMDIParent.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using optionen::EinstellungsZiel;
using optionen::KomponentenBackend;
using optionen::SprachIndex;
using optionen::frmFarben;
using optionen::frmOptionen;
using optionen::setInstallationsMeldung;
using optionen::setKomponenten;

namespace Ablage = lesen::Ablage;
using lesen::Fenstergroesse;
using lesen::Lesemodi;
using lesen::Recorder_Pfad;
using lesen::Toolbar_Befehl;
using lesen::Toolbartasten;
using lesen::frmLesen;
using lesen::frmSofortlesen;
using lesen::frmSuchen;
using lesen::lesezustand;

using einstellungsspeicher::SettingsStore;

using gemeinsam::HilfeFenster;
using gemeinsam::Tipps_angefordert;
using gemeinsam::frmInfo;
using gemeinsam::frmLaudatio;
using gemeinsam::frmTip;

using richtext::TextField;

using systemnah::setUrlOeffner;

using ui::vbExclamation;
using ui::vbInformation;

using wp::DocControl;

namespace {
const Fenstergroesse alleGroessen[] = {Fenstergroesse::Maxi, Fenstergroesse::Midi, Fenstergroesse::Mini};
const char *groessenName(Fenstergroesse g)
{
    // Any size that is neither Maxi nor Midi is reported as "Mini".
    return g == Fenstergroesse::Maxi ? "Maxi" : g == Fenstergroesse::Midi ? "Midi" : "Mini";
}

// The menu bar as the user sees it: per top menu, "caption<TAB>shortcut" per item, "-" for a
// separator, "caption >" for a submenu.
QStringList menueleiste(frmLesen &w)
{
    QStringList l;
    for (QAction *top : w.menuBar()->actions()) {
        l << "[" + top->text() + "]";
        for (QAction *a : top->menu()->actions()) {
            if (a->isSeparator())
                l << "-";
            else if (a->menu())
                l << a->text() + " >";
            else
                l << a->text() + "\t" + a->shortcut().toString(QKeySequence::PortableText);
        }
    }
    return l;
}

QStringList erwarteteLeiste(Fenstergroesse g)
{
    // The only difference between sizes is the mnemonic of the select-before-cursor item: Midi
    // uses &r, the other sizes &o.
    const QString vor = g == Fenstergroesse::Midi ? "vo&r Cursor auswählen" : "v&or Cursor auswählen";
    return {
        "[&Datei]", "&Öffnen\tF3", "&Speichern\tF4", "Do&kumente >", "&Drucken\tCtrl+D", "-",
        "&Sofortlesen\tF8", "-", "&Beenden\tCtrl+F4",
        "[&Bearbeiten]", "&Ausschneiden\tCtrl+X", "&Kopieren\tCtrl+C", "&Einfügen\t", "&Löschen\tCtrl+Y", "-",
        "&Text suchen\tCtrl+S", "Lee&ren (der Zwischenablage)\tShift+Del",
        "&Hinzufügen (zur Zwischenablage)\tCtrl+H", "-", "Alles a&uswählen\tCtrl+A", vor + "\t",
        "&nach Cursor auswählen\t", "-", "Lies alles vo&r Cursor\tCtrl+R", "Lies alles a&b Cursor\tCtrl+B",
        "A&uswahl lesen\tCtrl+L", "-", "&Dauerlesefunktion (Satzweise)\tF2", "&Countdown - Lesefunktion\tF7",
        "&Zwischenablage lesen\tF11", "-", "&Vorlesen\tF12", "&Pause\tF9", "-",
        "&Stop          ------>    \"ESC\"\t",
        "[&Optionen]", "&Optionen\tCtrl+O", "-", "&Fontset\tCtrl+F", "F&arben\tCtrl+E",
        "[E&xtras]", "&Textverarbeitung\tCtrl+T", "&Webbrowser\tCtrl+I", "&E-Mail Programm\tF5", "-",
        "&Recorder\tF6",
        "[&?]", "&Hilfe\tF1", "&Einführung\tCtrl+F1", "&Website\tCtrl+W", "&Tipps && Tricks\t", "-",
        "Erkennen und &Reparieren\tCtrl+F2", "-", "&Laudatio\t", "&Info\t",
    };
}

// key is the exact text that Toolbar1_ButtonClick dispatches on, and tipp is the tooltip. The
// three flags say in which window sizes the key exists.
struct Taste {
    const char *key;
    const char *tipp;
    bool maxi, midi, mini;
};
// The toolbar of the three sizes in order.
const Taste kTasten[] = {
    {"Neu", "Neu", 1, 1, 1},
    {"Öffnen", "Öffnen", 1, 1, 1},
    {"Speichern", "Speichern", 1, 1, 1},
    {"Drucken", "Drucken", 1, 1, 1},
    {"Löschen", "Löschen", 1, 1, 0},
    {"Löschen der Zwischenablage", "Löschen der Zwischenablage", 1, 0, 0},
    {"Ausschneiden", "Ausschneiden", 1, 1, 0},
    {"Zur Zwischenablage hinzufügen", "Zur Zwischenablage hinzufügen", 1, 0, 0},
    {"Kopieren", "Kopieren", 1, 1, 0},
    {"Einfügen", "Einfügen", 1, 1, 0},
    {"Suchen", "Suchen", 1, 1, 1},
    {"Einstellungen", "Einstellungen", 1, 1, 1},
    {"Fontset", "Fontset", 1, 1, 1},
    {"Lesezeit", "Lesezeit ausrechnen", 1, 1, 1},
    {"Markierten Text lesen", "Markierten Text lesen", 1, 1, 1},
    {"Zwischenablage ", "Zwischenablage vorlesen", 1, 1, 1},
    {"Satzweise", "Satzweise lesen", 1, 1, 1},
    {"Countdown", "Countdown Lesen", 1, 1, 1},
    {"Sprechen", "Text vorlesen", 1, 1, 1},
    {"Pause", "Pause", 1, 1, 1},
    {"Stop", "Stop", 1, 1, 1},
    {"Textverarbeitung", "Textverarbeitung", 1, 1, 0},
};
// Picks the flag for the size; any size other than Maxi or Midi reads the mini flag.
bool inGroesse(const Taste &t, Fenstergroesse g)
{
    return g == Fenstergroesse::Maxi ? t.maxi : g == Fenstergroesse::Midi ? t.midi : t.mini;
}

void auswahl(TextField &t, int start, int laenge)
{
    // The start is set before the length, because the length counts from the start.
    t.setSelStart(start);
    t.setSelLength(laenge);
}
} // namespace

using Menues = MenueFixture;

TEST_F(Menues, MenuBarCaptionsAndShortcutsInEverySize)
{
    for (Fenstergroesse g : alleGroessen) {
        SCOPED_TRACE(groessenName(g));
        oeffnen(g);
        ASSERT_NE(menues, nullptr);
        EXPECT_EQ(menueleiste(*fenster), erwarteteLeiste(g));
        // the window's own commands are the menu items, not copies of them
        EXPECT_EQ(menues->punkt("mnuVorlesen"), fenster->mnuVorlesen);
        EXPECT_EQ(menues->punkt("mnuPause"), fenster->mnuPause);
        EXPECT_EQ(menues->punkt("mnuStop"), fenster->mnuStop);
        EXPECT_EQ(menues->punkt("mnuBeenden"), fenster->mnuBeenden);
        EXPECT_FALSE(fenster->mnuPause->isEnabled()) << "disabled at load";
        // one shortcut leads to one item only
        QSet<QString> tasten;
        // Only actions named "mnu…" take part, so a toolbar action sharing a shortcut with a menu
        // item is not counted as a duplicate.
        for (QAction *a : fenster->findChildren<QAction *>())
            if (!a->shortcut().isEmpty() && a->objectName().startsWith("mnu")) {
                const QString k = a->shortcut().toString();
                EXPECT_FALSE(tasten.contains(k)) << k.toStdString();
                tasten << k;
            }
    }
}

TEST_F(Menues, ToolbarKeysTooltipsAndImagesInEverySize)
{
    for (Fenstergroesse g : alleGroessen) {
        SCOPED_TRACE(groessenName(g));
        oeffnen(g);
        QStringList erwartet, ist, tipps, erwarteteTipps;
        for (const Taste &t : kTasten)
            if (inGroesse(t, g)) {
                erwartet << QString::fromUtf8(t.key);
                erwarteteTipps << QString::fromUtf8(t.tipp);
            }
        for (QAction *a : fenster->Toolbar1->actions())
            if (!a->isSeparator() && a->data().isValid()) {
                ist << a->data().toString();
                tipps << a->toolTip();
                EXPECT_FALSE(a->icon().isNull()) << a->data().toString().toStdString();
                // The second check catches an icon that is not null yet yields no image at 16 by
                // 16.
                EXPECT_FALSE(a->icon().pixmap(16, 16).isNull()) << a->data().toString().toStdString();
            }
        EXPECT_EQ(ist, erwartet);
        EXPECT_EQ(tipps, erwarteteTipps);
        // the pause key is the window's two-state key, disabled at load
        EXPECT_EQ(menues->taste("Pause"), fenster->tbPause);
        EXPECT_TRUE(fenster->tbPause->isCheckable());
        EXPECT_FALSE(fenster->tbPause->isEnabled());
    }
    // the images by the names of the image list
    EXPECT_EQ(Toolbartasten()[16].bildname(Fenstergroesse::Maxi), "Satzweise21");
    EXPECT_EQ(Toolbartasten()[16].bildname(Fenstergroesse::Mini), "Satzweise2");
    EXPECT_EQ(Toolbartasten()[17].bildname(Fenstergroesse::Midi), "Countdown");
}

TEST_F(Menues, EditItemsFollowClipboardSelectionAndCaretWhenAnyMenuOpens)
{
    oeffnen(Fenstergroesse::Maxi);
    TextField &t = fenster->txtAnzeige();
    t.setText("Hallo Welt. Noch ein Satz.");
    struct Fall {
        // zw means the clipboard holds text, sel means the selection is not empty, and amAnfang
        // puts the caret at 0 instead of 6. Each character of an switches one item of namen, in
        // order. For example, "0000000011" (no clipboard, no selection, caret at 6) enables only
        // the two before-cursor items.
        bool zw, sel, amAnfang;
        // Einfügen, ZW lesen, Leeren, Hinzufügen, Ausschneiden, Kopieren, Löschen, Auswahl lesen,
        // vor Cursor auswählen, Lies vor Cursor
        const char *an;
    };
    const Fall faelle[] = {
        {false, false, true, "0000000000"},
        {false, false, false, "0000000011"},
        {false, true, true, "0000111100"},
        {false, true, false, "0000111111"},
        {true, false, true, "1110000000"},
        {true, false, false, "1110000011"},
        {true, true, true, "1111111100"},
        {true, true, false, "1111111111"},
    };
    const char *namen[] = {"mnuEinfuegen", "mnuZwischenablage_lesen", "mnuLoeschen_der_Zwischenablage",
                           "mnuZur_Zwischenablage_hinzufuegen", "mnuAusschneiden", "mnuKopieren", "mnuLoeschen",
                           "mnuMarkierung_lesen", "mnuvor_Cursor_auswaehlen", "mnulies_vor_Cursor"};
    const char *menuesNamen[] = {"mnuDatei", "MenuBearbeiten", "mnuOptionenMenue", "mnuExtras", "mnuFragezeichen"};
    int n = 0;
    for (const Fall &f : faelle) {
        for (const char *m : menuesNamen) {
            SCOPED_TRACE(QString("%1%2%3 %4").arg(f.zw).arg(f.sel).arg(f.amAnfang).arg(m).toStdString());
            if (f.zw)
                Ablage::setText("Etwas");
            else
                Ablage::leeren();
            auswahl(t, f.amAnfang ? 0 : 6, f.sel ? 4 : 0);
            // the opposite state first, so that every item has to change
            for (const char *name : namen)
                menues->punkt(name)->setEnabled(f.an[0] == '0');
            // Opening any of the five top menus must recompute the edit items, so each of the 8
            // states is checked under all 5 menus, giving the 40 counted below.
            emit menues->menue(m)->aboutToShow();
            QString ist;
            for (const char *name : namen)
                ist += menues->punkt(name)->isEnabled() ? '1' : '0';
            EXPECT_EQ(ist, QString(f.an));
            ++n;
        }
    }
    EXPECT_EQ(n, 40);
    // the other items are never touched
    EXPECT_TRUE(menues->punkt("mnuAlles_auswaehlen")->isEnabled());
    EXPECT_TRUE(menues->punkt("mnunachCursor_auswaehlen")->isEnabled());
}

TEST_F(Menues, HistoryCaptionWhenTheFileMenuOpens)
{
    oeffnen(Fenstergroesse::Midi);
    QMenu *dok = menues->menue("mnuDokumente");
    ASSERT_NE(dok, nullptr);
    // value() gives nullptr for a missing index, so a short submenu fails the assertion instead of
    // crashing.
    QAction *leeren = dok->actions().value(0);
    QAction *trenner = dok->actions().value(1);
    ASSERT_TRUE(leeren && trenner && trenner->isSeparator());
    emit menues->menue("mnuDatei")->aboutToShow();
    EXPECT_EQ(leeren->text(), "&Dokumentenspeicher ist leer!");
    // With an empty history, the separator between the caption and the entries is hidden.
    EXPECT_FALSE(trenner->isVisible());

    // an entry: the caption asks to clear, the entry moves the file browser to the document
    const QString ordner = testenv::tempFolder() + "verlauf/";
    QDir().mkpath(ordner);
    QFile f(ordner + "brief.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Hallo");
    f.close();
    // After one entry the caption turns into the clear command and the entry appears at index 2,
    // after the separator.
    menues->historie().Eintrag_hinzufuegen(ordner + "brief.txt");
    emit menues->menue("mnuDatei")->aboutToShow();
    EXPECT_EQ(leeren->text(), "&Dokumentenspeicher leeren!");
    EXPECT_TRUE(trenner->isVisible());
    QAction *eintrag = dok->actions().value(2);
    ASSERT_NE(eintrag, nullptr);
    eintrag->trigger();
    // canonicalPath resolves symlinks and trailing slashes in the temporary folder before
    // comparing.
    EXPECT_EQ(QDir(fenster->verzeichnis()).canonicalPath(), QDir(ordner).canonicalPath());
    // "lastDOC" keeps it for the next window
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "lastDOC", "1", ""), (ordner + "brief.txt").toLower());
}

TEST_F(Menues, ToolbarKeysRunTheirCommandsByTheKeyText)
{
    // Some keys record their menu item's command, others their own tb command.
    const QHash<QString, QString> ziel = {
        {"Neu", "tbNeu"}, {"Öffnen", "mnuOeffnen"}, {"Speichern", "mnuSpeichern"}, {"Drucken", "tbDrucken"},
        {"Löschen", "tbLoeschen"}, {"Löschen der Zwischenablage", "tbLoeschen_der_Zwischenablage"},
        {"Ausschneiden", "tbAusschneiden"}, {"Zur Zwischenablage hinzufügen", "tbZur_Zwischenablage_hinzufuegen"},
        {"Kopieren", "tbKopieren"}, {"Einfügen", "tbEinfuegen"}, {"Suchen", "mnuSuchen"},
        {"Einstellungen", "tbEinstellungen"}, {"Fontset", "mnuFontset"}, {"Lesezeit", "tbLesezeit"},
        {"Markierten Text lesen", "mnuMarkierung_lesen"}, {"Zwischenablage ", "mnuZwischenablage_lesen"},
        {"Satzweise", "mnuDauerlesefunktion"}, {"Countdown", "mnuCountdownlesefunktion"},
        {"Sprechen", "mnuVorlesen"}, {"Pause", "tbPause"}, {"Stop", "mnuStop"},
        {"Textverarbeitung", "mnuTextverarbeitung"},
    };
    for (Fenstergroesse g : alleGroessen) {
        SCOPED_TRACE(groessenName(g));
        oeffnen(g);
        mitschreiben();
        for (const Taste &t : kTasten) {
            const QString key = QString::fromUtf8(t.key);
            befehle.clear();
            // In a size that lacks the key, dispatch by text must record nothing at all.
            menues->Toolbar1_ButtonClick(key);
            if (inGroesse(t, g))
                EXPECT_EQ(befehle, QStringList{ziel.value(key)}) << t.key;
            else
                EXPECT_TRUE(befehle.isEmpty()) << t.key << ": no such key in this size";
        }
        // a click on the key itself (the pause key is the window's own, see below)
        befehle.clear();
        for (QAction *a : menues->tasten())
            if (a != fenster->tbPause)
                a->trigger();
        // Triggering each key action directly records exactly one command, except the pause key,
        // which is left out, hence size minus one.
        EXPECT_EQ(befehle.size(), menues->tasten().size() - 1);
        // only the exact text: without its trailing blank the clipboard key is no key
        for (const char *falsch : {"Zwischenablage", "neu", " Neu", "Zwischenablage  ", ""}) {
            befehle.clear();
            menues->Toolbar1_ButtonClick(QString::fromUtf8(falsch));
            EXPECT_TRUE(befehle.isEmpty()) << falsch;
        }
    }
    // Toolbar_Befehl is the text-to-command lookup; an unknown text gives an empty command name.
    EXPECT_EQ(Toolbar_Befehl("Zwischenablage "), "mnuZwischenablage_lesen");
    EXPECT_EQ(Toolbar_Befehl("Zwischenablage"), "");
}

TEST_F(Menues, ToolbarClipboardKeysKeepTheClipboardWithoutASelection)
{
    oeffnen(Fenstergroesse::Maxi);
    TextField &t = fenster->txtAnzeige();
    QAction *hinzu = menues->punkt("mnuZur_Zwischenablage_hinzufuegen");
    for (const char *key : {"Kopieren", "Ausschneiden"}) {
        SCOPED_TRACE(key);
        t.setText("Eins zwei drei");
        Ablage::setText("Alter Inhalt");
        // The add item is disabled beforehand, so enabling it after a real copy can be observed.
        hinzu->setEnabled(false);
        auswahl(t, 5, 0);
        menues->Toolbar1_ButtonClick(key);
        EXPECT_EQ(Ablage::text(), "Alter Inhalt") << "nothing selected: the clipboard stays";
        EXPECT_EQ(t.Text(), "Eins zwei drei");
        EXPECT_FALSE(hinzu->isEnabled());

        auswahl(t, 5, 4);
        menues->Toolbar1_ButtonClick(key);
        // Positions 5..8 hold "zwei". Cutting them leaves two blanks, "Eins  drei", and a
        // clipboard with text enables adding.
        EXPECT_EQ(Ablage::text(), "zwei");
        EXPECT_EQ(t.Text(), QString(key) == "Ausschneiden" ? "Eins  drei" : "Eins zwei drei");
        EXPECT_TRUE(hinzu->isEnabled());
    }
    // "Löschen der Zwischenablage": empty, adding a quote off
    menues->Toolbar1_ButtonClick("Löschen der Zwischenablage");
    // Emptying the clipboard also disables the add item, since there is nothing to add to.
    EXPECT_FALSE(Ablage::hatText());
    EXPECT_FALSE(hinzu->isEnabled());
    // "Löschen": the selection goes, the clipboard is not touched
    Ablage::setText("bleibt");
    t.setText("Eins zwei drei");
    auswahl(t, 0, 5);
    menues->Toolbar1_ButtonClick("Löschen");
    EXPECT_EQ(t.Text(), "zwei drei");
    EXPECT_EQ(Ablage::text(), "bleibt");
    // "Zur Zwischenablage hinzufügen" with an empty clipboard: the notice, no title
    Ablage::leeren();
    // Boxes are cleared first, so exactly one notice must come from this click.
    dialoge.boxen.clear();
    menues->Toolbar1_ButtonClick("Zur Zwischenablage hinzufügen");
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_EQ(dialoge.boxen[0].text,
              "Die Zwischenablage enthält im Moment keinen Text, zu dem Sie etwas \n"
              "hinzufügen können. Bitte kopieren Sie zunächst Text in die Zwischenablage.\n"
              "Dann können Sie mit dieser Funktion deren Inhalt beliebig erweitern. \n");
    EXPECT_EQ(dialoge.boxen[0].symbol, vbInformation);
}

TEST_F(Menues, NewEmptiesTheTextAndResetsTheCountsAndTheReading)
{
    oeffnen(Fenstergroesse::Mini);
    TextField &t = fenster->txtAnzeige();
    t.setText("Ein Satz. Noch ein Satz. Und der dritte.");
    // Reading is started, so the test can check that Neu ends it.
    fenster->mnuVorlesen->trigger();   // paragraph reading runs
    fenster->lblWorte->setText("8");
    fenster->lblLesezeit->setText("1 min");
    Lesemodi *m = fenster->modi();
    ASSERT_NE(m, nullptr);
    // Nonzero sentence bounds make the reset to 0 visible.
    m->Satzanfang = 10;
    m->SatzendePos = 24;
    agent.clearRequests();
    menues->Toolbar1_ButtonClick("Neu");
    EXPECT_EQ(t.Text(), "");
    // The labels go back to their placeholder texts, not to "0".
    EXPECT_EQ(fenster->lblWorte->text(), "Worte");
    EXPECT_EQ(fenster->lblLesezeit->text(), "? min");
    EXPECT_EQ(m->Satzanfang, 0);
    EXPECT_EQ(m->SatzendePos, 0);
    EXPECT_FALSE(m->absatzPollLaeuft()) << "nothing of the old text is read on";
    EXPECT_FALSE(fenster->mnuPause->isEnabled());
}

TEST_F(Menues, PauseKeyAlwaysShowsTheRealPause)
{
    oeffnen(Fenstergroesse::Midi);
    fenster->txtAnzeige().setText("Erster Absatz.\r\nZweiter Absatz.\r\nDritter Absatz.");
    Lesemodi *m = fenster->modi();
    // disabled: the key does nothing
    menues->Toolbar1_ButtonClick("Pause");
    EXPECT_FALSE(m->Pausiert());
    EXPECT_FALSE(fenster->tbPause->isChecked());
    // reading: the key pauses and resumes; caption and key follow
    fenster->mnuVorlesen->trigger();
    ASSERT_TRUE(fenster->tbPause->isEnabled());
    // Three presses: paused, resumed, paused. Key check and menu caption must follow the reading
    // state every time.
    for (bool erwartet : {true, false, true}) {
        menues->Toolbar1_ButtonClick("Pause");
        EXPECT_EQ(m->Pausiert(), erwartet);
        EXPECT_EQ(fenster->tbPause->isChecked(), erwartet);
        EXPECT_EQ(fenster->mnuPause->text(), erwartet ? "&Weiter" : "&Pause");
    }
    // a click on the key itself (Qt toggles it first): still the real state
    fenster->tbPause->trigger();
    EXPECT_FALSE(m->Pausiert());
    EXPECT_FALSE(fenster->tbPause->isChecked());
    // stop: released and disabled
    menues->Toolbar1_ButtonClick("Stop");
    EXPECT_FALSE(fenster->tbPause->isChecked());
    EXPECT_FALSE(fenster->tbPause->isEnabled());
}

TEST_F(Menues, MenuShortcutsWinOverTheTextField)
{
    oeffnen(Fenstergroesse::Maxi);
    fenster->show();
    fenster->activateWindow();
    // Shortcuts reach menu actions only in an active window, so the test waits for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster));
    TextField &t = fenster->txtAnzeige();
    t.setFocus();
    t.setText("Hallo Welt. Noch ein Satz.");
    struct Fall {
        Qt::Key taste;
        Qt::KeyboardModifiers mod;
        const char *befehl;
    };
    const Fall faelle[] = {
        {Qt::Key_C, Qt::ControlModifier, "mnuKopieren"},
        {Qt::Key_X, Qt::ControlModifier, "mnuAusschneiden"},
        {Qt::Key_A, Qt::ControlModifier, "mnuAlles_auswaehlen"},
        {Qt::Key_Y, Qt::ControlModifier, "mnuLoeschen"},
        {Qt::Key_Delete, Qt::ShiftModifier, "mnuLoeschen_der_Zwischenablage"},
        {Qt::Key_E, Qt::ControlModifier, "mnuFarben"},
        {Qt::Key_H, Qt::ControlModifier, "mnuZur_Zwischenablage_hinzufuegen"},
        {Qt::Key_L, Qt::ControlModifier, "mnuMarkierung_lesen"},
        {Qt::Key_S, Qt::ControlModifier, "mnuSuchen"},
        {Qt::Key_B, Qt::ControlModifier, "mnuLesen_ab_Cursor"},
        {Qt::Key_R, Qt::ControlModifier, "mnulies_vor_Cursor"},
        {Qt::Key_F2, Qt::NoModifier, "mnuDauerlesefunktion"},
        {Qt::Key_F7, Qt::NoModifier, "mnuCountdownlesefunktion"},
        {Qt::Key_F11, Qt::NoModifier, "mnuZwischenablage_lesen"},
        {Qt::Key_F1, Qt::NoModifier, "mnuHilfe"},
        {Qt::Key_F6, Qt::NoModifier, "mnuRecorder"},
        {Qt::Key_F1, Qt::ControlModifier, "mnuEinfuehrung"},
        {Qt::Key_F2, Qt::ControlModifier, "mnuReparieren"},
        {Qt::Key_T, Qt::ControlModifier, "mnuTextverarbeitung"},
        {Qt::Key_O, Qt::ControlModifier, "mnuOptionen"},
    };
    // the edit items were last set with nothing selected and no clipboard text: the keys still
    // act as the state is now
    Ablage::leeren();
    // The edit items were last computed for no selection and no clipboard text. Setting the
    // clipboard afterwards without reopening the menu shows that the keys judge the state at the
    // moment they are pressed.
    auswahl(t, 0, 0);
    emit menues->menue("MenuBearbeiten")->aboutToShow();
    Ablage::setText("Ablage");
    mitschreiben();
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.befehl);
        // The selection is restored each round. The observer blocks the commands, so the field and
        // the clipboard must come through unchanged.
        auswahl(t, 6, 4);
        befehle.clear();
        QTest::keyClick(&t, f.taste, f.mod);
        EXPECT_EQ(befehle, QStringList{f.befehl});
        // the text field did nothing of its own (no cut, no select all, no copy)
        EXPECT_EQ(t.Text(), "Hallo Welt. Noch ein Satz.");
        EXPECT_EQ(t.SelStart(), 6);
        EXPECT_EQ(t.SelLength(), 4);
        EXPECT_EQ(Ablage::text(), "Ablage");
    }
    // a disabled item: Shift+Del with an empty clipboard neither empties nor lets the field cut
    Ablage::leeren();
    befehle.clear();
    auswahl(t, 6, 4);
    // With an empty clipboard this item is off, and the key must neither empty the clipboard nor
    // fall through to a cut in the field.
    QTest::keyClick(&t, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(befehle.isEmpty());
    EXPECT_EQ(t.Text(), "Hallo Welt. Noch ein Satz.");
    // and the real commands: Ctrl+C copies plain text through the menu command
    menues->ziele().beobachter = {};
    auswahl(t, 0, 5);
    QTest::keyClick(&t, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Ablage::text(), "Hallo");
    QTest::keyClick(&t, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(t.SelStart(), 0);
    EXPECT_EQ(t.SelLength(), t.TextLength());
    fenster->hide();
}

TEST_F(Menues, TheWordProcessorKeyOpensItsFrameAndPartsPutTheirEntriesIn)
{
    oeffnen(Fenstergroesse::Maxi);
    // the word processor is there: its key opens the frame with an empty document
    dialoge.boxen.clear();
    menues->Toolbar1_ButtonClick("Textverarbeitung");
    // The word processor is present, so no box may appear; the frame is deleted right after the
    // checks.
    EXPECT_TRUE(dialoge.boxen.isEmpty());
    wp::frmMDIParent *frame = wp::frmMDIParent::offen();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->ActiveForm(), nullptr);
    EXPECT_EQ(frame->ActiveForm()->caption(), "Namenlos");
    EXPECT_TRUE(frame->windowTitle().startsWith(" Textverarbeitung"));
    delete frame;
    // a part that comes later puts its entry in
    int geoeffnet = 0;
    // The browser hook replaces the real start. One trigger must call it once, with no box.
    menues->ziele().webbrowser = [&](frmLesen &) { ++geoeffnet; };
    dialoge.boxen.clear();
    menues->punkt("mnuWebbrowser")->trigger();
    EXPECT_EQ(geoeffnet, 1);
    EXPECT_TRUE(dialoge.boxen.isEmpty());
}

TEST_F(Menues, RecorderStartsFromTheProgramFolderByItsFullPath)
{
    oeffnen(Fenstergroesse::Midi);
    QStringList gestartet;
    menues->ziele().programmStarten = [&](const QString &p) {
        gestartet << p;
        return true;
    };
    menues->punkt("mnuRecorder")->trigger();
    // The recorder is started by its full path inside the program folder, not by name lookup.
    EXPECT_EQ(gestartet, QStringList{testenv::programFolder() + "TormandPRO-Recorder"});
    EXPECT_TRUE(dialoge.boxen.isEmpty());

    // the real start: a stand-in program in the program folder writes down its arguments
    menues->ziele().programmStarten = {};
    const QString marke = testenv::tempFolder() + "recorder-gestartet";
    QFile::remove(marke);
    const QString programm = Recorder_Pfad();
    {
        QFile f(programm);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\necho \"$#\" > '" + marke + "'\n").toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    menues->punkt("mnuRecorder")->trigger();
    QElapsedTimer uhr;
    uhr.start();
    // The start is asynchronous, so the test polls for the marker for up to 5 s. The extra 50 ms
    // lets the script finish writing before the read.
    while (!QFile::exists(marke) && uhr.elapsed() < 5000)
        QTest::qWait(20);
    QTest::qWait(50);
    QFile m(marke);
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    EXPECT_EQ(m.readAll().trimmed(), "0") << "no arguments";
    EXPECT_TRUE(dialoge.boxen.isEmpty());

    // missing: a message naming the program
    QFile::remove(programm);
    menues->punkt("mnuRecorder")->trigger();
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_EQ(dialoge.boxen[0].text, "Das Programm TormandPRO-Recorder konnte nicht gestartet werden.\n\n"
                                     "Es wird im Programmordner erwartet:\n" + programm);
    EXPECT_EQ(dialoge.boxen[0].symbol, vbExclamation);
}

namespace {
// Components that are all there; one language package can fail.
class Komponenten_Test : public KomponentenBackend
{
public:
    QSet<QString> scheitern;
    bool dateiInstalliert(const QString &) override { return true; }
    bool paketVorhanden(const QString &) override { return true; }
    bool paketAusfuehren(const QString &n) override { return !scheitern.contains(n); }
    QString betriebssystem() override { return "Debian GNU/Linux 12 (bookworm)"; }
};
} // namespace

TEST_F(Menues, RepairReportsItsOutcome)
{
    oeffnen(Fenstergroesse::Maxi);
    Komponenten_Test k;
    setKomponenten(&k);
    setInstallationsMeldung({});
    struct Fall {
        const char *scheitert;
        QString titel, text;
    };
    const Fall faelle[] = {
        {"", "Erfolgsmeldung", "Die Reparatur wurde erfolgreich abgeschlossen!"},
        {"lhttsfrf", "Statusmeldung",
         "Die Reparatur war nur teilweise erfolgreich, einige Module fehlen oder sind beschädigt!"
         "Wenn Sie die zusätzlichen Sprachen benötigen, installieren Sie TormandPRO neu!"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.titel.toStdString());
        opt("23", "2");
        // An empty name matches no package, so every run succeeds and the success report follows.
        // A failing "lhttsfrf" gives the partial report.
        k.scheitern = {QString::fromLatin1(f.scheitert)};
        dialoge.boxen.clear();
        menues->punkt("mnuReparieren")->trigger();
        ASSERT_FALSE(dialoge.boxen.isEmpty());
        EXPECT_EQ(dialoge.boxen.last().titel, f.titel);
        EXPECT_EQ(dialoge.boxen.last().text, f.text);
        EXPECT_EQ(dialoge.boxen.last().symbol, vbInformation);
    }
    // a failed core package: only the installation's own message, no report
    opt("23", "2");
    // When this package fails, boxes still appear, but none carries either report title.
    k.scheitern = {"tv_enua"};
    dialoge.boxen.clear();
    menues->punkt("mnuReparieren")->trigger();
    ASSERT_FALSE(dialoge.boxen.isEmpty());
    for (const auto &b : dialoge.boxen) {
        EXPECT_NE(b.titel, "Erfolgsmeldung");
        EXPECT_NE(b.titel, "Statusmeldung");
    }
    // The backend pointer is cleared because k is local and is destroyed at the end of the test.
    setKomponenten(nullptr);
}

TEST_F(Menues, TipsWindowFromTheMenuWithTipsOnAndOff)
{
    for (const char *an : {"0", "1"}) {
        SCOPED_TRACE(an);
        Tipps_angefordert = false;
        opt("Show Tips at Startup", an);
        oeffnen(Fenstergroesse::Maxi);
        // at the load: only when tips are on
        EXPECT_EQ(frmTip::offen() != nullptr, QString(an) == "1");
        menues->punkt("mnuTipps")->trigger();
        frmTip *tip = frmTip::offen();
        ASSERT_NE(tip, nullptr) << "the menu always shows it";
        EXPECT_TRUE(tip->isVisible());
        EXPECT_FALSE(tip->isModal());
        EXPECT_EQ(tip->parentWidget(), fenster.data()) << "owned by the reading window";
        EXPECT_TRUE(tip->chkLoadTipsAtStartup->isChecked());
        EXPECT_TRUE(Tipps_angefordert);
        // again: the same window
        menues->punkt("mnuTipps")->trigger();
        // A second trigger reuses the open tip window instead of making another.
        EXPECT_EQ(frmTip::offen(), tip);
        tip->close();
        // The window is closed and deferred deletes are flushed, so the next round's offen()
        // starts from no window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Menues, AboutAndCreditsWindows)
{
    oeffnen(Fenstergroesse::Maxi);
    // credits: modeless, owned
    menues->punkt("mnuLaudatio")->trigger();
    frmLaudatio *l = fenster->findChild<frmLaudatio *>();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->isVisible());
    EXPECT_FALSE(l->isModal());
    l->close();

    // about: modal (the test closes it from the running dialog), countdown reading ended first
    Lesemodi *m = fenster->modi();
    // Countdown reading is set, to check that opening the about box ends it.
    m->Countdownlesen = true;
    bool warModal = false;
    // A modal dialog blocks trigger() inside its own event loop. This timer fires from that loop,
    // records the modality and closes the dialog, so trigger() can return.
    QTimer::singleShot(50, [&] {
        if (frmInfo *i = frmInfo::offen()) {
            warModal = i->isModal() || QApplication::activeModalWidget() == i;
            i->close();
        }
    });
    menues->punkt("mnuInfo")->trigger();
    EXPECT_TRUE(warModal);
    EXPECT_FALSE(m->Countdownlesen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // already open without modality (a click on the notice label): brought forward, no block
    frmInfo *offen = frmInfo::zeigen(fenster, false);
    ASSERT_NE(offen, nullptr);
    menues->punkt("mnuInfo")->trigger();
    EXPECT_EQ(frmInfo::offen(), offen);
    EXPECT_TRUE(offen->isVisible());
    offen->close();
}

TEST_F(Menues, HelpOpensWithItsContents)
{
    // the compiled help beside the program
    for (const char *d : {"TormandPRO.qch", "TormandPRO.qhc"}) {
        // QFile::copy does not overwrite an existing file, so stale copies are removed first.
        QFile::remove(testenv::programFolder() + d);
        if (!QFile::copy(QString(TP_BIN_DIR "/") + d, testenv::programFolder() + d))
            GTEST_SKIP() << "the help is not built";
    }
    oeffnen(Fenstergroesse::Maxi);
    menues->punkt("mnuHilfe")->trigger();
    HilfeFenster *h = nullptr;
    // The help opens as a top-level window, so it is found among the visible top-level widgets.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *x = qobject_cast<HilfeFenster *>(w); x && x->isVisible())
            h = x;
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->istBereit());
    EXPECT_FALSE(h->browser()->toPlainText().trimmed().isEmpty());
    h->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Menues, OptionsColoursAndFontsStopTheReadingFirst)
{
    oeffnen(Fenstergroesse::Midi);
    fenster->txtAnzeige().setText("Erster Absatz.\r\nZweiter Absatz.");
    for (const char *befehl : {"mnuOptionen", "mnuFarben"}) {
        SCOPED_TRACE(befehl);
        fenster->mnuVorlesen->trigger();
        // Each command is run while paragraph reading is going, to check that it stops the reading
        // and disables pause.
        ASSERT_TRUE(fenster->modi()->absatzPollLaeuft());
        agent.clearRequests();
        menues->punkt(befehl)->trigger();
        EXPECT_FALSE(fenster->modi()->absatzPollLaeuft());
        EXPECT_FALSE(fenster->mnuPause->isEnabled());
    }
    EXPECT_TRUE(frmOptionen::instanz().isVisible());
    EXPECT_FALSE(frmOptionen::instanz().isModal());
    EXPECT_TRUE(frmFarben::instanz().isVisible());
    // The colour window takes this reading window as the target it colours.
    EXPECT_EQ(frmFarben::instanz().ziel(), static_cast<EinstellungsZiel *>(fenster.data()));
    frmOptionen::instanz().hide();
    frmFarben::instanz().hide();
    // the options key: the characters are hidden as well
    agent.clearRequests();
    menues->Toolbar1_ButtonClick("Einstellungen");
    // The options key also hides the character, which shows as a Hide request to "peedy".
    EXPECT_TRUE(agent.requests("peedy").contains("Hide"));
    EXPECT_TRUE(frmOptionen::instanz().isVisible());
    frmOptionen::instanz().hide();
    frmFarben::entladen();
}

// The options window acts on the reading window open now: one closed takes nothing from it, the
// next one opened takes everything.
TEST_F(Menues, OptionsWindowReachesOnlyTheOpenReadingWindow)
{
    oeffnen(Fenstergroesse::Midi);
    QPointer<frmLesen> erstes = fenster;
    ASSERT_TRUE(lesezustand().leseFensterOffen());
    // close() hides the window, but the QPointer shows it still exists; the reading state reports
    // no open window.
    erstes->close();
    ASSERT_TRUE(erstes);
    EXPECT_FALSE(lesezustand().leseFensterOffen());
    const QString sprecher = erstes->sprachseite().lblSprecher();
    agent.clearRequests();
    {
        frmOptionen &o = frmOptionen::instanz();
        (o.frauGewaehlt() ? o.optMann : o.optFrau)->click();
        o.cmdPeedyTest->click();
        o.cmdAbbrechenPeedy->click();
    }
    // Nothing done in the options window reaches the closed window: its speaker label is unchanged
    // and the agent got no requests.
    EXPECT_EQ(erstes->sprachseite().lblSprecher(), sprecher);
    EXPECT_TRUE(agent.requests().isEmpty()) << agent.requests().join("|").toStdString();

    oeffnen(Fenstergroesse::Maxi);
    EXPECT_TRUE(lesezustand().leseFensterOffen());
    frmOptionen &o = frmOptionen::instanz();
    const bool frau = !o.frauGewaehlt();
    (frau ? o.optFrau : o.optMann)->click();
    EXPECT_EQ(fenster->sprachseite().lblSprecher(), frau ? "Girl" : "Peedy");
    agent.clearRequests();
    o.cmdPeedyTest->click();
    EXPECT_FALSE(agent.requests("peedy", "Speak").isEmpty());
    // The language setter writes into the shared reading state, which is read back.
    o.setSprache(SprachIndex::Englisch);
    EXPECT_EQ(lesezustand().sprache(), "ENGLISCH");
    o.setSprache(SprachIndex::Deutsch);
    EXPECT_EQ(lesezustand().sprache(), "DEUTSCH");
    // unloading the options window enables the window again
    fenster->setEnabled(false);
    // Unloading the options window re-enables the reading window that was disabled just before.
    frmOptionen::entladen();
    EXPECT_TRUE(fenster->isEnabled());
}

// The colour window left open while its reading window goes keeps no link to it.
TEST_F(Menues, ColourWindowOutlivesItsReadingWindow)
{
    oeffnen(Fenstergroesse::Midi);
    menues->punkt("mnuFarben")->trigger();
    frmFarben &f = frmFarben::instanz();
    ASSERT_EQ(f.ziel(), static_cast<EinstellungsZiel *>(fenster.data()));
    delete fenster.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(frmFarben::geladen());
    // Deleting the reading window must clear the colour window's target.
    EXPECT_EQ(f.ziel(), nullptr);
    f.show();
    const QColor vorher = frmFarben::hintergrund(f.lblLaufwerkauswahl);
    const qsizetype boxen = dialoge.boxen.size();
    // With no target the colour button opens no dialog and leaves the sample colour as it was.
    f.cmdHintergrundLaufwerkauswahl->click();   // nothing to colour: no colour dialog
    EXPECT_EQ(dialoge.boxen.size(), boxen);
    EXPECT_EQ(frmFarben::hintergrund(f.lblLaufwerkauswahl), vorher);
    f.cmdStandard->click();
    // The default button unloads the colour window.
    EXPECT_FALSE(frmFarben::geladen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Menues, RightButtonPopsUpTheEditMenuWithItsState)
{
    oeffnen(Fenstergroesse::Midi);
    TextField &t = fenster->txtAnzeige();
    t.setText("Hallo Welt. Noch ein Satz.");
    QMenu *m = menues->menue("MenuBearbeiten");
    struct Fall {
        bool zw;
        int start, laenge;
        const char *an;   // as in the rules table
    };
    // The rows follow the edit-item table: nothing on; clipboard plus selection gives all on;
    // clipboard with caret at 3 and no selection gives the three clipboard items and the two
    // before-cursor items.
    for (const Fall &f : {Fall{false, 0, 0, "0000000000"}, Fall{true, 6, 4, "1111111111"}, Fall{true, 3, 0, "1110000011"}}) {
        SCOPED_TRACE(f.an);
        f.zw ? Ablage::setText("Etwas") : Ablage::leeren();
        auswahl(t, f.start, f.laenge);
        // A right click in the text field pops up the edit menu after recomputing its items.
        fenster->modi()->txtAnzeige_MouseDown(Qt::RightButton, QPoint(120, 140));
        ASSERT_TRUE(m->isVisible());
        QString ist;
        for (const char *name : {"mnuEinfuegen", "mnuZwischenablage_lesen", "mnuLoeschen_der_Zwischenablage",
                                 "mnuZur_Zwischenablage_hinzufuegen", "mnuAusschneiden", "mnuKopieren", "mnuLoeschen",
                                 "mnuMarkierung_lesen", "mnuvor_Cursor_auswaehlen", "mnulies_vor_Cursor"})
            ist += menues->punkt(name)->isEnabled() ? '1' : '0';
        EXPECT_EQ(ist, QString(f.an));
        m->close();
    }
}

TEST_F(Menues, OpenSaveAndPrintReachTheDocuments)
{
    oeffnen(Fenstergroesse::Maxi);
    const QString ordner = testenv::tempFolder() + "/dokumente/";
    QDir().mkpath(ordner);
    {
        QFile f(ordner + "geschichte.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Es war einmal ein kleiner Text.");
    }
    // F3: the open dialog, the import, the history, the file browser
    dialoge.antworteText(ordner + "geschichte.txt");
    menues->punkt("mnuOeffnen")->trigger();
    EXPECT_EQ(fenster->txtAnzeige().Text(), "Es war einmal ein kleiner Text.");
    EXPECT_EQ(menues->historie().AnzahlDokumente(), 1);
    EXPECT_EQ(QDir(fenster->verzeichnis()).canonicalPath(), QDir(ordner).canonicalPath());
    // "Es war einmal ein kleiner Text." has 6 words, so the count is refreshed on import.
    EXPECT_EQ(fenster->lblWorte->text(), "6");
    // F4: the save dialog and the file
    dialoge.antworteText(ordner + "kopie.txt");
    menues->punkt("mnuSpeichern")->trigger();
    QFile kopie(ordner + "kopie.txt");
    ASSERT_TRUE(kopie.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(kopie.readAll()).contains("Es war einmal"));
    // Ctrl+D: the print preview (modal; closed from within)
    QString vorschau;
    // The preview is modal, so a timer in its event loop records its class and closes it.
    QTimer::singleShot(100, [&] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            vorschau = m->metaObject()->className();
            m->close();
        }
    });
    menues->punkt("mnuDrucken")->trigger();
    EXPECT_EQ(vorschau, "dokumente::frmPrintPreview");
    // the preview shows a document of its own; the window holds no hidden document control
    EXPECT_EQ(fenster->findChild<DocControl *>(), nullptr);
}

// "&Drucken" stops the reading before the preview; the toolbar key shows the preview as the
// reading goes on.
TEST_F(Menues, PrintFromTheMenuStopsTheReadingTheToolbarKeyDoesNot)
{
    oeffnen(Fenstergroesse::Maxi);
    int vorschauen = 0;
    // The print hook counts previews instead of showing one.
    menues->ziele().drucken = [&](frmLesen &) { ++vorschauen; };
    fenster->txtAnzeige().setText("Erster Absatz.\r\nZweiter Absatz.");
    fenster->txtAnzeige().setSelStart(0);
    const struct {
        const char *wie;
        std::function<void()> drucken;
        bool stoppt;
    } faelle[] = {
        {"toolbar", [&] { menues->Toolbar1_ButtonClick("Drucken"); }, false},
        {"menu", [&] { menues->punkt("mnuDrucken")->trigger(); }, true},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.wie);
        fenster->mnuVorlesen->trigger();
        ASSERT_TRUE(fenster->mnuPause->isEnabled()) << "reading";
        agent.clearRequests();
        const int vorher = vorschauen;
        f.drucken();
        EXPECT_EQ(vorschauen, vorher + 1);
        // Only the menu route stops the reading: StopAll reaches the character and pause is
        // disabled. Through the toolbar, reading and pause stay.
        EXPECT_EQ(agent.requests("peedy").contains("StopAll"), f.stoppt);
        EXPECT_EQ(fenster->mnuPause->isEnabled(), !f.stoppt);
        // Each case ends the reading, so the next case starts it afresh.
        fenster->mnuStop->trigger();
    }
}

TEST_F(Menues, MenuItemsReachTheirParts)
{
    oeffnen(Fenstergroesse::Maxi);
    TextField &t = fenster->txtAnzeige();
    Lesemodi *m = fenster->modi();
    const QString text = "Erster Satz hier. Zweiter Satz dort.\r\nNeuer Absatz.";
    // Resets each case: stop reading and countdown, restore the text, and select 7..10, which is
    // "Satz" in "Erster Satz".
    auto frisch = [&] {
        fenster->mnuStop->trigger();
        m->Countdown_Stop();
        t.setText(text);
        auswahl(t, 7, 4);
        agent.clearRequests();
    };
    QList<QUrl> adressen;
    setUrlOeffner([&](const QUrl &u) {
        adressen << u;
        return true;
    });
    struct Fall {
        const char *punkt;
        std::function<bool()> wirkung;
    };
    const Fall faelle[] = {
        {"mnuKopieren", [&] { return Ablage::text() == "Satz"; }},
        {"mnuAusschneiden", [&] { return Ablage::text() == "Satz" && !t.Text().contains("Erster Satz"); }},
        {"mnuLoeschen", [&] { return t.Text().startsWith("Erster  hier"); }},
        {"mnuEinfuegen", [&] { return t.Text().startsWith("Erster Ablage hier"); }},
        {"mnuAlles_auswaehlen", [&] { return t.SelStart() == 0 && t.SelLength() == t.TextLength(); }},
        {"mnunachCursor_auswaehlen", [&] { return t.SelStart() == 7 && t.SelLength() == t.TextLength() - 7; }},
        {"mnuvor_Cursor_auswaehlen", [&] { return t.SelStart() == 0 && t.SelLength() == 7; }},
        {"mnuDauerlesefunktion", [&] { return m->Dauerlesen; }},
        {"mnuCountdownlesefunktion", [&] { return m->Countdownlesen; }},
        {"mnuLesen_ab_Cursor", [&] { return !agent.requests("peedy", "Speak").isEmpty(); }},
        {"mnuZwischenablage_lesen",
         [&] { return agent.requests("peedy", "Speak").join("|").contains("Ablage"); }},
        {"mnuEinfuehrung", [&] { return agent.requests("peedy", "Speak").size() > 3; }},
        {"mnuWebsite", [&] { return !adressen.isEmpty() && adressen.last().toString().contains("tormand"); }},
        {"mnuSuchen", [&] { return frmSuchen::offen() != nullptr; }},
        {"mnuSofortlesen", [&] { return frmSofortlesen::offen() != nullptr; }},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.punkt);
        frisch();
        Ablage::setText("Ablage");
        // For copy and cut the clipboard is emptied, so only the copied "Satz" can make the check
        // pass.
        if (QString(f.punkt) == "mnuKopieren" || QString(f.punkt) == "mnuAusschneiden")
            Ablage::leeren();
        // The edit items are recomputed for the current state first, because trigger() on a
        // disabled action does nothing.
        emit menues->menue("MenuBearbeiten")->aboutToShow();
        menues->punkt(f.punkt)->trigger();
        EXPECT_TRUE(f.wirkung());
    }
    setUrlOeffner({});
    if (frmSuchen *s = frmSuchen::offen())
        s->close();
    if (frmSofortlesen *s = frmSofortlesen::offen())
        s->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Menues, ToolbarKeysReachTheirParts)
{
    oeffnen(Fenstergroesse::Midi);
    TextField &t = fenster->txtAnzeige();
    Lesemodi *m = fenster->modi();
    struct Fall {
        const char *key;
        std::function<bool()> wirkung;
    };
    const Fall faelle[] = {
        {"Lesezeit", [&] { return fenster->lblWorte->text() == "6"; }},
        {"Sprechen", [&] { return m->absatzPollLaeuft() && fenster->tbPause->isEnabled(); }},
        {"Satzweise", [&] { return m->Dauerlesen; }},
        {"Countdown", [&] { return m->Countdownlesen; }},
        {"Markierten Text lesen", [&] { return agent.requests("peedy", "Speak").join("|").contains("Satz"); }},
        {"Zwischenablage ", [&] { return agent.requests("peedy", "Speak").join("|").contains("Ablage"); }},
        {"Einfügen", [&] { return t.Text().startsWith("Erster Ablage hier"); }},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.key);
        fenster->mnuStop->trigger();
        m->Countdown_Stop();
        t.setText("Erster Satz hier. Zweiter Satz dort.");
        auswahl(t, 7, 4);
        fenster->setAuswahltext("Satz");
        Ablage::setText("Ablage");
        agent.clearRequests();
        menues->Toolbar1_ButtonClick(QString::fromUtf8(f.key));
        EXPECT_TRUE(f.wirkung());
    }
    // "Stop" ends what runs
    menues->Toolbar1_ButtonClick("Sprechen");
    menues->Toolbar1_ButtonClick("Stop");
    EXPECT_FALSE(m->absatzPollLaeuft());
    EXPECT_FALSE(fenster->tbPause->isEnabled());
}
