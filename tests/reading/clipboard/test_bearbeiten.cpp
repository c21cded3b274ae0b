/*
 * Tests for the edit menu commands, the quote commands that move text between the window and the
 * clipboard, reading the clipboard aloud, the pure search position function, and the search
 * window. Bearbeiten is the clipboard fixture under another name. Ablage is the program's
 * clipboard store, and clip() reads the system clipboard to see what actually arrived. The
 * table-driven test resets the clipboard, the quote number and the target's counters before each
 * case so that no case inherits state from the one before. ScriptedDialoge answers the single
 * message box that the toolbar quote command shows.
 */
#include "Fixture.h"

#include "platform/ui/ScriptedDialoge.h"
#include "reading/clipboard/frmSuchen.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <optional>

using sprache::SprachFenster;
using sprache::Sprachtags_Peedy;

namespace Ablage = lesen::Ablage;
using lesen::Bearbeiten_Click;
using lesen::Einfuegen_aus_Zwischenablage;
using lesen::Hinzufuegen_Hinweis;
using lesen::Hinzufuegen_zu_Tormand;
using lesen::Suchposition;
using lesen::Text_suchen;
using lesen::Text_zu_Tormand;
using lesen::Toolbar_Zur_Zwischenablage_hinzufuegen;
using lesen::Zitatkopf;
using lesen::Zitatnummer;
using lesen::Zitatrumpf;
using lesen::Zwischenablage_leer_Hinweis;
using lesen::Zwischenablage_vorlesen;
using lesen::frmSuchen;
using lesen::mnuLoeschen_der_Zwischenablage;
using lesen::mnuZur_Zwischenablage_hinzufuegen;
using lesen::mnuZwischenablage_lesen;
using lesen::setZitatnummer;

using Bearbeiten = ClipFixture;

using ui::ScriptedDialoge;
using ui::vbOK;

// Cut, copy, paste, delete (items 1 to 4), empty the clipboard (5) and append a quote (6) over
// selection and clipboard states.
TEST_F(Bearbeiten, EditCommandsOverSelectionAndClipboard)
{
    struct Fall {
        const char *name;
        int index;                          // 1..4 the edit items, 5 empty, 6 quote to the clipboard
        int start, laenge;                 // selection in "Hallo schöne Welt"
        std::optional<QString> vorher;      // clipboard before (nullopt: empty)
        QString text;                       // window text after
        std::optional<QString> nachher;     // clipboard after
        int caret;                          // SelStart after
    };
    const QString T = QStringLiteral("Hallo schöne Welt");
    const Fall faelle[] = {
        {"cut selection", 1, 6, 7, std::nullopt, "Hallo Welt", QStringLiteral("schöne "), 6},
        {"cut replaces clipboard", 1, 0, 6, QStringLiteral("alt"), "schöne Welt", QStringLiteral("Hallo "), 0},
        {"cut nothing keeps clipboard", 1, 3, 0, QStringLiteral("alt"), T, QStringLiteral("alt"), 3},
        {"cut nothing, empty clipboard", 1, 3, 0, std::nullopt, T, std::nullopt, 3},
        {"copy selection", 2, 13, 4, QStringLiteral("alt"), T, QStringLiteral("Welt"), 13},
        {"copy nothing keeps clipboard", 2, 5, 0, QStringLiteral("alt"), T, QStringLiteral("alt"), 5},
        {"paste over selection", 3, 6, 6, QStringLiteral("grüne"), "Hallo grüne Welt", QStringLiteral("grüne"), 11},
        {"paste at caret", 3, 5, 0, QStringLiteral(","), "Hallo, schöne Welt", QStringLiteral(","), 6},
        {"paste lines become paragraphs", 3, 17, 0, QStringLiteral("\nA\nB"), "Hallo schöne Welt\r\nA\r\nB",
         QStringLiteral("\nA\nB"), 23},
        {"paste with empty clipboard", 3, 6, 7, std::nullopt, T, std::nullopt, 6},
        {"delete selection", 4, 5, 7, QStringLiteral("alt"), "Hallo Welt", QStringLiteral("alt"), 5},
        {"delete nothing", 4, 2, 0, std::nullopt, T, std::nullopt, 2},
        {"empty the clipboard", 5, 6, 6, QStringLiteral("alt"), T, std::nullopt, 6},
        {"empty an empty clipboard", 5, 0, 0, std::nullopt, T, std::nullopt, 0},
        {"append the selection", 6, 6, 6, QStringLiteral("alt"), T,
         QStringLiteral("alt\n......Zitat NR. 1......\n\nschöne\n\n"), 6},
        {"append to an empty clipboard", 6, 6, 6, std::nullopt, T, std::nullopt, 6},
        {"append nothing selected", 6, 6, 0, QStringLiteral("alt"), T, QStringLiteral("alt"), 6},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        text(T, f.start, f.laenge);
        if (f.vorher)
            Ablage::setText(*f.vorher);
        else
            Ablage::leeren();
        ziel.hinzufuegen = -1;
        ziel.zwWoerter = ziel.farbe = 0;
        setZitatnummer(0);
        if (f.index == 5)
            mnuLoeschen_der_Zwischenablage();
        else if (f.index == 6)
            mnuZur_Zwischenablage_hinzufuegen();
        else
            Bearbeiten_Click(f.index);
        EXPECT_EQ(ziel.feld->Text(), f.text);
        EXPECT_EQ(Ablage::hatText(), f.nachher.has_value());
        if (f.nachher) {
            EXPECT_EQ(clip(), *f.nachher);
        }
        EXPECT_EQ(ziel.feld->SelStart(), f.caret);
        // After the edit items the add item is turned on, after emptying it is turned off, and the
        // quote append leaves it alone (-1).
        const int hinzufuegen = f.index <= 4 ? 1 : f.index == 5 ? 0 : -1;
        EXPECT_EQ(ziel.hinzufuegen, hinzufuegen) << "\"&Hinzufügen (zur Zwischenablage)\" on after each edit item, off after emptying";
        // The word count is refreshed after cut, copy, emptying and appending, but not after paste
        // or delete.
        EXPECT_EQ(ziel.zwWoerter, (f.index <= 2 || f.index >= 5) ? 1 : 0);
        EXPECT_EQ(ziel.farbe, f.index == 3 ? 1 : 0) << "paste always recolours";
    }
}

TEST_F(Bearbeiten, CopyGivesPlainLineEndsAndEmptyingTheClipboard)
{
    // The whole text "eins\r\nzwei" is 10 characters long, and copying it gives plain "\n" line
    // ends.
    text(QStringLiteral("eins\r\nzwei"), 0, 10);
    Bearbeiten_Click(2);
    EXPECT_EQ(clip(), QStringLiteral("eins\nzwei"));

    ziel.hinzufuegen = -1;
    mnuLoeschen_der_Zwischenablage();
    EXPECT_FALSE(Ablage::hatText());
    EXPECT_EQ(ziel.hinzufuegen, 0);
    // The count of 2 is one refresh from the copy and one from emptying the clipboard.
    EXPECT_EQ(ziel.zwWoerter, 2);
}

TEST_F(Bearbeiten, PasteTakesOnlyThePlainTextOfRichText)
{
    // The clipboard takes ownership of the QMimeData. It carries both HTML and plain text, so the
    // paste has a choice between them.
    auto *d = new QMimeData;
    d->setHtml(QStringLiteral("<b>fett</b> und <i>schräg</i>"));
    d->setText(QStringLiteral("fett und schräg"));
    QGuiApplication::clipboard()->setMimeData(d);
    text(QStringLiteral("X"), 1, 0);
    Einfuegen_aus_Zwischenablage();
    EXPECT_EQ(ziel.feld->Text(), QStringLiteral("Xfett und schräg"));
    ziel.feld->setSelStart(1);
    ziel.feld->setSelLength(4);
    // "fett" sits at positions 1 to 4 of the field and must not have come in bold from the HTML.
    EXPECT_FALSE(ziel.feld->SelBold());
}

// Quote numbers over a sequence of both quote commands: 1, 2, 3 ... without gaps or repeats.
TEST_F(Bearbeiten, QuoteHeadersAndNumbering)
{
    // The header and body builders use "\r\n". On the clipboard, the same quote shows plain "\n",
    // as the expected text below shows.
    EXPECT_EQ(Zitatkopf(7), QStringLiteral("\r\n......Zitat NR. 7......\r\n"));
    EXPECT_EQ(Zitatrumpf(QStringLiteral("x")), QStringLiteral("\r\nx\r\n\r\n"));

    text(QStringLiteral("Erster Satz. Zweiter Satz."), 0, 12);
    Ablage::setText(QStringLiteral("Sammlung"));
    ASSERT_TRUE(mnuZur_Zwischenablage_hinzufuegen());
    EXPECT_EQ(clip(), QStringLiteral("Sammlung\n......Zitat NR. 1......\n\nErster Satz.\n\n"));
    EXPECT_EQ(ziel.zwWoerter, 1);

    // The window gets the next number.
    Ablage::setText(QStringLiteral("Aus dem Netz\nzweite Zeile"));
    // The clipboard text becomes quote 2 at the end of the window, with its line ends turned into
    // "\r\n".
    ASSERT_TRUE(Hinzufuegen_zu_Tormand());
    EXPECT_EQ(ziel.feld->Text(), QStringLiteral("Erster Satz. Zweiter Satz.\r\n......Zitat NR. 2......\r\n"
                                                "\r\nAus dem Netz\r\nzweite Zeile\r\n\r\n"));

    // Nothing to add: no number is used up.
    Ablage::leeren();
    // With the clipboard empty, neither command has anything to add, so both fail and use up no
    // number.
    text(QStringLiteral("Erster Satz. Zweiter Satz."), 13, 13);
    EXPECT_FALSE(mnuZur_Zwischenablage_hinzufuegen());
    EXPECT_FALSE(Hinzufuegen_zu_Tormand());
    EXPECT_EQ(ziel.feld->Text(), QStringLiteral("Erster Satz. Zweiter Satz."));
    Ablage::setText(QStringLiteral("Z"));
    text(QStringLiteral("Erster Satz. Zweiter Satz."), 13, 0);
    // Once the clipboard has text again, the append still fails because the selection has length
    // 0.
    EXPECT_FALSE(mnuZur_Zwischenablage_hinzufuegen()) << "nothing selected";
    // The number stays at 2 after the three failed calls, so the next quote gets 3 with no gap.
    EXPECT_EQ(Zitatnummer(), 2);

    text(QStringLiteral("Erster Satz. Zweiter Satz."), 13, 13);
    ASSERT_TRUE(mnuZur_Zwischenablage_hinzufuegen());
    EXPECT_EQ(clip(), QStringLiteral("Z\n......Zitat NR. 3......\n\nZweiter Satz.\n\n"));
    ASSERT_TRUE(Hinzufuegen_zu_Tormand());
    // The window receives quote 4, whose body is the whole clipboard, including quote 3 that was
    // just added there.
    EXPECT_EQ(ziel.feld->Text(), QStringLiteral("Erster Satz. Zweiter Satz.\r\n......Zitat NR. 4......\r\n\r\n"
                                                "Z\r\n......Zitat NR. 3......\r\n\r\nZweiter Satz.\r\n\r\n\r\n\r\n"));
}

TEST_F(Bearbeiten, ToolbarQuoteNoticeAndTextToTheWindow)
{
    ScriptedDialoge d;
    // The scripted answer is queued before the command runs, so the box it shows returns vbOK, and
    // each shown box is recorded in boxen.
    d.antworte(vbOK);
    text(QStringLiteral("Inhalt"), 0, 6);
    Toolbar_Zur_Zwischenablage_hinzufuegen();
    ASSERT_EQ(d.boxen.size(), 1);
    EXPECT_EQ(d.boxen[0].text, Hinzufuegen_Hinweis);

    // "Text zu Tormand" without clipboard text keeps the document.
    EXPECT_FALSE(Text_zu_Tormand());
    EXPECT_EQ(ziel.feld->Text(), QStringLiteral("Inhalt"));
    Ablage::setText(QStringLiteral("Neuer Text"));
    EXPECT_TRUE(Text_zu_Tormand());
    EXPECT_EQ(ziel.feld->Text(), QStringLiteral("Neuer Text"));
    // Still one box: Text_zu_Tormand replaces the document without showing any message.
    EXPECT_EQ(d.boxen.size(), 1);
}

// F11: the clipboard with the chosen speaker; short texts beep and speak the notice.
TEST_F(Bearbeiten, ReadingTheClipboard)
{
    const QString P = Sprachtags_Peedy();
    // The surrounding blanks are trimmed before speaking, as the expected "Guten Tag" shows.
    Ablage::setText(QStringLiteral("   Guten Tag   "));
    mnuZwischenablage_lesen();
    EXPECT_EQ(modi.aufrufe.first(), QStringLiteral("cmdRedim")) << "ALLES_STOP first";
    EXPECT_TRUE(modi.aufrufe.contains(QStringLiteral("Dauerlesen_aus")));
    QStringList p = peedy();
    EXPECT_TRUE(p.contains(QStringLiteral("Speak:") + P + QStringLiteral("Guten Tag")));
    EXPECT_EQ(p.last(), QStringLiteral("Hide"));
    EXPECT_TRUE(girl().contains(QStringLiteral("Hide:fast")));
    EXPECT_EQ(pieps, 0);
    EXPECT_EQ(ziel.zwWoerter, 1);

    struct Fall { QString clip; bool mann; SprachFenster::Groesse g; };
    // Each case leaves too little to read: only the beep and the notice are spoken, in all three
    // window sizes and with both speakers.
    const Fall faelle[] = {
        {QStringLiteral(" ab "), true, SprachFenster::Groesse::Maxi},
        {QString(), false, SprachFenster::Groesse::Midi},
        {QStringLiteral("xy"), true, SprachFenster::Groesse::Mini},
    };
    for (const Fall &f : faelle) {
        agent.clearRequests();
        pieps = 0;
        ziel.zwWoerter = 0;
        sf.groesse = f.g;
        zustand.setSprecher(f.mann, !f.mann);
        if (f.clip.isEmpty())
            Ablage::leeren();
        else
            Ablage::setText(f.clip);
        Zwischenablage_vorlesen();
        EXPECT_EQ(pieps, 1);
        const QString id = f.mann ? "peedy" : "Girl";
        const QStringList speaks = agent.requests(id, "Speak:");
        ASSERT_EQ(speaks.size(), 1);
        EXPECT_TRUE(speaks[0].endsWith(Zwischenablage_leer_Hinweis));
        const bool mini = f.g == SprachFenster::Groesse::Mini;
        // The speaker that is not chosen receives a Hide in every size except Mini.
        EXPECT_EQ(agent.requests(f.mann ? "Girl" : "peedy", "Hide").isEmpty(), mini);
        // The word count is refreshed only in the Maxi size.
        EXPECT_EQ(ziel.zwWoerter, f.g == SprachFenster::Groesse::Maxi ? 1 : 0);
    }
}

// Search: from the caret, at the start, stepping on, at the end, not found, case.
TEST(Suchposition, Cases)
{
    // In this text, "Das" is at 0 and 18, "das" at 8 and "Ende" at 22, and the text is 26
    // characters long.
    const QString T = QStringLiteral("Das ist das Haus. Das Ende");
    struct Fall { const char *name; QString suche; int start, laenge; int erwartet; };
    const Fall faelle[] = {
        {"at the very start", "Das", 0, 0, 0},
        {"after a found match", "Das", 0, 3, 18},
        {"at the caret", "Das", 18, 0, 18},
        {"after the last match", "Das", 18, 3, -1},
        {"case counts", "das", 0, 0, 8},
        {"last characters", "Ende", 20, 0, 22},
        {"caret at the end", "Ende", 26, 0, -1},
        {"not there", "Garten", 0, 0, -1},
        {"empty search", "", 0, 0, -1},
        {"overlapping steps by one", "aa", 0, 0, -1},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(Suchposition(T, f.suche, f.start, f.laenge), f.erwartet) << f.name;
    // A selection 0,2 in "aaa" is found again at 1 rather than missed at 2. A selection therefore
    // resumes the search one character after its start, not after its end.
    EXPECT_EQ(Suchposition(QStringLiteral("aaa"), QStringLiteral("aa"), 0, 2), 1);
}

TEST_F(Bearbeiten, SearchWindowStepsAndLeavesTheCaretWhenNotFound)
{
    // "Baum" occupies positions 4 to 7, and the selected text fills the search box when the window
    // opens.
    text(QStringLiteral("Ein Baum. Ein Haus. Ende"), 4, 4);   // "Baum" selected
    Text_suchen();
    frmSuchen *s = frmSuchen::offen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Text suchen: "));
    EXPECT_EQ(s->txtSuchtext->text(), QStringLiteral("Baum"));
    EXPECT_EQ(s->cmdFindNext->text(), QStringLiteral("&Suche starten "));
    EXPECT_TRUE(agent.requests("peedy").contains("StopAll")) << "characters stopped and hidden";

    s->txtSuchtext->setText(QStringLiteral("Ein"));
    // With the caret moved to 0, the first search finds "Ein" at the very start.
    ziel.feld->setSelStart(0);
    modi.aufrufe.clear();
    s->cmdFindNext_Click();
    EXPECT_EQ(s->cmdFindNext->text(), QStringLiteral("&Suche weiter"));
    // Countdown_Stop is the first mode call, before any selection is set.
    EXPECT_EQ(modi.aufrufe.value(0), QStringLiteral("Countdown_Stop")) << "countdown ends before the selection moves";
    ASSERT_EQ(ziel.auswahl.size(), 1);
    EXPECT_EQ(ziel.auswahl.last(), qMakePair(0, 3));
    s->cmdFindNext_Click();
    EXPECT_EQ(ziel.auswahl.last(), qMakePair(10, 3));
    EXPECT_TRUE(s->lblHinweis->text().isEmpty());

    // There is no "Ein" after position 11, so no selection is requested, the field keeps 10,3, and
    // the not-found notice appears.
    s->cmdFindNext_Click();   // no further match
    EXPECT_EQ(ziel.auswahl.size(), 2);
    EXPECT_EQ(ziel.feld->SelStart(), 10);
    EXPECT_EQ(ziel.feld->SelLength(), 3);
    EXPECT_EQ(s->lblHinweis->text(), frmSuchen::Nicht_gefunden);

    // Enter in the text box searches; an empty search closes the window.
    s->txtSuchtext->setText(QStringLiteral("Ende"));
    // Emitting returnPressed stands for pressing Enter. The search runs from 11 and finds "Ende"
    // at 20.
    emit s->txtSuchtext->returnPressed();
    EXPECT_EQ(ziel.auswahl.last(), qMakePair(20, 4));
    s->txtSuchtext->clear();
    s->cmdFindNext_Click();
    EXPECT_FALSE(s->isVisible());
    // Pending deferred deletions are processed, so offen() already reports no window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmSuchen::offen(), nullptr);
}
