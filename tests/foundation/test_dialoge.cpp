// The dialog service: recorded boxes, queued answers, defaults when an answer is missing.
#include "platform/ui/ScriptedDialoge.h"
#include "platform/ui/VbFarbe.h"

#include <gtest/gtest.h>

using ui::DateiDialog;
using ui::Dialoge;
using ui::DruckDialog;
using ui::FarbeAusWert;
using ui::InputBox;
using ui::MsgBox;
using ui::MsgErgebnis;
using ui::ScriptedDialoge;
using ui::WertAusFarbe;
using ui::dateiFilterFuerQt;
using ui::dialoge;
using ui::msgAbbruchErgebnis;
using ui::msgKnopfListe;
using ui::msgVorgabeErgebnis;
using ui::vbAbort;
using ui::vbAbortRetryIgnore;
using ui::vbCancel;
using ui::vbCritical;
using ui::vbDefaultButton2;
using ui::vbDefaultButton3;
using ui::vbExclamation;
using ui::vbIgnore;
using ui::vbNo;
using ui::vbOK;
using ui::vbOKCancel;
using ui::vbOKOnly;
using ui::vbQuestion;
using ui::vbRetry;
using ui::vbRetryCancel;
using ui::vbYesNo;
using ui::vbYesNoCancel;

// Queued answers are used in the order the boxes are asked. Each box is recorded with its text and
// title, and its style is split into the button set and the icon. The failure hook makes any box
// that finds no answer fail this test.
TEST(Dialoge, MeldungenWerdenAufgezeichnetUndBeantwortet)
{
    ScriptedDialoge d;
    d.beiFehlenderAntwort = [](const ScriptedDialoge::Box &b) {
        ADD_FAILURE() << "unerwartete Box: " << b.text.toStdString();
    };
    d.antworte(vbNo);
    d.antworte(vbCancel);
    EXPECT_EQ(MsgBox("Speichern?", vbYesNo | vbQuestion, "Frage"), vbNo);
    // The default-button flag is kept out of both fields: knoepfe still equals plain vbYesNoCancel
    // and symbol plain vbExclamation.
    EXPECT_EQ(MsgBox("Weiter?", vbYesNoCancel | vbExclamation | vbDefaultButton3), vbCancel);
    ASSERT_EQ(d.boxen.size(), 2);
    EXPECT_EQ(d.boxen[0].text, "Speichern?");
    EXPECT_EQ(d.boxen[0].titel, "Frage");
    EXPECT_EQ(d.boxen[0].knoepfe, vbYesNo);
    EXPECT_EQ(d.boxen[0].symbol, vbQuestion);
    EXPECT_EQ(d.boxen[1].knoepfe, vbYesNoCancel);
    EXPECT_EQ(d.boxen[1].symbol, vbExclamation);
    EXPECT_EQ(d.meldungsTexte(), QStringList({"Speichern?", "Weiter?"}));
    // Both queued answers were taken, so none is left over.
    EXPECT_EQ(d.offeneAntworten(), 0);
}

TEST(Dialoge, FehlendeAntwortGibtDieVorgabeUndWirdGemeldet)
{
    ScriptedDialoge d;
    QStringList gemeldet;
    d.beiFehlenderAntwort = [&](const ScriptedDialoge::Box &b) { gemeldet << b.text; };
    // With nothing queued, vbDefaultButton2 on Yes/No gives the second button, No. Without a
    // default flag, as in box "b", the first button, OK, is given.
    EXPECT_EQ(MsgBox("a", vbYesNo | vbDefaultButton2), vbNo);
    EXPECT_EQ(MsgBox("b", vbOKCancel), vbOK);
    // An input box without an answer gives no value, the same as a cancelled one.
    EXPECT_FALSE(InputBox("c").has_value());
    d.antworteText("falsche Art"); // a text where a message box is asked
    // The queued text does not fit a message box, so "d" counts as unanswered and gets its
    // default, Retry. The text stays queued, which is why one answer is still open.
    EXPECT_EQ(MsgBox("d", vbRetryCancel | vbCritical), vbRetry);
    EXPECT_EQ(gemeldet, QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(d.ohneAntwort(), 4);
    EXPECT_EQ(d.offeneAntworten(), 1);
}

// Each dialog below takes the next queued answer, so the order of the queue must match the order
// of the calls.
TEST(Dialoge, EingabeDateienSchriftFarbeDrucken)
{
    ScriptedDialoge d;
    d.antworteText("Neuer Name");
    d.antworteAbbrechen();
    d.antworteText("/tmp/x.txt");
    d.antworteDateien({"/tmp/a", "/tmp/b"});
    d.antworteFarbe(QColor(1, 2, 3));
    d.antworteDrucken(2, 3, 2);
    d.antworteAbbrechen();

    EXPECT_EQ(InputBox("Name:", "Titel", "Vorgabe"), "Neuer Name");
    EXPECT_EQ(d.boxen.last().vorgabe, "Vorgabe");
    // This input box takes the cancel answer queued second and so gives no value.
    EXPECT_FALSE(InputBox("Name:").has_value());

    DateiDialog dd;
    dd.titel = "Speichern unter";
    dd.filter = "Textdateien (*.txt)|*.txt|Alle Dateien|*.*";
    // The filter is passed in the pipe-separated form, and the recorded box keeps it unchanged.
    auto s = dialoge().speichern(dd);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->pfad, "/tmp/x.txt");
    EXPECT_EQ(d.boxen.last().art, ScriptedDialoge::Art::Speichern);
    EXPECT_EQ(d.boxen.last().datei.filter, dd.filter);
    // With mehrfach set, the queued list of files comes back in pfade.
    dd.mehrfach = true;
    auto o = dialoge().oeffnen(dd);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->pfade, QStringList({"/tmp/a", "/tmp/b"}));

    EXPECT_EQ(dialoge().farbe(Qt::white), QColor(1, 2, 3));
    DruckDialog p;
    p.max = 5;
    p.bis = 5;
    // The print answer (2, 3, 2) overwrites von, bis and kopien and sets seitenbereich. The bis of
    // 5 set above is replaced by 3.
    EXPECT_TRUE(dialoge().drucken(p));
    EXPECT_EQ(p.von, 2);
    EXPECT_EQ(p.bis, 3);
    EXPECT_EQ(p.kopien, 2);
    EXPECT_TRUE(p.seitenbereich);
    // The last queued cancel makes the second print dialog return false.
    EXPECT_FALSE(dialoge().drucken(p));
    EXPECT_EQ(d.ohneAntwort(), 0);
}

// Constructing a ScriptedDialoge installs it as the service, and destroying it puts the earlier
// service back.
TEST(Dialoge, InstallierenUndZurueck)
{
    Dialoge *vorher = &dialoge();
    {
        ScriptedDialoge d;
        EXPECT_EQ(&dialoge(), &d);
    }
    EXPECT_EQ(&dialoge(), vorher);
}

TEST(Dialoge, KnopfsaetzeUndFilter)
{
    EXPECT_EQ(msgKnopfListe(vbAbortRetryIgnore), QList<MsgErgebnis>({vbAbort, vbRetry, vbIgnore}));
    // vbOKOnly has a single button, so vbDefaultButton3 falls back to OK.
    EXPECT_EQ(msgVorgabeErgebnis(vbYesNoCancel | vbDefaultButton2), vbNo);
    EXPECT_EQ(msgVorgabeErgebnis(vbOKOnly | vbDefaultButton3), vbOK);
    // The cancel result is Cancel where the set has one, and No for Yes/No.
    EXPECT_EQ(msgAbbruchErgebnis(vbYesNo), vbNo);
    EXPECT_EQ(msgAbbruchErgebnis(vbOKCancel), vbCancel);
    // Each "label|patterns" pair becomes a Qt filter, and the filters are joined with ";;". A
    // label that already has parentheses stays as it is. Otherwise the patterns, with ";" turned
    // into spaces, are added in parentheses, so "Word|*.doc;*.rtf" gives "Word (*.doc *.rtf)".
    // Text without "|" passes through unchanged.
    EXPECT_EQ(dateiFilterFuerQt("Text (*.txt)|*.txt|Word|*.doc;*.rtf"), "Text (*.txt);;Word (*.doc *.rtf)");
    EXPECT_EQ(dateiFilterFuerQt("Bilder (*.png)"), "Bilder (*.png)");
    EXPECT_EQ(WertAusFarbe(FarbeAusWert(0x400000)), 0x400000);
    // The low byte of the value is red, so 0xFF gives pure red.
    EXPECT_EQ(FarbeAusWert(0xFF), QColor(255, 0, 0));
}

TEST(Dialoge, OhneInstallierteAntwortenBlockiertImTestNichts)
{
    // Under TP_TEST the default service is a scripted one: a box answers its default at once.
    int gemeldet = 0;
    // The cast fails, and the test stops, if the default service is not a scripted one. The hook
    // is saved here and restored at the end so that later tests see the old one.
    auto *standard = dynamic_cast<ScriptedDialoge *>(&dialoge());
    ASSERT_NE(standard, nullptr);
    auto vorher = standard->beiFehlenderAntwort;
    standard->beiFehlenderAntwort = [&](const ScriptedDialoge::Box &) { ++gemeldet; };
    EXPECT_EQ(MsgBox("Beenden?", vbYesNo | vbDefaultButton2), vbNo);
    // An open dialog with empty settings and nothing queued gives no value and is reported too,
    // which makes two reports.
    EXPECT_FALSE(dialoge().oeffnen({}).has_value());
    EXPECT_EQ(gemeldet, 2);
    standard->beiFehlenderAntwort = vorher;
}
