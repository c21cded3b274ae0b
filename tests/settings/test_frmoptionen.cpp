/*
 * Drives the options dialog singleton through its widgets and public setters against a fake main
 * window, and checks what lands in the options store, the per-language voice sets, the reading
 * state and the fake window's log. Each test starts from cleared settings and an unloaded dialog,
 * so the next frmOptionen::instanz() call builds a fresh dialog that reads the stored keys as it
 * loads. The fake window records calls as strings in log and the current language in sprach, and
 * the tests observe speaking, stopping and speaker changes through these. The volume tests swap
 * the real sender for a recording lambda and wait on the event loop, because the value is sent
 * later and not at once.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include "FakeFenster.h"
#include "platform/settings/SettingsStore.h"
#include "platform/system/Lautstaerke.h"
#include "settings/OptionenKeys.h"
#include "settings/Stimmen.h"
#include "reading/core/Lesezustand.h"
#include "settings/Wellenlautstaerke.h"
#include "settings/frmOptionen.h"
#include "support/TestEnv.h"

using optionen::Frequenz_Zozu;
namespace Optionen = optionen::Optionen;
using optionen::SprachIndex;
namespace Stimmen = optionen::Stimmen;
using optionen::Stimmsatz;
using optionen::Wellenlautstaerke;
using optionen::frmOptionen;

using lesen::Lesezustand;
using lesen::lesezustand;

using einstellungsspeicher::SettingsStore;

using systemnah::WaveOutLautstaerke;
using systemnah::setWaveOutLautstaerke;

class FrmOptionenTest : public ::testing::Test
{
protected:
    // Stands in for the main window. Its log and sprach fields are what the tests read back after
    // acting on the dialog.
    FakeFenster fenster;
    // Held in an optional so that TearDown can release it after the dialog has been unloaded. A
    // new one is emplaced for each test.
    std::optional<FakeFensterOffen> offen;
    void SetUp() override
    {
        // Settings are cleared before any dialog loads, so every key starts from its default in
        // the table.
        testenv::clearSettings();
        // Drops any dialog left over from an earlier test, so the next instanz() call builds a new
        // one that reads the fresh store.
        frmOptionen::entladen();
        offen.emplace(fenster);
    }
    void TearDown() override
    {
        frmOptionen::entladen();
        offen.reset();
    }
    // Reads an options key by its numeric name. A key that was never written yields its default
    // from the table.
    static QString opt(const char *key) { return Optionen::Lesen(QLatin1String(key)); }
};

TEST_F(FrmOptionenTest, CheckBoxesWriteTheirKeyAtOnce)
{
    frmOptionen &o = frmOptionen::instanz();
    // Pairs each box with the options key it writes. All five are checked by default, so the first
    // click writes "0" and the second writes "1".
    const std::pair<QCheckBox *, const char *> boxen[] = {
        {o.chkBegruessung, "20"}, {o.chkSpeichern, "16"}, {o.chkFigur, "19"},
        {o.chkWort_per_Click_lesen, "22"}, {o.chkOnlineverbindung, "25"}};
    for (auto [box, key] : boxen) {
        EXPECT_TRUE(box->isChecked()) << key;
        box->click();
        EXPECT_EQ(opt(key), "0") << key;
        box->click();
        EXPECT_EQ(opt(key), "1") << key;
    }
    // Of these boxes only the figure box reaches the fake window: once when the dialog loads and
    // once for each click, which gives three entries.
    EXPECT_EQ(fenster.log.count("figur"), 3);  // load, and both clicks of chkFigur
}

TEST_F(FrmOptionenTest, RouterUnchecksTheOnlineNotice)
{
    frmOptionen &o = frmOptionen::instanz();
    // Checking the router writes "26" as "1". It also forces the online notice key "25" to "0" and
    // unchecks that box.
    o.chkRouter->click();
    EXPECT_EQ(opt("26"), "1");
    EXPECT_EQ(opt("25"), "0");
    EXPECT_FALSE(o.chkOnlineverbindung->isChecked());
    // Unchecking the router does not turn the notice back on.
    o.chkRouter->click();
    EXPECT_EQ(opt("26"), "0");
    EXPECT_FALSE(o.chkOnlineverbindung->isChecked());

    // A stored router with the notice on: the next load turns the notice off.
    frmOptionen::entladen();
    // Both keys are stored as "1" before a reload. Loading applies the same rule and rewrites "25"
    // as "0".
    Optionen::Schreiben("26", "1");
    Optionen::Schreiben("25", "1");
    frmOptionen::instanz();
    EXPECT_EQ(opt("25"), "0");
}

TEST_F(FrmOptionenTest, LoadingWithAFemaleSpeakerKeepsTheStoredSpanishSet)
{
    // Only the Spanish section is stored. The test then checks that loading with another language
    // chosen leaves that section exactly as written.
    Stimmsatz spanisch;
    spanisch.Woerter_Peedy = 222;
    spanisch.Frequenz_Zozu = 333;
    Stimmen::Speichern("Spanisch", spanisch);
    // Keys "17" and "18" hold the male and female choices as True/False texts, as the speaker
    // switch test below shows.
    Optionen::Schreiben("17", "False");
    Optionen::Schreiben("18", "True");
    // The language in the reading state wins over key "15", which still holds its default.
    lesezustand().setSprache("Italienisch");

    frmOptionen &o = frmOptionen::instanz();
    EXPECT_TRUE(o.optFrau->isChecked());
    EXPECT_FALSE(o.optMann->isChecked());
    // Tab 1 is the female speaker's tab.
    EXPECT_EQ(o.SSTab1->currentIndex(), 1);
    EXPECT_EQ(Stimmen::Laden("Spanisch"), spanisch);
    // Loading reads the Italian voice set but does not create an Italian section in the store.
    EXPECT_FALSE(SettingsStore::Exists("TormandPRO", "Italienisch", "Woerter-Peedy"));
    EXPECT_TRUE(o.optItalienisch->isChecked());
    EXPECT_EQ(o.lblSprache->text(), "Italienisch");
    // Italian was never saved, so the global set equals a default-constructed Stimmsatz.
    EXPECT_EQ(Stimmen::Globale(), Stimmsatz());
}

TEST_F(FrmOptionenTest, SwitchingLanguageSwapsTheVoiceSets)
{
    Stimmsatz deutsch, englisch;
    deutsch.Woerter_Peedy = 100;
    deutsch.Volume_Zozu = 1000;
    englisch.Woerter_Peedy = 180;
    englisch.Frequenz_Peedy = 150;
    Stimmen::Speichern("Deutsch", deutsch);
    Stimmen::Speichern("Englisch", englisch);

    frmOptionen &o = frmOptionen::instanz();
    EXPECT_TRUE(o.optDeutsch->isChecked());
    EXPECT_EQ(Stimmen::Globale(), deutsch);
    // Counts spracheGewaehlt emissions. Each emission carries the new language key.
    QSignalSpy spy(&o, &frmOptionen::spracheGewaehlt);
    fenster.log.clear();

    // The click swaps the global voice set for the stored English one and moves the sliders to
    // match it, e.g. SliderPeedyFrequenz to the stored 150.
    o.optEnglisch->click();
    EXPECT_EQ(Stimmen::Globale(), englisch);
    EXPECT_EQ(o.SliderPeedyFrequenz->value(), 150);
    EXPECT_EQ(fenster.sprach, "ENGLISCH");
    EXPECT_FALSE(fenster.log.contains("stop"));   // English goes on speaking
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].toString(), "ENGLISCH");

    o.setSprache(SprachIndex::Deutsch);            // by code: the same handling
    EXPECT_EQ(Stimmen::Globale(), deutsch);
    // Switching to German does stop speech, unlike the English switch above.
    EXPECT_TRUE(fenster.log.contains("stop"));
    EXPECT_EQ(fenster.sprach, "DEUTSCH");
    o.setSprache(SprachIndex::Deutsch);            // no change: nothing runs
    // Two emissions in all, English and then German. The repeated German call added none.
    EXPECT_EQ(spy.size(), 2);
}

TEST_F(FrmOptionenTest, SpeakerSwitchSavesTheSetAndWritesBothKeys)
{
    frmOptionen &o = frmOptionen::instanz();
    QSignalSpy spy(&o, &frmOptionen::sprecherGewechselt);
    fenster.log.clear();
    // These slider values are not saved yet, so the speaker switch has to write them into the
    // current language's section first. The miku sliders feed the Zozu fields.
    o.SliderPeedyWoerter->setValue(99);
    o.SlidermikuFrequenz->setValue(299);
    o.setFrau(true);
    EXPECT_EQ(opt("17"), "False");
    EXPECT_EQ(opt("18"), "True");
    EXPECT_EQ(Stimmen::Laden("Deutsch").Woerter_Peedy, 99);
    EXPECT_EQ(Stimmen::Laden("Deutsch").Frequenz_Zozu, 299);
    // Order in the log: all output is stopped before the female character becomes the speaker.
    EXPECT_EQ(fenster.log, QStringList({"allesstop", "sprecher Girl"}));
    EXPECT_EQ(o.SSTab1->currentIndex(), 1);
    ASSERT_EQ(spy.size(), 1);
    // The signal's argument is true for the female speaker.
    EXPECT_TRUE(spy[0][0].toBool());
    o.setFrau(true);                               // no change, no second run
    EXPECT_EQ(spy.size(), 1);
    // Switching back with the radio button writes "17" as True and makes Peedy the speaker again.
    o.optMann->click();
    EXPECT_EQ(opt("17"), "True");
    EXPECT_EQ(fenster.log.last(), "sprecher Peedy");
}

TEST_F(FrmOptionenTest, StandardThenCancelRestoresTheStoredSetAndStops)
{
    Stimmsatz s;
    s.Woerter_Zozu = 240;
    s.Ausgabe_Zozu = 3;
    Stimmen::Speichern("Deutsch", s);
    frmOptionen &o = frmOptionen::instanz();
    // The default button resets only this tab's sliders, here words to 130 and output to 1. It
    // leaves the global set alone.
    o.cmdZozuDefault->click();
    EXPECT_EQ(o.SlidermikuWoerter->value(), 130);
    EXPECT_EQ(o.SlidermikuAusgabe->value(), 1);
    EXPECT_EQ(Stimmen::Globale(), s);              // only the sliders changed
    fenster.log.clear();
    // Cancel reloads the stored German set into the sliders and stops speech.
    o.cmdAbbrechenZozu->click();
    EXPECT_EQ(o.SlidermikuWoerter->value(), 240);
    EXPECT_EQ(o.SlidermikuAusgabe->value(), 3);
    EXPECT_TRUE(fenster.log.contains("stop"));
}

TEST_F(FrmOptionenTest, TestButtonSetsTheGlobalsAndTheChosenTabSpeaks)
{
    frmOptionen &o = frmOptionen::instanz();
    o.SlidermikuFrequenz->setValue(250);
    fenster.log.clear();
    o.cmdZozuTest->click();                        // Peedy is the selected speaker
    // Testing copies the slider value into the global at once but stores nothing.
    EXPECT_EQ(Frequenz_Zozu, 250);
    ASSERT_EQ(fenster.log.size(), 1);
    // The Zozu tab's test speaks with the female voice whichever speaker is chosen. The text ends
    // with the fixed digit run from Testtext.
    EXPECT_TRUE(fenster.log[0].startsWith("test Frau "));
    EXPECT_TRUE(fenster.log[0].endsWith("+ 1 2 3 4 5 6 7 8 9 "));
    EXPECT_FALSE(SettingsStore::Exists("TormandPRO", "Deutsch", "Frequenz-Zozu"));
    // Saving writes the whole set for the current language, including the untouched Peedy words
    // default of 130.
    o.cmdSAVEZozu->click();
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Deutsch", "Frequenz-Zozu"), "250");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Deutsch", "Woerter-Peedy"), "130");
}

// The test text names the date in the language of the voice, not in the system's (here C).
TEST_F(FrmOptionenTest, TestTextDateInTheLanguageOfTheVoice)
{
    // The C locale would give other date forms, so a match shows that the voice's language chose
    // the format.
    QLocale::setDefault(QLocale::c());
    const QDateTime t(QDate(2024, 3, 5), QTime(9, 5, 3));
    // Pairs each language key with its expected short date for the fixed time t. An unknown key
    // falls back to the German form.
    const std::pair<const char *, const char *> faelle[] = {
        {"DEUTSCH", "05.03.24"},      {"ENGLISCH", "3/5/24"},       {"Englisch_GB", "05/03/2024"},
        {"Französisch", "05/03/2024"}, {"Spanisch", "5/3/24"},      {"Holländisch", "05-03-2024"},
        {"Italienisch", "05/03/24"},  {"Portugiesisch", "05/03/2024"}, {"Russisch", "05.03.2024"},
        {"UNBEKANNT", "05.03.24"}};
    // Testtext appends the time as hh:mm:ss and then the fixed digit run, e.g. 09:05:03 for t.
    for (auto [sprache, datum] : faelle)
        EXPECT_EQ(frmOptionen::Testtext(QString::fromUtf8(sprache), t),
                  QString::fromUtf8(datum) + " 09:05:03+ 1 2 3 4 5 6 7 8 9 ")
            << sprache;

    // "Testen" with English chosen
    frmOptionen &o = frmOptionen::instanz();
    o.optEnglisch->click();
    ASSERT_EQ(o.lblSprache->text(), "ENGLISCH");
    fenster.log.clear();
    // The Peedy tab speaks with the male voice and uses today's date in the English (USA) form
    // M/d/yy.
    o.cmdPeedyTest->click();
    ASSERT_EQ(fenster.log.size(), 1);
    EXPECT_TRUE(fenster.log[0].startsWith("test Mann " + QDate::currentDate().toString("M/d/yy") + " "))
        << fenster.log[0].toStdString();
}

// The captions of the two three-step sliders stand level with the slider's positions.
TEST_F(FrmOptionenTest, StepCaptionsBesideTheirSliderPositions)
{
    frmOptionen &o = frmOptionen::instanz();
    // Shown so that the layout has real geometry.
    o.show();
    for (int tab : {0, 1}) {
        o.SSTab1->setCurrentIndex(tab);
        // Lets the tab switch lay out its widgets before any positions are read.
        QTest::qWait(1);
        const bool frau = tab == 1;
        for (QSlider *s : {frau ? o.SlidermikuAusgabe : o.SliderPeedyAusgabe,
                           frau ? o.SlidermikuTextinhalt : o.SliderPeedyTextinhalt}) {
            SCOPED_TRACE(s->objectName().toStdString());
            ASSERT_EQ(s->minimum(), 1);
            ASSERT_EQ(s->maximum(), 3);
            // The slider's rectangle in dialog coordinates, so that labels with other parents can
            // be compared with it.
            const QRect r(s->mapTo(&o, QPoint(0, 0)), s->size());
            QList<int> mitten;
            for (int i = 1; i <= 3; ++i) {
                // Captions are found by name: the slider's objectName followed by _Stufe1 to
                // _Stufe3.
                auto *l = o.findChild<QLabel *>(s->objectName() + "_Stufe" + QString::number(i));
                ASSERT_NE(l, nullptr) << i;
                ASSERT_TRUE(l->isVisible());
                const QRect lr(l->mapTo(&o, QPoint(0, 0)), l->size());
                EXPECT_FALSE(lr.intersects(r)) << "beside the slider, not on it";
                // The label must be at least as wide as its text measured in its own font.
                EXPECT_GE(l->width(), QFontMetrics(l->font()).horizontalAdvance(l->text())) << "not cut";
                mitten << lr.center().y();
            }
            // the first at the top end, the second in the middle, the third at the bottom end
            const int drittel = r.height() / 3;
            EXPECT_LT(mitten[0], r.top() + drittel);
            EXPECT_NEAR(mitten[1], r.center().y(), drittel / 3);
            EXPECT_GT(mitten[2], r.bottom() - drittel);
            // The gaps between neighbouring captions may differ by at most 2 px.
            EXPECT_NEAR(mitten[1] - mitten[0], mitten[2] - mitten[1], 2) << "evenly, as the positions";
            // and the handle stands at the caption of its value
            for (int v = 1; v <= 3; ++v) {
                s->setValue(v);
                QTest::qWait(1);
                // Grabs only the slider, so row 0 of the image is the slider's top edge and maps
                // to r.top().
                const QImage bild = s->grab().toImage();
                // the handle is the widest thing drawn across the slider: the rows where most pixels differ from
                // the slider's own background; its centre is the middle of those rows
                const QColor grund = bild.pixelColor(0, 0);
                QList<int> zahl;
                for (int y = 0; y < bild.height(); ++y) {
                    int n = 0;
                    for (int x = 0; x < bild.width(); ++x)
                        n += bild.pixelColor(x, y) != grund;
                    zahl << n;
                }
                const int breiteste = *std::max_element(zahl.begin(), zahl.end());
                int erste = -1, letzte = -1;
                for (int y = 0; y < zahl.size(); ++y)
                    if (zahl[y] >= breiteste - 1) {
                        if (erste < 0)
                            erste = y;
                        letzte = y;
                    }
                // The midpoint of the first and last handle rows, e.g. rows 40 and 50 give 45.
                const int besteZeile = (erste + letzte) / 2;
                // The handle's centre must lie within 4 px of the caption for the same value.
                EXPECT_NEAR(r.top() + besteZeile, mitten[v - 1], 4) << "value " << v;
            }
        }
    }
    o.hide();
}

TEST_F(FrmOptionenTest, FinishOnlyHidesAndWaveVolumeFollowsTheSlider)
{
    frmOptionen &o = frmOptionen::instanz();
    o.show();
    // Finishing hides the dialog but keeps it loaded.
    o.cmdFertig->click();
    EXPECT_FALSE(o.isVisible());
    EXPECT_TRUE(frmOptionen::geladen());
    // the window's volume, recorded here (the test sound server keeps its level)
    auto *lautstaerke = o.findChild<Wellenlautstaerke *>();
    ASSERT_NE(lautstaerke, nullptr);
    QList<int> gesendet;
    lautstaerke->setSetzer([&](int p) {
        gesendet << p;
        return true;
    });
    // Two quick moves. The wait loop allows up to two seconds for the first send, then waits 100
    // ms more to catch any late second send.
    o.vsbVolume->setValue(100);
    o.vsbVolume->setValue(128);
    for (int i = 0; i < 200 && gesendet.isEmpty(); ++i)
        QTest::qWait(10);
    QTest::qWait(100);
    EXPECT_EQ(gesendet, QList<int>{50});   // only the latest value
}

TEST(Wellenlautstaerke, OnlyTheLatestValueOfAMoveIsSent)
{
    QList<int> gesendet;
    // Built with no parent and a sender lambda that reports success.
    Wellenlautstaerke w(nullptr, [&](int p) {
        gesendet << p;
        return true;
    });
    w.setzen(100);
    w.setzen(128);
    for (int i = 0; i < 200 && gesendet.isEmpty(); ++i)
        QTest::qWait(10);
    QTest::qWait(100);
    // 128 of 255 is 50.2 percent, rounded to 50, and only that last value is sent.
    EXPECT_EQ(gesendet, QList<int>{50});
    // prozentAus scales 0..255 to a rounded percent: 255 gives 100, and 20 gives 7.84, rounded to
    // 8.
    EXPECT_EQ(Wellenlautstaerke::prozentAus(255), 100);
    EXPECT_EQ(Wellenlautstaerke::prozentAus(20), 8);
}

// Against the sound server of the test environment (skipped without one).
TEST(Wellenlautstaerke, SliderSetsTheDefaultOutput)
{
    // Reads the real output level. An empty result means there is no sound server; otherwise the
    // old level is restored at the end.
    const auto vorher = WaveOutLautstaerke();
    if (!vorher)
        GTEST_SKIP() << "no sound server";
    // When default-constructed it sends to the real default output.
    Wellenlautstaerke w;
    w.setzen(128);
    for (int i = 0; i < 40; ++i) {   // give the slider's call room between our own queries
        QTest::qWait(100);
        if (WaveOutLautstaerke() == 50)
            break;
    }
    EXPECT_EQ(WaveOutLautstaerke(), 50);
    // Puts the machine's level back whatever the expectation found.
    setWaveOutLautstaerke(*vorher);
}

TEST_F(FrmOptionenTest, AnotherWindowOfTheProgramBecomingActiveHidesTheDialog)
{
    frmOptionen &o = frmOptionen::instanz();
    o.show();
    // Waits up to half a second for activation and skips on platforms that never activate the
    // dialog.
    o.activateWindow();
    for (int i = 0; i < 50 && !o.isActiveWindow(); ++i)
        QTest::qWait(10);
    if (!o.isActiveWindow())
        GTEST_SKIP() << "no window activation on this platform";
    // Any other top-level widget of the process counts as a program window.
    QWidget lesefenster;
    lesefenster.show();
    lesefenster.activateWindow();
    // Allows up to half a second for the dialog to hide once the other window is active.
    for (int i = 0; i < 50 && o.isVisible(); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(o.isVisible());
    // Hidden, not unloaded.
    EXPECT_TRUE(frmOptionen::geladen());
}

TEST_F(FrmOptionenTest, TheBoxesShowAndWriteTheReadingState)
{
    frmOptionen &o = frmOptionen::instanz();
    Lesezustand &z = lesezustand();
    ASSERT_TRUE(o.chkWort_per_Click_lesen->isChecked());
    o.chkWort_per_Click_lesen->click();
    // A click writes the reading state and key "22" together.
    EXPECT_FALSE(z.option(Lesezustand::WortPerClick));
    EXPECT_EQ(opt("22"), "0");
    // set elsewhere: the box follows and the key is stored
    z.setOption(Lesezustand::WortPerClick, true);
    EXPECT_TRUE(o.chkWort_per_Click_lesen->isChecked());
    EXPECT_EQ(opt("22"), "1");
    // the router takes the online notice off in the state as well
    o.chkRouter->click();
    EXPECT_TRUE(z.option(Lesezustand::Router));
    EXPECT_FALSE(z.option(Lesezustand::Onlinehinweis));
    EXPECT_EQ(opt("25"), "0");
    // The speaker setters keep the state's mann/frau pair mutually exclusive.
    o.setFrau(true);
    EXPECT_FALSE(z.mann());
    EXPECT_TRUE(z.frau());
    o.setMann(true);
    EXPECT_TRUE(z.mann());
    EXPECT_FALSE(z.frau());

    // A new load reads the keys; an unreadable value gives the table's default.
    frmOptionen::entladen();
    // "kaputt" is unreadable, so "19" falls back to its default "1" and the figure is on. "20"
    // stored as "0" turns the greeting off.
    Optionen::Schreiben("19", "kaputt");
    Optionen::Schreiben("20", "0");
    frmOptionen &neu = frmOptionen::instanz();
    EXPECT_TRUE(z.option(Lesezustand::Figur));
    EXPECT_TRUE(neu.chkFigur->isChecked());
    EXPECT_FALSE(z.option(Lesezustand::Begruessung));
    EXPECT_FALSE(neu.chkBegruessung->isChecked());
}
