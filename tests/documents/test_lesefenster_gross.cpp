// Large files through the real reading window's file list: the character count after the import,
// the text colour, and a 20 MB text on an X display while the window's clock goes on.
#include "documents/DateiBrowser.h"
#include "documents/DokumentImport.h"
#include "platform/agent/FakeAgentControl.h"
#include "platform/richtext/TextField.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedDialoge.h"
#include "reading/frmLesen.h"
#include "reading/menus/Menues.h"
#include "support/LesefensterTest.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <sys/resource.h>

using agent::FakeAgentControl;

using lesen::Fenstergroesse;
using lesen::Lesefenster_Menues;
using lesen::frmLesen;

using einstellungsspeicher::SettingsStore;

using ui::ScriptedDialoge;

namespace {

// German paragraphs of about `bytes` bytes (UTF-8, CR LF), the first word changed by `zeichen`.
QByteArray deutsch(qint64 bytes, char zeichen = 'D')
{
    QByteArray absatz = "Der Vorleser liest diesen Absatz mit ruhiger Stimme vor, Satz f\xc3\xbcr Satz und Wort "
                        "f\xc3\xbcr Wort. Danach folgt der n\xc3\xa4" "chste Absatz \xc3\xbc" "ber Stra\xc3\x9f" "en "
                        "und Gr\xc3\xb6\xc3\x9f" "en, bis das Dokument zu Ende ist.\r\n";
    QByteArray r = absatz.repeated(int(bytes / absatz.size()) + 1);
    r[0] = zeichen;
    return r;
}

// Processor time of this process so far, in seconds.
double cpuSekunden()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// The times at which a label was painted showing a text other than before.
class Anzeigen : public QObject
{
public:
    explicit Anzeigen(QLabel *l) : label(l) { uhr.start(); l->installEventFilter(this); }
    QLabel *label;
    QElapsedTimer uhr;
    QString zuletzt;
    QList<qint64> wechsel;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && label->text() != zuletzt) {
            zuletzt = label->text();
            wechsel << uhr.elapsed();
        }
        return false;
    }
    // The longest time between two changes from the given one on.
    qint64 laengsteLuecke(int ab = 0) const
    {
        qint64 m = 0;
        for (int i = std::max(ab, 1); i < wechsel.size(); ++i)
            m = std::max(m, wechsel[i] - wechsel[i - 1]);
        return m;
    }
};

class LesefensterGross : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testenv::lesefensterVorbereiten(agent, dialoge);
        testenv::lesefensterMenues();
        ordner = QDir::cleanPath(testenv::tempFolder() + "/Lesefenster Gross");
        QDir(ordner).removeRecursively();
        QDir().mkpath(ordner);
        SettingsStore::Write("TormandPRO", "Options", "10", ordner);
    }
    void TearDown() override
    {
        testenv::lesefensterAufraeumen(fenster.data());
        QDir(ordner).removeRecursively();
    }
    void oeffnen()
    {
        fenster = new frmLesen(Fenstergroesse::Midi);
        ASSERT_TRUE(fenster->laden());
        fenster->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster));
        // the start timer (saved text, colour, caret) runs first, as in the program
        QTRY_VERIFY_WITH_TIMEOUT(!fenster->Timer5.isActive(), 20000);
        menues = Lesefenster_Menues::von(*fenster);
        ASSERT_NE(menues, nullptr);
        fenster->browser().DateilisteAktualisieren();
    }
    // Enter on a file of the list, as the user does it.
    void enter(const QString &name)
    {
        fenster->browser().DateilisteAktualisieren();
        const auto treffer = fenster->filDatei->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(treffer.isEmpty()) << name.toStdString();
        fenster->filDatei->setCurrentItem(treffer.first());
        QTest::keyClick(fenster->filDatei, Qt::Key_Return);
    }
    void importAbwarten(int ms = 60000)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!menues->dokumentImport().laeuft(), ms);
    }

    FakeAgentControl agent;
    ScriptedDialoge dialoge;
    QPointer<frmLesen> fenster;
    Lesefenster_Menues *menues = nullptr;
    QString ordner;
};

} // namespace

// A file of 1 MB or more shows "Öffnen n %" while it is read; afterwards the count, also when
// the new text is exactly as long as the one before.
TEST_F(LesefensterGross, TheCountFollowsALargeImportAlsoOfTheSameLength)
{
    ASSERT_TRUE(testenv::writeFile(ordner + "/erster.txt", deutsch(qint64(3) << 20, 'D')));
    ASSERT_TRUE(testenv::writeFile(ordner + "/zweiter.txt", deutsch(qint64(3) << 20, 'E')));
    oeffnen();
    QStringList gezeigt;
    QObject::connect(&menues->dokumentImport(), &dokumente::DokumentImport::importFortschritt, fenster,
                     [&] { gezeigt << fenster->lblZeichen->text(); });
    for (const char *name : {"erster.txt", "zweiter.txt", "erster.txt"}) {
        SCOPED_TRACE(name);
        gezeigt.clear();
        enter(name);
        importAbwarten();
        ASSERT_FALSE(gezeigt.isEmpty());
        EXPECT_TRUE(gezeigt.first().startsWith(QString::fromUtf8("Öffnen "))) << gezeigt.first().toStdString();
        const int n = fenster->txtAnzeige().TextLength();
        ASSERT_GT(n, 3000000);
        EXPECT_EQ(fenster->lblZeichen->text(), QString::number(n) + " Zeichen");
        EXPECT_EQ(fenster->txtAnzeige().Text().left(3), QString(name).startsWith('e') ? "Der" : "Eer");
    }
    EXPECT_TRUE(dialoge.boxen.isEmpty()) << dialoge.meldungsTexte().join(" | ").toStdString();
}

// The stored text colour stands on the imported text without a colour put on each character;
// a text with colours of its own loses them, in steps when it is large.
TEST_F(LesefensterGross, TheTextColourComesFromTheFieldAfterAnImport)
{
    SettingsStore::Write("TormandPRO", "Options", "27", QString::number(0x0000C0));   // text colour red (BGR)
    ASSERT_TRUE(testenv::writeFile(ordner + "/gross.txt", deutsch(qint64(2) << 20)));
    ASSERT_TRUE(testenv::writeFile(ordner + "/bunt.rtf",
                                   "{\\rtf1\\ansi{\\colortbl ;\\red0\\green128\\blue0;}Schwarz {\\cf1 gr\\'fcn} "
                                   "schwarz\\par {\\cf1 Gr\\'fcn}\\par}"));
    oeffnen();
    richtext::TextField &feld = fenster->txtAnzeige();
    const QColor rot(0xC0, 0, 0);
    for (const char *name : {"gross.txt", "bunt.rtf"}) {
        SCOPED_TRACE(name);
        enter(name);
        importAbwarten();
        EXPECT_FALSE(feld.formatStepsPending());
        EXPECT_EQ(feld.ForeColor(), rot);
        EXPECT_EQ(feld.SelColor(), rot);
        for (QTextBlock b = feld.document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                ASSERT_NE(it.fragment().charFormat().foreground().style(), Qt::SolidPattern)
                    << "a character with a colour of its own at " << it.fragment().position();
    }

    // A large text whose characters carry colours: after the colour they are the field's, the
    // window painting between the steps.
    QByteArray rtf = "{\\rtf1\\ansi{\\colortbl ;\\red0\\green128\\blue0;}";
    for (int i = 0; i < 20000; ++i)
        rtf += "{\\cf1 Ein gr\\'fcner Absatz mit einigen W\\'f6rtern darin.}\\par\n";
    rtf += "}";
    feld.setTextRTF(QString::fromLatin1(rtf));
    ASSERT_EQ(feld.SelColor(), QColor(0, 128, 0));
    int bilder = 0;
    struct Zaehler : QObject {
        int &n;
        explicit Zaehler(int &n) : n(n) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++n;
            return false;
        }
    } zaehler(bilder);
    feld.viewport()->installEventFilter(&zaehler);
    fenster->textGanzFaerben(Qt::blue);
    EXPECT_TRUE(feld.formatStepsPending());
    feld.viewport()->update();
    QTRY_VERIFY_WITH_TIMEOUT(!feld.formatStepsPending(), 60000);
    EXPECT_GT(bilder, 0) << "painted while the colours went";
    feld.viewport()->removeEventFilter(&zaehler);
    for (QTextBlock b = feld.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            ASSERT_NE(it.fragment().charFormat().foreground().style(), Qt::SolidPattern);
    EXPECT_EQ(feld.SelColor(), QColor(Qt::blue));
    EXPECT_FALSE(feld.TextRTF().contains("\\cf1"));
}

// Runs in a child process on the X display (see below): a 20 MB German text opened through the
// file list while the window's clock goes on.
TEST_F(LesefensterGross, ZwanzigMBKind)
{
    if (qEnvironmentVariableIsEmpty("TP_LESEN_GROSS_KIND"))
        GTEST_SKIP();
    ASSERT_TRUE(testenv::writeFile(ordner + "/zwanzig.txt", deutsch(qint64(20) << 20)));
    oeffnen();
    fenster->activateWindow();
    Anzeigen uhr(fenster->lblUhrzeit);
    // the clock runs before the import
    QTRY_VERIFY_WITH_TIMEOUT(uhr.wechsel.size() >= 2, 20000);
    const int ab = int(uhr.wechsel.size()) - 1;

    // what the window paints while the import runs (the text arriving, the clock, the hourglass)
    int bilder = 0;
    bool importLaeuft = false;
    struct Zaehler : QObject
    {
        int &n;
        const bool &zaehlen;
        Zaehler(int &n, const bool &z) : n(n), zaehlen(z) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (zaehlen && e->type() == QEvent::Paint)
                ++n;
            return false;
        }
    } zaehler(bilder, importLaeuft);
    fenster->lblUhrzeit->installEventFilter(&zaehler);
    fenster->txtAnzeige().viewport()->installEventFilter(&zaehler);
    importLaeuft = true;
    enter("zwanzig.txt");
    const int imImport = int(uhr.wechsel.size());
    // Idle again: the import has ended and the process has used little processor time in the
    // last second (the rest of the layout and the colour are done). The wait is only there so
    // that a hang ends the test; a busy machine is far inside it.
    QList<std::pair<qint64, double>> cpu;
    QElapsedTimer seit;
    seit.start();
    bool ruhig = false;
    int wechselImImport = 0;
    while (!ruhig && seit.elapsed() < 150000) {
        QTest::qWait(100);
        if (importLaeuft && !menues->dokumentImport().laeuft()) {
            importLaeuft = false;
            wechselImImport = int(uhr.wechsel.size()) - imImport;
        }
        cpu << std::pair{seit.elapsed(), cpuSekunden()};
        while (cpu.size() > 1 && cpu.first().first < cpu.last().first - 1000)
            cpu.removeFirst();
        ruhig = !menues->dokumentImport().laeuft() && !fenster->txtAnzeige().formatStepsPending()
                && cpu.last().first - cpu.first().first >= 900 && cpu.last().second - cpu.first().second < 0.3;
    }
    fenster->lblUhrzeit->removeEventFilter(&zaehler);
    fenster->txtAnzeige().viewport()->removeEventFilter(&zaehler);
    EXPECT_TRUE(ruhig) << "still busy " << seit.elapsed() << " ms after Enter";
    EXPECT_EQ(fenster->lblZeichen->text(), QString::number(fenster->txtAnzeige().TextLength()) + " Zeichen");
    EXPECT_GT(fenster->txtAnzeige().TextLength(), 20000000);
    // The window paints while the text comes in: it did not stand still for the whole import.
    // (How long it ever stood still is a time: the benchmark of the reading window measures it
    // against a plain text box in the same run.)
    EXPECT_GT(bilder, 0) << "nothing painted during the import";
    // The clock goes on after the import.
    const int nachher = int(uhr.wechsel.size());
    QTRY_VERIFY_WITH_TIMEOUT(int(uhr.wechsel.size()) > nachher, 30000);
    std::printf("clock changes during the import: %d; longest gap between two clock changes: %lld ms\n", wechselImImport,
                static_cast<long long>(uhr.laengsteLuecke(ab)));
}

// The text is some 12 million pixels tall in the Midi window: Qt's layout used to hang for good
// once a line reached over 8,388,607 pixels (the text field now gives its document pages of its own).
TEST(LesefensterGrossX11, ZwanzigMBWhileTheClockGoesOn)
{
    const QString display = qEnvironmentVariable("TP_XVFB_DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "no X display (TP_XVFB_DISPLAY not set; run with scripts/test-env.sh)";
    const testenv::KindLauf l =
        testenv::imKindAufDisplay(display, "LesefensterGross.ZwanzigMBKind", "TP_LESEN_GROSS_KIND", 180000);
    EXPECT_EQ(l.exitCode, 0) << l.ausgabe.toStdString();
    EXPECT_TRUE(l.ausgabe.contains("[  PASSED  ] 1 test")) << l.ausgabe.toStdString();
    std::printf("%s\n", qPrintable(l.ausgabe.section("longest gap", 1, 1).section('\n', 0, 0)));
}
