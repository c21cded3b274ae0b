/*
 * Checks the start-up choice of window size and the behaviour of the start window. Groessenwahl is
 * tested over several screen widths for its preselection, its answer to each click and which sizes
 * stay enabled, each time cross-checked against the global size flags. The start counter and the
 * version string are tested against the settings store. The Startfenster fixture replaces the
 * window's static hooks for installation, opening the reading window and screen width, so the
 * tests see when, and with what size, the reading window would open.
 */
#include <gtest/gtest.h>

#include "platform/settings/SettingsStore.h"
#include "startup/Groessenwahl.h"
#include "startup/frmStart.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <cmath>

using lesen::Fenstergroesse;

using einstellungsspeicher::SettingsStore;

namespace {
// Size name for failure messages.
const char *name(Fenstergroesse g)
{
    return g == Fenstergroesse::Mini ? "Mini" : g == Fenstergroesse::Midi ? "Midi" : "Maxi";
}
// Checks that exactly one of the three global size flags is set and reads back the size they name.
Fenstergroesse flagge()
{
    EXPECT_EQ(int(startup::Fenster_Mini) + int(startup::Fenster_Midi) + int(startup::Fenster_Maxi), 1) << "exactly one flag";
    Fenstergroesse g = Fenstergroesse::Mini;
    startup::Fenstergroesse_lesen(g);
    return g;
}
} // namespace

TEST(Groessenwahl, PreselectionAndClicksOverScreenWidths)
{
    using G = Fenstergroesse;
    struct Fall {
        int breite;
        G vorwahl;
        G klick;
        G ergebnis;
        bool midiAktiv, maxiAktiv;
    };
    // Below 800 pixels Mini is preselected, and a click on Midi or Maxi is refused and disables
    // both. From 800 to 1023 Midi is preselected, and a click on Maxi is refused and disables only
    // Maxi. From 1024 every click shown is taken, and Mini is taken and enabled at every width.
    const Fall faelle[] = {
        {0, G::Mini, G::Mini, G::Mini, true, true},
        {799, G::Mini, G::Mini, G::Mini, true, true},   // preselecting Mini disables nothing
        {799, G::Mini, G::Midi, G::Mini, false, false},
        {799, G::Mini, G::Maxi, G::Mini, false, false},
        {800, G::Midi, G::Maxi, G::Midi, true, false},
        {900, G::Midi, G::Maxi, G::Midi, true, false},
        {1023, G::Midi, G::Maxi, G::Midi, true, false},
        {1023, G::Midi, G::Mini, G::Mini, true, true},
        {1024, G::Maxi, G::Midi, G::Midi, true, true},
        {1024, G::Maxi, G::Mini, G::Mini, true, true},
        {1920, G::Maxi, G::Maxi, G::Maxi, true, true},
    };
    for (const Fall &f : faelle) {
        startup::Groessenwahl w(f.breite);
        EXPECT_EQ(w.gewaehlt(), f.vorwahl) << f.breite;
        EXPECT_EQ(flagge(), f.vorwahl) << f.breite;
        w.waehlen(f.klick);
        EXPECT_EQ(w.gewaehlt(), f.ergebnis) << f.breite << " " << name(f.klick);
        EXPECT_EQ(flagge(), f.ergebnis) << f.breite << " " << name(f.klick);
        EXPECT_EQ(w.aktiv(G::Midi), f.midiAktiv) << f.breite << " " << name(f.klick);
        EXPECT_EQ(w.aktiv(G::Maxi), f.maxiAktiv) << f.breite << " " << name(f.klick);
        EXPECT_TRUE(w.aktiv(G::Mini));
    }
}

TEST(Startzaehler, CountsFromMissingOrBrokenValues)
{
    testenv::clearSettings();
    // A missing counter starts at 1, and a value that is not a number restarts the count at 1 as
    // well.
    EXPECT_EQ(startup::Startzaehler_erhoehen(), 1);
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "21"), "1");
    EXPECT_EQ(startup::Startzaehler_erhoehen(), 2);
    SettingsStore::Write("TormandPRO", "Options", "21", "kaputt");
    EXPECT_EQ(startup::Startzaehler_erhoehen(), 1);
    // The parts 3, 3 and 3 become 3.33: the first part, a point, then the other two.
    EXPECT_EQ(startup::Versionsnummer(3, 3, 3), "3.33");
}

class Startfenster : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testenv::clearSettings();
        startup::frmStart::setInstallation([this](long long n) { installationen << n; });
        startup::frmStart::setLesefensterOeffner([this](Fenstergroesse g) {
            geoeffnet << g;
            // Records whether the six-second timer was still running at the moment the reading
            // window was opened.
            timerLiefBeimOeffnen = start->Timer2.isActive();
        });
        startup::frmStart::setBildschirmbreite([this] { return breite; });
        start = std::make_unique<startup::frmStart>();
    }
    void TearDown() override
    {
        // These hooks are static and outlive the fixture, so they are cleared to keep later tests
        // from calling into it.
        startup::frmStart::setInstallation({});
        startup::frmStart::setLesefensterOeffner({});
        startup::frmStart::setBildschirmbreite({});
    }
    static void klick(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // At 900 pixels Midi is preselected, and a click on Maxi is refused.
    int breite = 900;
    QList<long long> installationen;
    QList<Fenstergroesse> geoeffnet;
    // Starts true, so a false value proves the opener saw the timer already stopped.
    bool timerLiefBeimOeffnen = true;
    std::unique_ptr<startup::frmStart> start;
};

TEST_F(Startfenster, LoadCountsChecksAndPreselects)
{
    start->laden();
    // A second window that loads again counts a second start, so the installation hook receives 2.
    start.reset(new startup::frmStart);
    start->laden();
    EXPECT_EQ(installationen, (QList<long long>{1, 2})) << "first installation, then the check";
    EXPECT_TRUE(start->opt800->isChecked());
    EXPECT_TRUE(start->opt1024->isEnabled());
    EXPECT_TRUE(start->Timer2.isActive());
    // Six seconds pass before the reading window opens by itself.
    EXPECT_EQ(start->Timer2.interval(), 6000);
    EXPECT_TRUE(start->lblVersion->text().startsWith("Version "));
    EXPECT_EQ(start->Label1->toolTip(), "Starten Sie hier das Programm!");
    EXPECT_EQ(start->opt640->text(), " Mini  ");
    EXPECT_EQ(start->opt1024->toolTip(), "Wählen Sie die Größe von Tormand!");

    klick(start->opt1024);   // too narrow: Midi stays, Maxi is disabled
    EXPECT_TRUE(start->opt800->isChecked());
    EXPECT_FALSE(start->opt1024->isEnabled());
    EXPECT_TRUE(startup::Fenster_Midi);
}

// "Version x.yz" and "SP1a" stand on one line, in white on a dark part of the gradient.
TEST_F(Startfenster, VersionLineIsReadableOnOneLine)
{
    start->laden();
    // The geometries are taken before the labels are hidden below.
    const QRect v = start->lblVersion->geometry(), sp = start->lblSP->geometry();
    EXPECT_EQ(start->lblSP->text(), "SP1a");
    EXPECT_EQ(v.top(), sp.top()) << "one line";
    EXPECT_GT(sp.left(), v.right()) << "SP1a after the version";
    for (const QRect &r : {v, sp}) {
        EXPECT_TRUE(start->rect().contains(r));
        EXPECT_FALSE(r.intersects(start->imgXPic->geometry())) << "not under the close picture";
    }
    // every label's text fits on its single line
    for (QLabel *l : {start->lblVersion, start->lblSP}) {
        EXPECT_FALSE(l->wordWrap());
        EXPECT_GE(l->width(), QFontMetrics(l->font()).horizontalAdvance(l->text()));
    }
    // the background behind the text is dark enough for white text (a contrast of 4.5 at least)
    start->lblVersion->hide();
    start->lblSP->hide();
    const QImage bild = start->grab().toImage();
    double hellste = 0;
    for (const QRect &r : {v, sp})
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = bild.pixelColor(x, y);
                // only the gradient: the title's letters may lie near the line
                if (c.red() == c.green() && c.green() == c.blue())
                    hellste = std::max(hellste, double(c.redF()));
            }
    // Converts an sRGB channel to linear light; for a grey pixel this equals the relative
    // luminance.
    const auto leuchtdichte = [](double k) { return k <= 0.03928 ? k / 12.92 : std::pow((k + 0.055) / 1.055, 2.4); };
    // White has luminance 1, so the contrast is 1.05 divided by the background's luminance plus
    // 0.05. A contrast of 4.5 holds while that luminance stays below about 0.183.
    EXPECT_GE(1.05 / (leuchtdichte(hellste) + 0.05), 4.5) << "brightest grey behind the text: " << hellste;
}

TEST_F(Startfenster, EveryChoiceRestartsTheSixSecondsAndTheTitleStartsAtOnce)
{
    start->laden();
    // Shortened to 300 ms so the restart can be seen quickly.
    start->Timer2.setInterval(300);
    start->Timer2.start();
    QTest::qWait(200);
    klick(start->opt640);       // a later choice: the time runs again from here
    // 400 ms have passed since the start, more than the 300, yet nothing opened because the click
    // restarted the timer.
    QTest::qWait(200);
    EXPECT_TRUE(geoeffnet.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(geoeffnet.size(), 1, 2000);
    EXPECT_EQ(geoeffnet.first(), Fenstergroesse::Mini);
    EXPECT_FALSE(timerLiefBeimOeffnen) << "the timer stops before the reading window opens";
    EXPECT_FALSE(start->isVisible());
    // Long enough for another 300 ms interval, during which the window must not open a second
    // time.
    QTest::qWait(400);
    EXPECT_EQ(geoeffnet.size(), 1) << "opened once";

    auto zweites = std::make_unique<startup::frmStart>();
    start.swap(zweites);
    start->laden();
    start->show();
    // Clicking the title opens the reading window at once with the preselected Midi and stops the
    // timer.
    klick(start->Label1);
    EXPECT_EQ(geoeffnet.size(), 2);
    EXPECT_EQ(geoeffnet.last(), Fenstergroesse::Midi);
    EXPECT_FALSE(start->Timer2.isActive());
}
