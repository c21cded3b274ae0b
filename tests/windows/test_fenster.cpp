// The about box, the tips window, the credits window and the help window.
#include "common/windows/HilfeFenster.h"
#include <QTreeView>
#include <QHeaderView>
#include "common/windows/frmInfo.h"
#include "common/windows/frmLaudatio.h"
#include "common/windows/frmTip.h"
#include "common/ProgrammInfo.h"
#include "platform/settings/SettingsStore.h"
#include "support/Schirmbild.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

using einstellungsspeicher::SettingsStore;

using gemeinsam::HilfeFenster;
using gemeinsam::Hilfe_zeigen;
using gemeinsam::Programmtitel;
using gemeinsam::Tipps_angefordert;
using gemeinsam::Versionstext;
using gemeinsam::frmInfo;
using gemeinsam::frmLaudatio;
using gemeinsam::frmTip;

namespace {
// Writes the bytes unchanged, so a test controls line endings and encoding exactly. A failed open
// marks the test failed but returns only from this helper, so the caller carries on.
void schreibe(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// The tip file sits in the test environment's program folder. SetUp and TearDown both delete it,
// so every test starts without one.
QString tippDatei() { return testenv::programFolder() + "TIPOFDAY.TXT"; }
// "?" is the default when nothing is stored, so a test can tell "never written" apart from a
// stored "0" or "1".
QString tippSchalter() { return SettingsStore::Read("TormandPRO", "Options", "Show Tips at Startup", "?"); }

// Each test starts with cleared settings, no tip request and no tip file. TearDown also deletes
// the window that frmTip::offen reports, because zeigen hands back an open window instead of
// making a new one.
class Tipps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testenv::clearSettings();
        Tipps_angefordert = false;
        QFile::remove(tippDatei());
        folge.clear();
    }
    void TearDown() override
    {
        if (frmTip::offen())
            delete frmTip::offen();
        Tipps_angefordert = false;
        QFile::remove(tippDatei());
    }
    // Random values for the window, taken from the front one per pick; the lambdas give 0.0 once
    // it is empty.
    QList<double> folge;
};
} // namespace

TEST_F(Tipps, DreiZeilenNurDieseInZufallsfolgeMitWiederholung)
{
    schreibe(tippDatei(), "Erster Tipp\r\nZweiter Tipp\r\nDritter Tipp\r\n");
    folge = {0.5, 0.0, 0.99, 0.7};
    frmTip *f = frmTip::zeigen(nullptr, [this] { return folge.isEmpty() ? 0.0 : folge.takeFirst(); });
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), "Tipps und Tricks");
    // The CRLF endings are stripped, and each line becomes one tip.
    EXPECT_EQ(f->Tipps, QStringList({"Erster Tipp", "Zweiter Tipp", "Dritter Tipp"}));
    EXPECT_EQ(f->lblTipText->text(), "Zweiter Tipp");
    f->cmdNextTip->click();
    EXPECT_EQ(f->lblTipText->text(), "Erster Tipp");
    f->cmdNextTip->click();
    EXPECT_EQ(f->lblTipText->text(), "Dritter Tipp");
    f->cmdNextTip->click();
    EXPECT_EQ(f->lblTipText->text(), "Dritter Tipp");
    // A second call, even without a random source, returns the window already open.
    EXPECT_EQ(frmTip::zeigen(nullptr), f); // one window

    // Random numbers over the whole range stay within the list.
    f->zufall = [] { return 0.9999999999; };
    f->cmdNextTip->click();
    // 0.9999999999 × 3 = 2.9999999997, which must still land on tip 3 and not run past the
    // three-element list.
    EXPECT_EQ(f->AktuellerTipp, 3);
}

// With the stored switch at "0", zeigen returns null and opens nothing. Setting Tipps_angefordert
// overrides the switch.
TEST_F(Tipps, AusgeschaltetErscheintNurAufAnforderung)
{
    schreibe(tippDatei(), "Nur ein Tipp\n");
    SettingsStore::Write("TormandPRO", "Options", "Show Tips at Startup", "0");
    EXPECT_EQ(frmTip::zeigen(nullptr), nullptr);
    EXPECT_EQ(frmTip::offen(), nullptr);

    Tipps_angefordert = true;
    frmTip *f = frmTip::zeigen(nullptr);
    ASSERT_NE(f, nullptr);
    // The box shows checked even though "0" is stored, and opening the window leaves the stored
    // value alone.
    EXPECT_TRUE(f->chkLoadTipsAtStartup->isChecked());
    EXPECT_EQ(tippSchalter(), "0"); // showing it stores nothing
    EXPECT_EQ(f->lblTipText->text(), "Nur ein Tipp");
}

// Each click on the checkbox writes the switch at once. OK then writes the box's state again
// before the window closes and is deleted.
TEST_F(Tipps, KontrollkaestchenSchreibtSofortUndOKBestaetigt)
{
    schreibe(tippDatei(), "a\n");
    QPointer<frmTip> f = frmTip::zeigen(nullptr);
    ASSERT_TRUE(f);
    // Still "?": opening the window alone wrote nothing.
    EXPECT_EQ(tippSchalter(), "?");
    f->chkLoadTipsAtStartup->click();
    EXPECT_EQ(tippSchalter(), "0");
    f->chkLoadTipsAtStartup->click();
    EXPECT_EQ(tippSchalter(), "1");
    // A foreign value is written behind the window's back, so the next check proves that OK itself
    // writes "1".
    SettingsStore::Write("TormandPRO", "Options", "Show Tips at Startup", "7");
    f->cmdOK->click();
    EXPECT_EQ(tippSchalter(), "1");
    // The QPointer clears only once the window is destroyed. qWaitFor runs the event loop so a
    // deferred deletion can happen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.isNull(); }, 2000)); // closed and gone

    // Unchecked: OK leaves the stored "0".
    f = frmTip::zeigen(nullptr);
    ASSERT_TRUE(f);
    f->chkLoadTipsAtStartup->click();
    f->cmdOK->click();
    EXPECT_EQ(tippSchalter(), "0");
}

TEST_F(Tipps, FehlendeDateiZeigtDenHinweis)
{
    // Any value other than "0" still opens the window, as this unreadable one shows.
    SettingsStore::Write("TormandPRO", "Options", "Show Tips at Startup", "kaputt"); // counts as 1
    frmTip *f = frmTip::zeigen(nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblTipText->text(),
              "Die Datei TIPOFDAY.TXT wurde nicht gefunden? \r\n\r\nWenn Sie die Textdatei mit dem "
              "Namen TIPOFDAY.TXT versehentlich gelöscht (in den Papierkorb verschoben) haben, "
              "stellen Sie diese bitte wieder her. ");
    EXPECT_EQ(f->lblTipText->font().pointSize(), 8);
    // An empty path makes LoadTips report failure.
    EXPECT_FALSE(f->LoadTips(QString()));
}

// The blank middle line is kept as an empty tip, and the last line counts even without a final
// newline. Its bytes are not valid UTF-8, and the expected text is their Windows-1252 reading. The
// plain constructor loads the file itself.
TEST_F(Tipps, LeereZeilenSindTippsUndAlteDateienInWindows1252)
{
    schreibe(tippDatei(), "eins\n\nW\xfc\xdf ten Sie \x84schon\x93 \x80");
    folge = {0.0};
    frmTip f;
    EXPECT_EQ(f.Tipps, QStringList({"eins", "", QString::fromUtf8("Wüß ten Sie „schon“ €")}));
}

TEST(TippDatei, MitgelieferteTippsSindLesbar)
{
    // fromUtf8 puts U+FFFD where bytes are not valid UTF-8, so the next check catches a file saved
    // in another encoding.
    QFile f(QStringLiteral(TP_SOURCE_DIR) + "/resources/TIPOFDAY.TXT");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
    const QStringList zeilen = text.trimmed().split('\n');
    EXPECT_GE(zeilen.size(), 25);
    for (const QString &z : zeilen)
        EXPECT_GT(z.trimmed().size(), 10) << z.toStdString();
}

TEST(Info, AufbauFarbverlaufUndSchliessen)
{
    // The second and third numbers are joined into two digits after the point: 1, 0, 5 gives
    // "1.05" and 2, 3, 0 gives "2.30".
    EXPECT_EQ(Versionstext(1, 0, 5), "Version 1.05 SP1a ");
    EXPECT_EQ(Versionstext(2, 3, 0), "Version 2.30 SP1a ");

    QPointer<frmInfo> f = frmInfo::zeigen(nullptr, false);
    ASSERT_TRUE(f);
    EXPECT_EQ(frmInfo::zeigen(nullptr, false), f.data()); // a second call reuses it
    EXPECT_EQ(f->Label2->text(), Programmtitel());
    EXPECT_EQ(f->lblVersion->text(), Versionstext());
    EXPECT_EQ(f->lstColors->count(), 7);
    EXPECT_EQ(f->lstColors->currentItem()->text(), "Blau");
    EXPECT_EQ(f->Gradientfarbe(), 0xFF0000u);
    EXPECT_TRUE(f->Aufwaerts());
    EXPECT_EQ(f->Timer2.interval(), 26000);
    EXPECT_EQ(f->Timer1.interval(), 100);

    // Blue gradient, bright at the bottom (above the credits strip), dark at the top.
    const QImage bild = f->grab().toImage();
    // Two pixels above Picture1, so the sample lies in the gradient and not in the credits strip.
    const int unten = f->Picture1->y() - 2;
    EXPECT_LT(bild.pixelColor(3, 3).blue(), 20);
    EXPECT_GT(bild.pixelColor(3, unten).blue(), 200);
    EXPECT_EQ(bild.pixelColor(3, unten).red(), 0);
    f->lstColors->setCurrentRow(5); // "Rot"
    // Unchecking reverses the direction, so red is now bright at the top and dark at the bottom.
    f->chkBottomUp->setChecked(false);
    const QImage rot = f->grab().toImage();
    EXPECT_GT(rot.pixelColor(3, 3).red(), 240);
    EXPECT_LT(rot.pixelColor(3, unten).red(), 80);
    EXPECT_EQ(rot.pixelColor(3, 3).blue(), 0);

    // Any key closes the window. qWait(1) lets the deferred deletion run so the QPointer clears.
    QTest::keyClick(f.data(), Qt::Key_A);
    QTest::qWait(1);
    EXPECT_FALSE(f);
}

// The big title in this system's fonts, which run taller than the box was laid out for.
TEST(Info, TitelPasstGanzInDenKasten)
{
    QPointer<frmInfo> f = frmInfo::zeigen(nullptr, false);
    ASSERT_TRUE(f);
    const QRect kasten = f->Label2->contentsRect();
    // Given the label's contents rect and AlignCenter, boundingRect returns the rectangle the
    // centred text takes, in label coordinates. mapTo later converts it to window coordinates to
    // compare it with the version line.
    const QRect text = QFontMetrics(f->Label2->font()).boundingRect(kasten, Qt::AlignCenter, f->Label2->text());
    EXPECT_TRUE(kasten.contains(text)) << text.width() << "x" << text.height() << " in " << kasten.width() << "x"
                                       << kasten.height();
    EXPECT_GE(f->Label2->font().pointSizeF(), 36) << "still a big title";
    // nor does the title run into the version line
    EXPECT_LE(f->Label2->mapTo(f.data(), text.bottomLeft()).y(), f->lblVersion->y());
    f->close();
    QTest::qWait(1);
}

TEST(Info, SchliesstSichSelbstUndPerKlick)
{
    QPointer<frmInfo> f = frmInfo::zeigen(nullptr, false);
    ASSERT_TRUE(f);
    // The window closes itself when Timer2 fires. Restarting it at 30 ms keeps the test short.
    f->Timer2.start(30); // the 26 s, shortened
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.isNull(); }, 3000));

    f = frmInfo::zeigen(nullptr, false);
    QTest::mouseClick(f->Label2, Qt::LeftButton);
    QTest::qWait(1);
    EXPECT_FALSE(f);
}

TEST(Info, ModalKehrtNachDemSchliessenZurueck)
{
    // The close must be scheduled before the call, because a modal zeigen does not return until
    // the window is shut. The timer fires inside its event loop.
    QTimer::singleShot(50, [] {
        if (auto *f = frmInfo::offen())
            QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(frmInfo::zeigen(nullptr, true), nullptr);
    QTest::qWait(1);
    EXPECT_EQ(frmInfo::offen(), nullptr);
}

TEST(Info, LaufschriftTrittRechtsWiederEin)
{
    // A 600-twip line in a 3000-twip strip.
    EXPECT_EQ(frmInfo::Laufschrift_weiter(3000, 600, 3000), 2950);
    EXPECT_EQ(frmInfo::Laufschrift_weiter(-550, 600, 3000), -600); // last character still inside
    EXPECT_EQ(frmInfo::Laufschrift_weiter(-600, 600, 3000), 3000); // gone: starts again on the right
    int links = 3000;
    int schritte = 0;
    do {
        links = frmInfo::Laufschrift_weiter(links, 600, 3000);
        ++schritte;
    } while (links != 3000 && schritte < 1000);
    // From 3000 to −600 is 3600 / 50 = 72 steps, and one more wraps back to 3000, giving 73.
    EXPECT_EQ(schritte, 73); // (3000 + 600) / 50 + 1
}

TEST(Laudatio, TextUndOK)
{
    QPointer<frmLaudatio> f = frmLaudatio::zeigen(nullptr);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Laudatio");
    const QString text = f->Text1->toPlainText();
    EXPECT_TRUE(text.contains("PDF-Konverter"));
    EXPECT_TRUE(text.contains("Kritik"));
    // The text is read-only, so the typed keys must leave it unchanged.
    QTest::keyClicks(f->Text1, "xyz");
    EXPECT_EQ(f->Text1->toPlainText(), text);
    // the whole text is in view, its last line too: nothing to scroll
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    EXPECT_EQ(f->Text1->verticalScrollBar()->maximum(), 0) << "a line behind the scroll bar";
    EXPECT_LE(f->Text1->document()->size().height(), f->Text1->viewport()->height());
    EXPECT_LE(f->cmdOK->geometry().bottom(), f->height());
    EXPECT_GE(f->cmdOK->y(), f->Text1->geometry().bottom());
    f->cmdOK->click();
    QTest::qWait(1);
    EXPECT_FALSE(f);
}

namespace {
QString hilfeKopieren(const QString &ziel)
{
    QDir().mkpath(ziel);
    for (const char *n : {"TormandPRO.qch", "TormandPRO.qhc"}) {
        // QFile::copy does not overwrite an existing file, so a stale copy is removed first.
        QFile::remove(ziel + "/" + n);
        QFile::copy(QStringLiteral(TP_BIN_DIR) + "/" + n, ziel + "/" + n);
    }
    return ziel + "/TormandPRO.qhc";
}
} // namespace

TEST(Hilfe, SammlungIstGebautUndZeigtInhaltUndSeiten)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral(TP_BIN_DIR) + "/TormandPRO.qhc"));
    ASSERT_TRUE(QFile::exists(QStringLiteral(TP_BIN_DIR) + "/TormandPRO.qch"));
    // Moved to another folder, the collection still finds its pages.
    HilfeFenster h(hilfeKopieren(testenv::tempFolder() + "/hilfe"));
    ASSERT_TRUE(h.istBereit());
    h.show();
    auto *inhalt = h.engine()->contentModel();
    // The content model fills in the background, so the test polls for up to 10 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inhalt->rowCount() > 0; }, 10000));
    const QModelIndex wurzel = inhalt->index(0, 0);
    EXPECT_EQ(inhalt->data(wurzel, Qt::DisplayRole).toString(), "TormandPRO-Hilfe");
    (void)QTest::qWaitFor([&] { return inhalt->rowCount(wurzel) >= 9; }, 5000);
    EXPECT_EQ(inhalt->rowCount(wurzel), 9);

    EXPECT_TRUE(h.zeigeSeite("lesemodi.html"));
    EXPECT_TRUE(h.browser()->toPlainText().contains("Countdown-Lesefunktion"));
    EXPECT_TRUE(h.zeigeSeite("tasten.html"));
    for (const char *taste : {"F12", "F9", "Esc", "F2", "F7", "F1"})
        EXPECT_TRUE(h.browser()->toPlainText().contains(taste)) << taste;
    // A page not in the collection makes zeigeSeite return false.
    EXPECT_FALSE(h.zeigeSeite("gibtesnicht.html"));

    auto *index = h.engine()->indexModel();
    // The keyword index also fills in the background.
    ASSERT_TRUE(QTest::qWaitFor([&] { return index->rowCount() > 0; }, 10000));
    QStringList stichwoerter;
    for (int i = 0; i < index->rowCount(); ++i)
        stichwoerter << index->data(index->index(i, 0), Qt::DisplayRole).toString();
    EXPECT_TRUE(stichwoerter.contains("Vorlesen"));
}

TEST(Hilfe, HilfeZeigenAusDemProgrammordnerUndFehlendeSammlung)
{
    // Hilfe_zeigen looks for the collection in the program folder, so the files are copied there.
    hilfeKopieren(QDir(testenv::programFolder()).absolutePath());
    QPointer<HilfeFenster> h = Hilfe_zeigen(nullptr);
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->isVisible());
    EXPECT_TRUE(h->istBereit());
    EXPECT_EQ(h->browser()->source(), h->Seitenadresse("index.html"));
    EXPECT_TRUE(h->browser()->toPlainText().contains("Willkommen bei TormandPRO"));
    // A second call reuses the open window and switches it to the page given.
    EXPECT_EQ(Hilfe_zeigen(nullptr, "optionen.html"), h.data());
    EXPECT_TRUE(h->browser()->toPlainText().contains("Stimme"));
    {
        // the contents show their entries whole
        QTreeView *inhalt = h->findChild<QHelpContentWidget *>();
        ASSERT_TRUE(inhalt);
        ASSERT_TRUE(QTest::qWaitFor([&] { return inhalt->model()->rowCount() > 0; }, 10000));
        // A short pause lets the view size its column after the model has filled.
        QTest::qWait(50);
        // QTreeView declares sizeHintForColumn protected. Calling it through the public base
        // declaration still reaches the tree view's override.
        const int noetig = static_cast<QAbstractItemView *>(inhalt)->sizeHintForColumn(0);
        EXPECT_GE(inhalt->header()->sectionSize(0), noetig);
        // For example, a 1000-pixel window with entries needing 300 wants at least min(300, 460) =
        // 300 pixels of viewport.
        EXPECT_GE(inhalt->viewport()->width(), std::min(noetig, h->width() / 2 - 40))
            << "the pane as wide as its entries, up to half the window";
        testenv::schirmbild("hilfe");
    }
    h->close();
    QTest::qWait(1);
    EXPECT_FALSE(h);

    // A collection path that does not exist leaves the window unready, with a notice in the
    // browser instead of help pages.
    HilfeFenster fehlt(testenv::tempFolder() + "/keine/TormandPRO.qhc");
    EXPECT_FALSE(fehlt.istBereit());
    EXPECT_TRUE(fehlt.browser()->toPlainText().contains("Hilfe nicht gefunden"));
}
