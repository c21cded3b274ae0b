#include "documents/DateiBrowser.h"
#include "documents/DokumentHistorie.h"
#include "documents/DokumentImport.h"
#include "documents/ImportFeld.h"
#include "documents/MimeMessage.h"
#include "platform/doccontrol/WordImport.h"
#include "platform/richtext/TextField.h"
#include "platform/ui/ScriptedDialoge.h"
#include "support/TestEnv.h"

#include "documents_fixtures.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <optional>

#include <signal.h>

using namespace dokumente;

using richtext::TextField;

using ui::ScriptedDialoge;
using ui::vbCritical;
using ui::vbExclamation;

namespace {

// Counts each window hook the import calls. Tests use the counts to see that a successful import
// resets, stops and recounts, and that a failed one leaves the field alone. The returned font is
// the one imported text must take.
class TestFenster : public ImportFeld
{
public:
    TextField feld;
    QFont schrift{QStringLiteral("DejaVu Sans"), 13};
    int stopps = 0, resets = 0, zeichen = 0, lesezeit = 0, farben = 0;

    TextField &txtAnzeige() override { return feld; }
    void Alles_stoppen() override { ++stopps; }
    void Dokumentreset() override { ++resets; }
    QFont Textschrift() const override { return schrift; }
    void Zeichenzaehlen() override { ++zeichen; }
    void Lesezeit_ausrechnen() override { ++lesezeit; }
    void MyColor() override { ++farben; }
};

// Gives an empty folder under the test temp folder, first removing what an earlier run left there.
// This keeps files from a previous run from satisfying a later check.
QString ordner(const QString &name)
{
    const QString p = testenv::tempFolder() + "/" + name;
    QDir(p).removeRecursively();
    QDir().mkpath(p);
    return p;
}

// Returns the path so the call can be nested straight into Datei_oeffnen. A failed open is
// reported without stopping the test. The QFile closes when it leaves scope, so the bytes are on
// disk before the caller reads the file.
QString schreiben(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << pfad.toStdString();
    f.write(inhalt);
    return pfad;
}

// Draws each string on a page of its own, so a list of n strings gives an n-page PDF. The explicit
// p.end() finishes the file before its path is handed back.
QString pdfSchreiben(const QString &pfad, const QStringList &seiten)
{
    QPdfWriter w(pfad);
    w.setResolution(300);
    QPainter p(&w);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(14);
    p.setFont(f);
    for (int i = 0; i < seiten.size(); ++i) {
        if (i > 0)
            w.newPage();
        p.drawText(300, 400, seiten[i]);
    }
    p.end();
    return pfad;
}

// Tests that need an encrypted PDF make one with qpdf and skip that part where the tool is not
// installed.
bool qpdfVorhanden() { return !QStandardPaths::findExecutable("qpdf").isEmpty(); }

// The end of an import: at once, or when its converter has finished (the event loop goes on).
DokumentImport::Ergebnis ende(DokumentImport &imp, DokumentImport::Ergebnis e)
{
    // Any result other than Laeuft is already final and comes back unchanged, without an event
    // loop.
    if (e.ausgang != DokumentImport::Ausgang::Laeuft)
        return e;
    QEventLoop schleife;
    // The lambda writes into e, so the loop's result is the first importBeendet the importer
    // sends.
    QObject::connect(&imp, &DokumentImport::importBeendet, &schleife, [&](const DokumentImport::Ergebnis &r) {
        e = r;
        schleife.quit();
    });
    // The 60 second timer also quits the loop. A conversion that never reports then leaves e as
    // Laeuft, and the test fails instead of hanging.
    QTimer::singleShot(60000, &schleife, &QEventLoop::quit);
    schleife.exec();
    return e;
}

} // namespace

TEST(DokumentImport, OneFixturePerFormat)
{
    ScriptedDialoge dlg;
    const QString o = ordner("formate");
    const QString fx = QStringLiteral(TP_FIXTURES_DIR) + "/documents/";
    // Each case gives the file, its bytes, the text expected after import, and the kind its ending
    // must choose. The PDF entry is written by pdfSchreiben while the table itself is built.
    const struct {
        QString datei;
        QByteArray inhalt; // empty: the file exists already (or is made below)
        QString erwartet;
        DokumentImport::Art art;
    } faelle[] = {
        {o + "/brief.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\b Fett\\b0  und normal\\par Gr\\'fc\\'dfe\\par}",
         QString::fromUtf8("Fett und normal\r\nGrüße"), DokumentImport::Art::RTF},
        {o + "/utf8.txt", "Gr\xc3\xbc\xc3\x9f" "e\r\nZeile\x0bzwei", QString::fromUtf8("Grüße\r\nZeilezwei"),
         DokumentImport::Art::Text},
        {o + "/ansi.txt", "Gr\xfc\xdf" "e \x80\r\n", QString::fromUtf8("Grüße €\r\n"), DokumentImport::Art::Text},
        {o + "/seite.html",
         "<html><head><title>Kopf</title></head><body><p>Stra&szlig;e &amp; Platz</p>\n\n  <p>Ende</p></body></html>",
         QString::fromUtf8("Straße & Platz\r\nEnde"), DokumentImport::Art::HTML},
        {o + "/mail.eml", fixtures::emlMultipart(), QString::fromUtf8("Liebe Grüße,\r\ndie Straße ist naß."),
         DokumentImport::Art::EMail},
        {o + "/nurhtml.eml", fixtures::emlNurHtml(), QString::fromUtf8("Überschrift\r\nNur HTML & mehr"),
         DokumentImport::Art::EMail},
        {fx + "brief.doc", {}, QString::fromUtf8("Hallo Welt aus Word.\r\nZweite Zeile mit Umlauten: äöüß."),
         DokumentImport::Art::Word},
        {fx + "brief.docx", {}, QString::fromUtf8("Hallo Welt aus Word.\r\nZweite Zeile mit Umlauten: äöüß."),
         DokumentImport::Art::Word},
        {pdfSchreiben(o + "/zwei.pdf", {"Erste Seite", QString::fromUtf8("Zweite Seite mit Grüßen")}), {},
         QString::fromUtf8("Erste Seite\r\n\r\nZweite Seite mit Grüßen"), DokumentImport::Art::PDF},
    };
    // Every format must replace "alter Text", drop formatting (bold off, the window's font), and
    // call each counting hook once. Text is compared trimmed, so leading or trailing line breaks
    // do not count.
    for (const auto &f : faelle) {
        if (!f.inhalt.isEmpty())
            schreiben(f.datei, f.inhalt);
        TestFenster w;
        w.feld.setText("alter Text");
        DokumentImport imp(w);
        // Formats that finish at once pass straight through ende. Ones that come back Laeuft are
        // waited for here.
        const auto e = ende(imp, imp.Datei_oeffnen(f.datei));
        EXPECT_EQ(e.ausgang, DokumentImport::Ausgang::Geladen) << f.datei.toStdString() << " " << e.meldung.toStdString();
        EXPECT_EQ(e.art, f.art) << f.datei.toStdString();
        EXPECT_EQ(w.feld.Text().trimmed(), f.erwartet.trimmed()) << f.datei.toStdString();
        EXPECT_EQ(w.feld.FontName(), "DejaVu Sans");
        EXPECT_FALSE(w.feld.FontBold()) << "formatting dropped: " << f.datei.toStdString();
        // Reset and stop may be called more than once, so at least one each is required. The three
        // recount hooks must be called exactly once.
        EXPECT_GE(w.resets, 1);
        EXPECT_GE(w.stopps, 1);
        EXPECT_EQ(w.zeichen, 1);
        EXPECT_EQ(w.lesezeit, 1);
        EXPECT_EQ(w.farben, 1);
        // The temp folder the PDF converter wrote into must be removed once the import has
        // finished.
        if (f.art == DokumentImport::Art::PDF) {
            EXPECT_FALSE(QFileInfo::exists(imp.letzterTempOrdner()));
        }
        if (f.art == DokumentImport::Art::EMail) {
            // After an e-mail import the parsed message stays available through oMessage. ASSERT
            // stops this case if it is null.
            ASSERT_NE(imp.oMessage(), nullptr);
        }
    }
    // None of the nine formats may have shown a box. The joined texts are printed if any did.
    EXPECT_TRUE(dlg.meldungsTexte().isEmpty()) << dlg.meldungsTexte().join(" | ").toStdString();
}

TEST(DokumentImport, BadFilesGiveMessagesAndKeepTheText)
{
    ScriptedDialoge dlg;
    dlg.beiFehlenderAntwort = [](const ScriptedDialoge::Box &) {}; // every box is OK only
    const QString o = ordner("fehler");
    const QString pdf = pdfSchreiben(o + "/offen.pdf", {"Geheim"});
    QString verschluesselt;
    if (qpdfVorhanden()) {
        verschluesselt = o + "/zu.pdf";
        // Encrypts the plain PDF with user and owner passwords at 256 bits into zu.pdf. A nonzero
        // exit code fails the test at once.
        ASSERT_EQ(QProcess::execute("qpdf", {"--encrypt", "nutzer", "besitzer", "256", "--", pdf, verschluesselt}), 0);
    }
    const struct {
        QString datei;
        QByteArray inhalt;
        DokumentImport::Ausgang ausgang;
        QString meldung;
    } faelle[] = {
        {o + "/binaer.rtf", QByteArray("\x00\x01\x02\xff\xfe binary", 12), DokumentImport::Ausgang::Fehler,
         QString::fromUtf8("Die Textdatei konnte nicht geladen werden. Grund: Ungültiges Dateiformat")},
        {o + "/leer.rtf", QByteArray(), DokumentImport::Ausgang::Fehler,
         QString::fromUtf8("Die Textdatei konnte nicht geladen werden. Grund: Ungültiges Dateiformat")},
        {o + "/kaputt.pdf", "kein pdf", DokumentImport::Ausgang::Fehler,
         QString::fromUtf8("Die Textdatei konnte nicht geladen werden. Grund: Die PDF Datei ist beschädigt oder keine PDF Datei.")},
        {o + "/leer.eml", QByteArray(), DokumentImport::Ausgang::Fehler,
         QString::fromUtf8("Die Textdatei konnte nicht geladen werden. Grund: Die Datei enthält keine lesbare E-Mail.")},
        {o + "/Fehlt Ganz.TXT", QByteArray(), DokumentImport::Ausgang::Fehlt,
         QString::fromUtf8("Datei ") + o.toLower() + QString::fromUtf8("/fehlt ganz.txt kann nicht geöffnet werden!")},
    };
    for (const auto &f : faelle) {
        // The file whose name contains "Fehlt" is left unwritten, so that case takes the
        // missing-file path.
        if (!f.datei.contains("Fehlt"))
            schreiben(f.datei, f.inhalt);
        TestFenster w;
        w.feld.setText("ungesicherter Text");
        DokumentImport imp(w);
        const auto e = ende(imp, imp.Datei_oeffnen(f.datei));
        EXPECT_EQ(e.ausgang, f.ausgang) << f.datei.toStdString();
        // For the missing file, the expected message quotes the path lower-cased, not as it was
        // passed in.
        EXPECT_EQ(e.meldung, f.meldung) << f.datei.toStdString();
        // Every failure, whatever its kind, must leave the unsaved text untouched.
        EXPECT_EQ(w.feld.Text(), "ungesicherter Text") << f.datei.toStdString();
    }
    // Each of the five cases shows exactly one box. The fifth, for the missing file, has its own
    // title and the exclamation symbol.
    ASSERT_EQ(dlg.boxen.size(), 5);
    EXPECT_EQ(dlg.boxen[4].titel, QString::fromUtf8("  Keine für Tormand verwendbare Textdatei!"));
    EXPECT_EQ(dlg.boxen[4].symbol, vbExclamation);

    // An empty text file is no error: the window is just empty.
    {
        TestFenster w;
        DokumentImport imp(w);
        // A zero-byte .txt counts as loaded, unlike the zero-byte .rtf and .eml above, which are
        // errors.
        EXPECT_EQ(imp.Datei_oeffnen(schreiben(o + "/leer.txt", {})).ausgang, DokumentImport::Ausgang::Geladen);
        EXPECT_EQ(w.feld.Text(), "");
    }
    // Encrypted PDF: M3; no converter: M2.
    if (!verschluesselt.isEmpty()) {
        TestFenster w;
        DokumentImport imp(w);
        // qpdf asked for a user password, so the converter cannot read the file and the import
        // must report it as encrypted.
        const auto e = ende(imp, imp.Datei_oeffnen(verschluesselt));
        EXPECT_EQ(e.ausgang, DokumentImport::Ausgang::Verschluesselt);
        EXPECT_EQ(e.meldung, QString::fromUtf8("Diese Datei kann leider nicht geladen werden. Grund: PDF Datei ist verschlüsselt!"));
        EXPECT_FALSE(QFileInfo::exists(imp.letzterTempOrdner()));
    }
    {
        TestFenster w;
        DokumentImport imp(w);
        // A converter path that does not exist gives KeinKonverter at once, without Laeuft, so no
        // ende is needed. The critical box names pdftotext in quotes.
        imp.setPdfKonverter(o + "/gibt-es-nicht/pdftotext");
        const auto e = imp.Datei_oeffnen(pdf);
        EXPECT_EQ(e.ausgang, DokumentImport::Ausgang::KeinKonverter);
        EXPECT_TRUE(e.meldung.contains("\"pdftotext\"")) << e.meldung.toStdString();
        EXPECT_EQ(dlg.boxen.last().symbol, vbCritical);
    }
}

TEST(DokumentImport, PathWithCapitalsBlanksQuotesAndCommandSubstitution)
{
    ScriptedDialoge dlg;
    const QString basis = ordner("Pfade");
    // The guard file. Its creation is spelled out in the folder name below, as $(...) and
    // backquote commands. If any part of the path were ever run through a shell, the file would
    // exist.
    const QString wache = basis + "/pwned";
    // The path also holds a capital letter, blanks, a single quote, double quotes and a semicolon,
    // all of which the import must pass through literally.
    const QString o = basis + "/Anna Bäcker/it's \"Q\" $(touch " + wache + ") `touch " + wache + "`; ls";
    ASSERT_TRUE(QDir().mkpath(o));
    const QStringList dateien = {
        pdfSchreiben(o + "/Bericht $(id).PDF", {"Inhalt des Berichts"}),
        schreiben(o + "/Notiz 'A'.Txt", "Notiz"),
        schreiben(o + "/Seite \"1\".HTML", "<b>Seite</b>"),
    };
    // Each file should import to the plain text drawn or written into it. In the HTML case the
    // bold tag is dropped.
    const QStringList erwartet = {"Inhalt des Berichts", "Notiz", "Seite"};
    for (int i = 0; i < dateien.size(); ++i) {
        TestFenster w;
        DokumentImport imp(w);
        const auto e = ende(imp, imp.Datei_oeffnen(dateien[i]));
        EXPECT_EQ(e.ausgang, DokumentImport::Ausgang::Geladen) << dateien[i].toStdString() << e.meldung.toStdString();
        EXPECT_EQ(w.feld.Text().trimmed(), erwartet[i]);
    }
    // Checked after all three imports, including the PDF, which goes through an external
    // converter.
    EXPECT_FALSE(QFileInfo::exists(wache));
    EXPECT_TRUE(dlg.meldungsTexte().isEmpty());
}

TEST(DokumentImport, RoadsAndHistory)
{
    testenv::clearSettings();
    ScriptedDialoge dlg;
    const QString o = ordner("Wege");
    const QString a = schreiben(o + "/Erster.txt", "eins");
    const QString b = schreiben(o + "/zweiter.txt", "zwei");
    TestFenster w;
    DokumentHistorie hist;
    hist.Dokument_Verlauf();
    DateiBrowser browser;
    // The window knows the browser, so an import from the open dialog can move the browser to the
    // chosen file.
    w.browser = &browser;
    DokumentImport imp(w, &hist);

    // Enter in the list: no history entry.
    imp.Datei_oeffnen(a);
    // A plain Datei_oeffnen, as on Enter in the list, leaves the history unchanged.
    EXPECT_EQ(hist.AnzahlDokumente(), 0);
    // Double-click: entry after the import, also for a file that has gone.
    imp.Datei_doppelklick(a);
    imp.Datei_doppelklick(o + "/Weg.txt");
    // Entries are stored lower-cased, in the order added.
    EXPECT_EQ(hist.eintraege(), QStringList({a.toLower(), (o + "/Weg.txt").toLower()}));
    // Open dialog: entry first, browser moves to the file.
    dlg.antworteText(b);
    const auto e = imp.Alle_Dateien_oeffnen();
    EXPECT_EQ(e.ausgang, DokumentImport::Ausgang::Geladen);
    EXPECT_EQ(w.feld.Text(), "zwei");
    EXPECT_EQ(hist.AnzahlDokumente(), 3);
    // The browser's folder is compared in clean form. The file name is checked as it is on disk,
    // with its case intact.
    EXPECT_EQ(browser.Pfad(), QDir::cleanPath(o));
    EXPECT_EQ(browser.DateiName(), "zweiter.txt");
    // value() returns a default Box for an empty list, so a missing dialog fails the title check
    // instead of crashing.
    const auto box = dlg.boxen.value(dlg.boxen.size() - 1);
    EXPECT_EQ(box.datei.titel, QString::fromUtf8("TormandPRO - Datei öffnen"));
    // Cancelled: nothing changes.
    dlg.antworteAbbrechen();
    // A cancelled dialog returns Abgebrochen and leaves the text and the three entries as they
    // were.
    EXPECT_EQ(imp.Alle_Dateien_oeffnen().ausgang, DokumentImport::Ausgang::Abgebrochen);
    EXPECT_EQ(w.feld.Text(), "zwei");
    EXPECT_EQ(hist.AnzahlDokumente(), 3);
}

TEST(DokumentImport, SlowConverterLeavesTheTextUntilItsTextIsReady)
{
    ScriptedDialoge dlg;
    const QString o = ordner("langsam");
    const QString pdf = pdfSchreiben(o + "/a.pdf", {"x"});
    const QString ids = o + "/ids";
    // $5 is the output file: two lines of one paragraph
    const QString konverter = testenv::standInConverter(o + "/pdftotext", ids, 0.5, "printf 'Neuer\\r\\nText\\r\\n' > \"$5\"");
    TestFenster w;
    w.feld.setText("bleibt");
    int aenderungen = 0;
    QObject::connect(&w.feld, &TextField::Change, [&] { ++aenderungen; });
    DokumentImport imp(w);
    imp.setPdfKonverter(konverter);
    const auto lauf = imp.Datei_oeffnen(pdf);
    // Datei_oeffnen must not wait for the converter. It returns Laeuft while conversion goes on.
    ASSERT_EQ(lauf.ausgang, DokumentImport::Ausgang::Laeuft);
    EXPECT_TRUE(imp.laeuft());
    EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the hourglass while it converts";
    // Both noted ids must be present before the result arrives.
    ASSERT_EQ(testenv::notedIds(ids).size(), 2);
    // While the converter runs, the field keeps its text and sends no Change signal.
    EXPECT_EQ(w.feld.Text(), "bleibt");
    EXPECT_EQ(aenderungen, 0);
    const auto e = ende(imp, lauf);
    EXPECT_EQ(e.ausgang, DokumentImport::Ausgang::Geladen) << e.meldung.toStdString();
    // The two output lines of one paragraph arrive joined by a blank, as "Neuer Text".
    EXPECT_EQ(w.feld.Text(), "Neuer Text");
    EXPECT_FALSE(imp.laeuft());
    // The wait cursor set while converting is removed once the import ends.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(imp.letzterTempOrdner()));
    EXPECT_TRUE(dlg.meldungsTexte().isEmpty());
}

// The converter's output is taken while it writes: much more than a pipe holds, in pieces with
// pauses, comes in whole; more than the limit ends it with the size as the reason; a child that
// keeps the output open after the converter has ended does not hold the import.
TEST(DokumentImport, ConverterOutputIsTakenWhileItWrites)
{
    const QString o = ordner("strom");
    const QString pdf = pdfSchreiben(o + "/a.pdf", {"x"});
    const QString halter = o + "/halter";
    // Gives 20000 lines, each ending in CR LF: sed adds the CR and yes supplies the LF. Four
    // rounds of it make the 80000 lines counted below.
    const QString zeilen = "yes 'Eine Zeile des Textes.' | head -n 20000 | sed 's/$/\\r/'";
    // In the "too much" case, 70,000,000 bytes lies above 64 MB whether it is counted as
    // 64,000,000 or 67,108,864 bytes. In the "output kept open" case, a background sleep keeps $5
    // open and writes its own pid to halter.
    const struct {
        const char *name;
        QString skript;
        DokumentImport::Ausgang ausgang;
        QString meldung;
    } faelle[] = {
        {"in pieces",
         "{ printf 'Anfang\\r\\n\\r\\n'; for i in 1 2 3 4; do " + zeilen + "; sleep 0.1; done; printf '\\r\\nEnde\\r\\n'; } > \"$5\"",
         DokumentImport::Ausgang::Geladen, {}},
        {"too much", "yes 'Eine Zeile des Textes.' | head -c 70000000 > \"$5\"", DokumentImport::Ausgang::Fehler,
         QString::fromUtf8("Die Textdatei konnte nicht geladen werden. Grund: Die Datei ist zu groß (mehr als 64 MB).")},
        {"output kept open", "printf 'Ein Text\\r\\n' > \"$5\"; sleep 600 > \"$5\" & echo $! > '" + halter + "'",
         DokumentImport::Ausgang::Geladen, {}},
        // pdftotext writes its layout up to its last page and then, in a second opening of the
        // file, the last lines; a reader that stopped between them would leave it waiting
        {"layout in two openings",
         R"(printf '<!DOCTYPE html>\n<html><body>\n<doc>\n<page>\n)"
         R"(<block xMin="50" yMin="50" xMax="200" yMax="62">\n<line xMin="50" yMin="50" xMax="200" yMax="62">\n)"
         R"(<word xMin="50" yMin="50" xMax="100" yMax="62">Zweiter</word>\n)"
         R"(<word xMin="103" yMin="50" xMax="200" yMax="62">Teil</word>\n</line>\n</block>\n</page>\n</doc>\n' > "$5"; )"
         R"(sleep 0.5; printf '</body>\n</html>\n' >> "$5")",
         DokumentImport::Ausgang::Geladen, {}},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        ScriptedDialoge dlg;
        dlg.beiFehlenderAntwort = [](const ScriptedDialoge::Box &) {};
        TestFenster w;
        w.feld.setText("bleibt");
        DokumentImport imp(w);
        imp.setPdfKonverter(testenv::standInConverter(o + "/pdftotext", o + "/ids", 0, f.skript));
        const auto e = ende(imp, imp.Datei_oeffnen(pdf));
        EXPECT_EQ(e.ausgang, f.ausgang) << e.meldung.toStdString();
        EXPECT_EQ(e.meldung, f.meldung);
        EXPECT_FALSE(imp.laeuft());
        // Even the case whose child still holds the output open must finish with no temp folder
        // left.
        EXPECT_FALSE(QFileInfo::exists(imp.letzterTempOrdner()));
        const QString text = w.feld.Text();
        if (QLatin1String(f.name) == QLatin1String("in pieces")) {
            EXPECT_TRUE(text.startsWith("Anfang\r\n")) << text.left(40).toStdString();
            EXPECT_TRUE(text.endsWith("\r\nEnde")) << text.right(40).toStdString();
            // Four rounds of 20000 lines, all of which must arrive despite the pauses between
            // them.
            EXPECT_EQ(text.count("Eine Zeile des Textes."), 80000);
        } else if (QLatin1String(f.name) == QLatin1String("layout in two openings")) {
            EXPECT_EQ(text, "Zweiter Teil");
        } else if (f.ausgang == DokumentImport::Ausgang::Fehler) {
            EXPECT_EQ(text, "bleibt");
        } else {
            EXPECT_EQ(text, "Ein Text");
            // The background sleep from the "output kept open" case is still running. It is killed
            // here so it does not outlive the test.
            const QList<qint64> kind = testenv::notedIds(halter);
            ASSERT_EQ(kind.size(), 1);
            ::kill(pid_t(kind.first()), SIGKILL);
        }
    }
}

// However a conversion ends from outside, the converter and what it started end with it, its
// folder goes, the hourglass goes, and the text is what it was (or the next import's).
TEST(DokumentImport, EveryEndOfAConversionLeavesNothingBehind)
{
    // The four ways a running conversion can be ended from outside: its time limit, abbrechen, a
    // second Datei_oeffnen on the same importer, and the importer being destroyed.
    enum class Weg { Zeitlimit, Abbrechen, ZweiterImport, ImportGeht };
    const struct {
        Weg weg;
        const char *name;
        DokumentImport::Ausgang ausgang;
        QString text;
    } faelle[] = {
        {Weg::Zeitlimit, "zeitlimit", DokumentImport::Ausgang::Fehler, "bleibt"},
        {Weg::Abbrechen, "abbrechen", DokumentImport::Ausgang::Abgebrochen, "bleibt"},
        {Weg::ZweiterImport, "zweiter", DokumentImport::Ausgang::Abgebrochen, "zweiter Text"},
        {Weg::ImportGeht, "weg", DokumentImport::Ausgang::Abgebrochen, "bleibt"},
    };
    const QString o = ordner("enden");
    const QString pdf = pdfSchreiben(o + "/a.pdf", {"x"});
    const QString txt = schreiben(o + "/b.txt", "zweiter Text");
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        ScriptedDialoge dlg;
        dlg.beiFehlenderAntwort = [](const ScriptedDialoge::Box &) {};
        const QString ids = o + "/" + f.name + ".ids";
        TestFenster w;
        w.feld.setText("bleibt");
        // Held in a unique_ptr so the ImportGeht case can destroy it mid-conversion.
        auto imp = std::make_unique<DokumentImport>(w);
        imp->setPdfKonverter(testenv::standInConverter(o + "/pdftotext", ids, 30));
        // Only the Zeitlimit case gets 600 ms. The others get 60 s, so their timer cannot end them
        // first.
        imp->setZeitlimitMs(f.weg == Weg::Zeitlimit ? 600 : 60000);
        // Only the first importBeendet is kept. In the ZweiterImport case the check therefore sees
        // the cancelled PDF's Abgebrochen, not any result of the txt import that follows.
        std::optional<DokumentImport::Ergebnis> erstes;
        QObject::connect(imp.get(), &DokumentImport::importBeendet, [&](const DokumentImport::Ergebnis &r) {
            if (!erstes)
                erstes = r;
        });
        const auto lauf = imp->Datei_oeffnen(pdf);
        ASSERT_EQ(lauf.ausgang, DokumentImport::Ausgang::Laeuft);
        const QList<qint64> pids = testenv::notedIds(ids);
        ASSERT_EQ(pids.size(), 2);
        // Taken while running, because after imp.reset() the importer can no longer be asked.
        const QString tempOrdner = imp->letzterTempOrdner();
        EXPECT_TRUE(QFileInfo::exists(tempOrdner));
        switch (f.weg) {
        case Weg::Zeitlimit:
            // ende waits for the time limit to fire. The result's Fehler is checked through
            // erstes.
            ende(*imp, lauf);
            break;
        case Weg::Abbrechen:
            imp->abbrechen();
            break;
        case Weg::ZweiterImport:
            // The .txt loads at once, and opening it must end the PDF conversion that was still
            // running.
            EXPECT_EQ(imp->Datei_oeffnen(txt).ausgang, DokumentImport::Ausgang::Geladen);
            break;
        case Weg::ImportGeht:
            imp.reset();
            break;
        }
        // After reset imp is null, so the result and laeuft are checked only in the other three
        // cases.
        if (f.weg != Weg::ImportGeht) {
            ASSERT_TRUE(erstes.has_value());
            EXPECT_EQ(erstes->ausgang, f.ausgang);
            EXPECT_FALSE(imp->laeuft());
        }
        // Only a timeout shows a box. Cancelling, replacing and destroying the importer are
        // silent.
        if (f.weg == Weg::Zeitlimit)
            EXPECT_EQ(dlg.meldungsTexte(), QStringList{QString::fromUtf8(
                          "Die Textdatei konnte nicht geladen werden. Grund: Die Umwandlung der PDF Datei hat zu lange gedauert.")});
        else
            EXPECT_TRUE(dlg.meldungsTexte().isEmpty()) << dlg.meldungsTexte().join(" | ").toStdString();
        // In the ZweiterImport case the field holds the .txt's text, and in every other case the
        // original text.
        EXPECT_EQ(w.feld.Text(), f.text);
        for (qint64 pid : pids)
            EXPECT_TRUE(testenv::waitEnded(pid)) << pid;
        EXPECT_FALSE(QFileInfo::exists(tempOrdner));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST(DokumentImport, HangingAntiwordIsEndedAtItsLimitWithoutBlocking)
{
    ScriptedDialoge dlg;
    dlg.beiFehlenderAntwort = [](const ScriptedDialoge::Box &) {};
    const QString o = ordner("antiword");
    const QString ids = o + "/ids";
    wordimport::setAntiwordProgram(testenv::standInConverter(o + "/antiword", ids, 30), 700);
    TestFenster w;
    w.feld.setText("bleibt");
    DokumentImport imp(w);
    const auto lauf = imp.Datei_oeffnen(QStringLiteral(TP_FIXTURES_DIR) + "/documents/brief.doc");
    wordimport::setAntiwordProgram(QStringLiteral("antiword"));
    ASSERT_EQ(lauf.ausgang, DokumentImport::Ausgang::Laeuft) << "the window is not held while antiword runs";
    const QList<qint64> pids = testenv::notedIds(ids);
    ASSERT_EQ(pids.size(), 2);
    const auto e = ende(imp, lauf);
    EXPECT_EQ(e.ausgang, DokumentImport::Ausgang::Fehler);
    // A timed-out .doc gives its own Word message, not the general "Die Textdatei" one.
    EXPECT_EQ(e.meldung, QString::fromUtf8("Das Word-Dokument kann nicht gelesen werden. Die Umwandlung dauerte zu lange."));
    EXPECT_EQ(w.feld.Text(), "bleibt");
    for (qint64 pid : pids)
        EXPECT_TRUE(testenv::waitEnded(pid)) << pid;
}

TEST(DokumentImport, RandomBytesUnderEveryEndingNeverBreakTheWindow)
{
    ScriptedDialoge dlg;
    dlg.beiFehlenderAntwort = [](const ScriptedDialoge::Box &) {};
    const QString o = ordner("zufall");
    QByteArray zufall;
    // A fixed seed gives the same 20000 bytes on every run. Each byte is bits 16 to 23 of the next
    // state.
    uint32_t x = 12345;
    for (int i = 0; i < 20000; ++i) {
        x = x * 1103515245u + 12345u;
        zufall += char(x >> 16);
    }
    // The same bytes go to every reader the ending chooses, plus a .bin.
    for (const char *endung : {"rtf", "txt", "htm", "doc", "docx", "pdf", "eml", "bin"}) {
        TestFenster w;
        w.feld.setText("vorher");
        DokumentImport imp(w);
        const auto e = ende(imp, imp.Datei_oeffnen(schreiben(o + "/zufall." + endung, zufall)));
        // Loading the bytes is allowed. A failure must carry a message and leave "vorher" in
        // place.
        if (e.ausgang != DokumentImport::Ausgang::Geladen) {
            EXPECT_FALSE(e.meldung.isEmpty()) << endung;
            EXPECT_EQ(w.feld.Text(), "vorher") << endung;
        }
        // Whatever the outcome, no conversion may still be running after ende.
        EXPECT_FALSE(imp.laeuft());
    }
}

TEST(DokumentImport, VeryLongTextSkipsTheReadingTime)
{
    const QString o = ordner("lang");
    TestFenster w;
    DokumentImport imp(w);
    // At 750000 characters Zeichenzaehlen is called but Lesezeit_ausrechnen is not. At 749999 it
    // is, so the cut lies exactly at 750000.
    imp.Datei_oeffnen(schreiben(o + "/lang.txt", QByteArray(750000, 'a')));
    EXPECT_EQ(w.feld.TextLength(), 750000);
    EXPECT_EQ(w.zeichen, 1);
    EXPECT_EQ(w.lesezeit, 0);
    imp.Datei_oeffnen(schreiben(o + "/knapp.txt", QByteArray(749999, 'a')));
    EXPECT_EQ(w.lesezeit, 1);
}

TEST(DokumentImport, EndingsDecideTheKind)
{
    using A = DokumentImport::Art;
    const struct {
        const char *name;
        A art;
    } faelle[] = {{"a.rtf", A::RTF}, {"A.RTF", A::RTF}, {"a.htm", A::HTML}, {"a.HTML", A::HTML},
                  {"a.xhtml", A::HTML}, {"a.doc", A::Word}, {"a.DOCX", A::Word}, {"BRIEF.PDF", A::PDF},
                  {"a.txt", A::Text}, {"a.eml", A::EMail}, {"a.log", A::Sonstige}};
    for (const auto &f : faelle)
        EXPECT_EQ(DokumentImport::ArtNachEndung(f.name), f.art) << f.name;
}

// A mail nested 10000 levels deep is a file that cannot be read: the import says so and the text
// in the window stays; a forwarded mail nested as real mail is still imported.
TEST(DokumentImport, DeepMailIsAnErrorNestedMailLoads)
{
    ScriptedDialoge dlg;
    dlg.beiFehlenderAntwort = [](const ScriptedDialoge::Box &) {}; // every box is OK only
    const QString o = ordner("tief");
    {
        TestFenster w;
        w.feld.setText("ungesicherter Text");
        DokumentImport imp(w);
        // The nested mail is refused without Laeuft, with one box and no change to the text.
        const auto e = imp.Datei_oeffnen(schreiben(o + "/tief.eml", fixtures::emlVerschachtelt(10000, false)));
        EXPECT_EQ(e.ausgang, DokumentImport::Ausgang::Fehler);
        EXPECT_EQ(e.meldung,
                  QString::fromUtf8("Die Textdatei konnte nicht geladen werden. Grund: Die Datei enthält keine lesbare E-Mail."));
        EXPECT_EQ(w.feld.Text(), "ungesicherter Text");
    }
    // Exactly one box, the error above, before the second case runs.
    ASSERT_EQ(dlg.meldungsTexte().size(), 1);
    {
        TestFenster w;
        DokumentImport imp(w);
        // Five levels nested in the forwarding form load the innermost text.
        const auto e = imp.Datei_oeffnen(schreiben(o + "/weiter.eml", fixtures::emlVerschachtelt(5, true)));
        EXPECT_EQ(e.ausgang, DokumentImport::Ausgang::Geladen);
        EXPECT_EQ(w.feld.Text().trimmed(), "Ganz innen");
    }
    // The successful nested import added no box.
    EXPECT_EQ(dlg.meldungsTexte().size(), 1);
}

// A large file is read beside the window: the old text stays until the new document is ready,
// progress is told, and Esc in between leaves the old text as it was.
TEST(DokumentImport, LargeFilesAreReadBesideTheWindow)
{
    ScriptedDialoge dlg;
    const QString o = ordner("gross");
    QByteArray inhalt;
    // The text file grows to at least three times GrossAbBytes and the RTF to at least twice, so
    // both are read beside the window.
    while (inhalt.size() < 3 * DokumentImport::GrossAbBytes)
        inhalt += "Ein Satz \xc3\xbc" "ber Gr\xc3\xb6\xc3\x9f" "e und Stra\xc3\x9f" "en.\r\n";
    const QString datei = schreiben(o + "/gross.txt", inhalt);
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}";
    while (rtf.size() < 2 * DokumentImport::GrossAbBytes)
        rtf += "{\\b Fett} und {\\i schr\\'e4g}\\par\n";
    const QString rtfDatei = schreiben(o + "/gross.rtf", rtf + "}");

    for (const QString &pfad : {datei, rtfDatei}) {
        TestFenster w;
        w.feld.setText("alter Text");
        DokumentImport imp(w);
        QList<int> schritte;
        // Progress steps are collected to check they never fall and end at 100.
        QObject::connect(&imp, &DokumentImport::importFortschritt, [&](int p) { schritte << p; });
        const auto e = imp.Datei_oeffnen(pfad);
        ASSERT_EQ(e.ausgang, DokumentImport::Ausgang::Laeuft);
        EXPECT_TRUE(imp.laeuft());
        // Right after Datei_oeffnen returns Laeuft, the old text is still in the field.
        EXPECT_EQ(w.feld.Text(), "alter Text");
        EXPECT_EQ(ende(imp, e).ausgang, DokumentImport::Ausgang::Geladen);
        ASSERT_FALSE(schritte.isEmpty());
        EXPECT_EQ(schritte.last(), 100);
        // is_sorted allows repeats, so the same percentage reported twice passes.
        EXPECT_TRUE(std::is_sorted(schritte.begin(), schritte.end()));
        if (pfad == datei) {
            EXPECT_EQ(w.feld.Text(), QString::fromUtf8(inhalt));
        } else {
            // The RTF's bold and italic groups lose their formatting and each \par becomes CR LF.
            EXPECT_TRUE(w.feld.Text().startsWith(QString::fromUtf8("Fett und schräg\r\nFett")));
        }
        EXPECT_FALSE(w.feld.SelBold());
        EXPECT_EQ(w.feld.SelFontName(), "DejaVu Sans");
        EXPECT_EQ(w.zeichen, 1);
        EXPECT_EQ(w.farben, 1);
        EXPECT_FALSE(imp.laeuft());

        // Ended at once: the text of before stays, nothing comes later.
        w.feld.setText("alter Text");
        int beendet = 0;
        DokumentImport::Ausgang zuletzt{};
        // Connected only now, so it counts the second run alone.
        QObject::connect(&imp, &DokumentImport::importBeendet, [&](const DokumentImport::Ergebnis &r) {
            ++beendet;
            zuletzt = r.ausgang;
        });
        ASSERT_EQ(imp.Datei_oeffnen(pfad).ausgang, DokumentImport::Ausgang::Laeuft);
        imp.abbrechen();
        EXPECT_EQ(beendet, 1);
        EXPECT_EQ(zuletzt, DokumentImport::Ausgang::Abgebrochen);
        QTest::qWait(300);
        EXPECT_EQ(beendet, 1);
        EXPECT_EQ(w.feld.Text(), "alter Text");
        EXPECT_FALSE(imp.laeuft());
    }
    EXPECT_TRUE(dlg.meldungsTexte().isEmpty()) << dlg.meldungsTexte().join(" | ").toStdString();
}

// Beyond the limit nothing is read: a clear message, and the text stays.
TEST(DokumentImport, FilesBeyondTheLimitAreRefused)
{
    ScriptedDialoge dlg;
    dlg.beiFehlenderAntwort = [](const ScriptedDialoge::Box &) {};
    const QString o = ordner("zugross");
    for (const char *name : {"/riesig.txt", "/riesig.rtf", "/riesig.html"}) {
        QFile f(o + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over MaxBytes. The size alone must refuse the file, before any content is read.
        ASSERT_TRUE(f.resize(ImportMeldung::MaxBytes + 1));   // sparse: costs no disk
        f.close();
        TestFenster w;
        w.feld.setText("alter Text");
        DokumentImport imp(w);
        const auto e = imp.Datei_oeffnen(o + name);
        EXPECT_EQ(e.ausgang, DokumentImport::Ausgang::Fehler) << name;
        EXPECT_EQ(e.meldung, QString::fromUtf8("Die Textdatei konnte nicht geladen werden. Grund: Die Datei ist zu groß "
                                               "(mehr als 64 MB)."));
        EXPECT_EQ(w.feld.Text(), "alter Text");
        EXPECT_FALSE(imp.laeuft());
        // Removed at once so the large file does not stay in the temp folder.
        QFile::remove(o + name);
    }
}

namespace {

// The paragraphs of the office letter as its source (brief.fodt) holds them.
QStringList briefAbsaetze()
{
    QFile f(QStringLiteral(TP_FIXTURES_DIR "/documents/office/brief.fodt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QString quelle = QString::fromUtf8(f.readAll());
    QStringList absaetze;
    static const QRegularExpression absatz(QStringLiteral("<text:(p|h) [^>]*>(.*?)</text:\\1>"));
    for (auto it = absatz.globalMatch(quelle); it.hasNext();) {
        QString t = it.next().captured(2);
        t.remove(QRegularExpression(QStringLiteral("<draw:frame.*</draw:frame>")));
        t.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        if (!t.trimmed().isEmpty())
            absaetze << t.trimmed();
    }
    return absaetze;
}

// The paragraphs of an imported text: empty ones and list numbers aside.
QStringList absaetzeDesTextes(const QString &text)
{
    // Splits at CR LF, folds compatibility characters with NFKC, collapses whitespace, strips a
    // leading list number and drops empty lines. For example, "  3.  Punkt drei " becomes "Punkt
    // drei", which makes the result comparable with briefAbsaetze.
    QStringList aus;
    static const QRegularExpression nummer(QStringLiteral("^\\d+\\.\\s*"));
    for (QString z : text.split(QStringLiteral("\r\n"))) {
        z = z.normalized(QString::NormalizationForm_KC).simplified();
        z.remove(nummer);
        if (!z.isEmpty())
            aus << z;
    }
    return aus;
}

} // namespace

// A two-page letter that an office suite wrote in each format the window imports (a picture, a
// heading wrapped over two lines, a numbered list, a paragraph across the page end): every format
// gives exactly the letter's paragraphs, nothing of the picture read aloud.
TEST(DokumentImport, OfficeLetterInEveryFormat)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("antiword").isEmpty())
        GTEST_SKIP() << "pdftotext or antiword missing";
    ScriptedDialoge dlg;
    const QStringList erwartet = briefAbsaetze();
    // The comparison below needs all 22 paragraphs of the source. A different count means the
    // source was read differently, not that an import failed.
    ASSERT_EQ(erwartet.size(), 22);
    for (const char *endung : {"rtf", "docx", "doc", "pdf"}) {
        SCOPED_TRACE(endung);
        TestFenster w;
        DokumentImport imp(w);
        const QString datei = QStringLiteral(TP_FIXTURES_DIR "/documents/office/brief.") + endung;
        const auto e = ende(imp, imp.Datei_oeffnen(datei));
        ASSERT_EQ(e.ausgang, DokumentImport::Ausgang::Geladen) << e.meldung.toStdString();
        const QString text = w.feld.Text();
        // No placeholder for the picture may reach the text.
        EXPECT_FALSE(text.contains(QStringLiteral("[pic]")));
        EXPECT_EQ(absaetzeDesTextes(text), erwartet) << text.toStdString();
    }
    EXPECT_TRUE(dlg.meldungsTexte().isEmpty()) << dlg.meldungsTexte().join(" | ").toStdString();
}

// A PDF of many pages goes to several converters side by side, each on pages of its own: the text
// is exactly the one converter's, paragraphs that go on over the page where one converter hands
// over to the next among it (the letter's paragraph across its page end; a long text set by a
// word processor, paragraphs across most of its page ends).
TEST(DokumentImport, SeveralConvertersGiveTheTextOfOne)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    ScriptedDialoge dlg;
    const QString o = ordner("teile");
    const QString lang = o + "/lang.pdf";
    {
        // Sixty paragraphs of 4 + i % 9 sentences each, so lengths run from 4 to 12 sentences and
        // page ends fall at varying points within paragraphs.
        QString html = "<html><body>";
        for (int i = 1; i <= 60; ++i) {
            html += QString("<p>Absatz %1: ").arg(i);
            for (int k = 0; k < 4 + i % 9; ++k)
                html += QString::fromUtf8("Die Straße führt am Fluss entlang bis zur Brücke, dort biegt sie ab. ");
            html += "</p>";
        }
        QTextDocument d;
        d.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
        d.setHtml(html + "</body></html>");
        // page by page, as the document lays itself out on them (without page numbers)
        QPdfWriter w(lang);
        w.setResolution(96);
        // The page size in device units at 96 dpi, so the document lays out on the same pages the
        // writer produces.
        const QSizeF seite(w.width(), w.height());
        d.setPageSize(seite);
        QPainter p(&w);
        for (int i = 0; i < d.pageCount(); ++i) {
            if (i > 0)
                w.newPage();
            p.save();
            // Each page draws the document shifted up by i page heights, clipped to that page's
            // rectangle, so each PDF page shows one laid-out page.
            p.translate(0, -i * seite.height());
            d.drawContents(&p, QRectF(QPointF(0, i * seite.height()), seite));
            p.restore();
        }
    }
    // Reads the page count from pdfinfo's "Pages:" line. It gives 0 when there is no such line.
    auto seitenzahl = [](const QString &pdf) {
        QProcess p;
        p.start("pdfinfo", {pdf});
        p.waitForFinished();
        const auto m = QRegularExpression("Pages: *(\\d+)").match(QString::fromUtf8(p.readAllStandardOutput()));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    // At least six pages, so seven parts can exceed the page count of the letter but not by much
    // of the long text.
    ASSERT_GE(seitenzahl(lang), 6);
    // the converter as a script that notes how it was called
    const QString aufrufe = o + "/aufrufe";
    const QString konverter = o + "/pdftotext";
    // The wrapper appends its arguments as one line per call, then execs the real pdftotext. The
    // number of lines therefore equals the number of converters started.
    schreiben(konverter, ("#!/bin/sh\necho \"$@\" >> '" + aufrufe + "'\nexec '" + pdftotext + "' \"$@\"\n").toUtf8());
    QFile::setPermissions(konverter, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const QString &datei : {QStringLiteral(TP_FIXTURES_DIR "/documents/office/brief.pdf"), lang}) {
        SCOPED_TRACE(datei.toStdString());
        QString einer;
        for (int teile : {1, 2, 3, 7}) {
            SCOPED_TRACE(teile);
            QFile::remove(aufrufe);
            TestFenster w;
            DokumentImport imp(w);
            imp.setPdfKonverter(konverter);
            // Sets how many converters share the pages. The call count below shows how many
            // actually ran.
            imp.setPdfTeile(teile);
            const auto e = ende(imp, imp.Datei_oeffnen(datei));
            ASSERT_EQ(e.ausgang, DokumentImport::Ausgang::Geladen) << e.meldung.toStdString();
            QFile f(aufrufe);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // The call count is the number of parts asked for, capped at the page count. For
            // example, 7 parts on the two-page letter give 2 calls.
            EXPECT_EQ(f.readAll().count('\n'), std::min(teile, seitenzahl(datei)));
            // One part is the reference. Every other split of the same file must give exactly its
            // text.
            if (teile == 1) {
                einer = w.feld.Text();
                if (datei == lang) { // the paragraphs come whole, those across a page end among them
                    // With one converter all 60 paragraphs come back whole, including those that
                    // cross a page end.
                    EXPECT_EQ(einer.split("\r\n", Qt::SkipEmptyParts).size(), 60) << einer.toStdString();
                }
            } else {
                EXPECT_EQ(w.feld.Text(), einer);
            }
        }
    }
    EXPECT_TRUE(dlg.meldungsTexte().isEmpty()) << dlg.meldungsTexte().join(" | ").toStdString();
}

// Several converters end as one: cancelling ends them all, and the error of any of them (a part
// that will not convert, a password asked for) gives the message one converter would.
TEST(DokumentImport, SeveralConvertersEndAsOne)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    const QString o = ordner("teile-enden");
    // Eight pages in four parts begin at pages 1, 3, 5 and 7. These are the first-page values the
    // scripts test to hit the third or fourth part.
    const QString pdf = pdfSchreiben(o + "/acht.pdf", {"1", "2", "3", "4", "5", "6", "7", "8"});
    const QString ids = o + "/ids";
    const struct {
        const char *name;
        QString skript;   // $2: the first page of the part
        DokumentImport::Ausgang ausgang;
        QString meldung;
    } faelle[] = {
        {"cancelled", "sleep 30 & echo $! >> '" + ids + "'; wait", DokumentImport::Ausgang::Abgebrochen, {}},
        {"a part fails", "[ \"$2\" = 5 ] && exit 1; exec '" + pdftotext + "' \"$@\"", DokumentImport::Ausgang::Fehler,
         QString::fromUtf8("Die Textdatei konnte nicht geladen werden. Grund: Die PDF Datei ist beschädigt oder keine PDF Datei.")},
        {"a part asks for a password",
         "[ \"$2\" = 7 ] && { echo 'Command Line Error: Incorrect password' >&2; exit 1; }; exec '" + pdftotext + "' \"$@\"",
         DokumentImport::Ausgang::Verschluesselt,
         QString::fromUtf8("Diese Datei kann leider nicht geladen werden. Grund: PDF Datei ist verschlüsselt!")},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        QFile::remove(ids);
        ScriptedDialoge dlg;
        dlg.beiFehlenderAntwort = [](const ScriptedDialoge::Box &) {};
        const QString konverter = schreiben(o + "/pdftotext", ("#!/bin/sh\n" + f.skript + "\n").toUtf8());
        QFile::setPermissions(konverter, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        TestFenster w;
        w.feld.setText("bleibt");
        DokumentImport imp(w);
        imp.setPdfKonverter(konverter);
        imp.setPdfTeile(4);
        const auto lauf = imp.Datei_oeffnen(pdf);
        ASSERT_EQ(lauf.ausgang, DokumentImport::Ausgang::Laeuft);
        const QString tempOrdner = imp.letzterTempOrdner();
        DokumentImport::Ergebnis e;
        QList<qint64> pids;
        // Waits up to 5 s (500 × 10 ms) for all four parts to note their sleep pid, so every one
        // of them is running before the cancel.
        if (f.ausgang == DokumentImport::Ausgang::Abgebrochen) {
            QByteArray noted;
            for (int i = 0; i < 500 && noted.count('\n') < 4; ++i) {
                QTest::qWait(10);
                QFile n(ids);
                noted = n.open(QIODevice::ReadOnly) ? n.readAll() : QByteArray();
            }
            for (const QByteArray &z : noted.split('\n'))
                if (!z.isEmpty())
                    pids << z.toLongLong();
            ASSERT_EQ(pids.size(), 4);
            std::optional<DokumentImport::Ergebnis> r;
            // abbrechen must send importBeendet before it returns, so r is set without running the
            // event loop.
            QObject::connect(&imp, &DokumentImport::importBeendet, [&](const DokumentImport::Ergebnis &x) { r = x; });
            imp.abbrechen();
            ASSERT_TRUE(r.has_value());
            e = *r;
        } else {
            e = ende(imp, lauf);
        }
        EXPECT_EQ(e.ausgang, f.ausgang);
        // A single failing part gives the same outcome and message one converter would, and the
        // others' text is not loaded.
        EXPECT_EQ(e.meldung, f.meldung);
        EXPECT_FALSE(imp.laeuft());
        EXPECT_EQ(w.feld.Text(), "bleibt");
        for (qint64 pid : pids)
            EXPECT_TRUE(testenv::waitEnded(pid)) << pid;
        // The shared temp folder must be gone whether the parts were cancelled, failed or were
        // refused for a password.
        EXPECT_FALSE(QFileInfo::exists(tempOrdner));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// Files as other writers make them, each read as a careful reader would: RTF with Word's plain
// fallback for a nested table, with more than 256 nested groups (HTML in RTF), with text behind
// its end, in Mac character sets and the Symbol font; a .docx with a text box, a tracked move and
// Symbol characters; a small .doc that antiword refuses.
TEST(DokumentImport, FilesAsTheirWritersMakeThem)
{
    ScriptedDialoge dlg;
    const QString o = ordner("welt");
    const QString rtfFaelle = QStringLiteral(TP_FIXTURES_DIR "/richtext/rtf-faelle/");
    const QString dok = QStringLiteral(TP_FIXTURES_DIR "/documents/");
    const struct {
        QString datei;
        QString erwartet;
    } faelle[] = {
        {rtfFaelle + "tabelle-verschachtelt-mit-ersatztext/input.rtf", "vorher\r\naussen\r\ninnen1\tinnen2\t\r\nnachher"},
        {rtfFaelle + "ziel-hinter-256-gruppen/input.rtf", "fett weiter danach"},
        {rtfFaelle + "ende-text-nach-letzter-klammer/input.rtf", "Brief"},
        {rtfFaelle + "mac-zeichensaetze/input.rtf", QString::fromUtf8("日本 Grüße あ")},
        {rtfFaelle + "symbolschrift/input.rtf", QString::fromUtf8("Winkel α und ≥ 5 → Ende")},
        {dok + "welt.docx", QString::fromUtf8("Anfang\r\n Text im Kasten Neben dem Kasten\r\nBleibt stehen.\r\n"
                                              "Neuer Ort: Verschobener Satz.\r\nWinkel α und ≥ 5 → Ende")},
        {dok + "office/kurz.doc", "Kurz."},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.datei.toStdString());
        // under a name of its kind in a folder of the test's own
        const QString datei = o + "/" + QFileInfo(f.datei).dir().dirName() + "-" + QFileInfo(f.datei).fileName();
        // Removed first, because QFile::copy does not overwrite an existing file.
        QFile::remove(datei);
        ASSERT_TRUE(QFile::copy(f.datei, datei));
        TestFenster w;
        DokumentImport imp(w);
        const auto e = ende(imp, imp.Datei_oeffnen(datei));
        ASSERT_EQ(e.ausgang, DokumentImport::Ausgang::Geladen) << e.meldung.toStdString();
        // Compared trimmed. The expected .docx text keeps the blank before "Text im Kasten" that
        // the text box brings.
        EXPECT_EQ(w.feld.Text().trimmed(), f.erwartet);
    }
    EXPECT_TRUE(dlg.meldungsTexte().isEmpty()) << dlg.meldungsTexte().join(" | ").toStdString();
}
