/*
 * Tests how the recorder reads its stored settings and falls back on bad values, how it places its
 * window, how the settings dialog handles options, duration, start and stop times and the
 * automatic file name, and the date parser and system-name helpers. Each fixture builds a fake
 * audio backend, an MciGeraet on it, scripted dialogs and a Steuerung whose clock returns the
 * fixture's `uhr`. Expected times are therefore offsets from 17.04.2003 16:05:00. SetUp clears the
 * stored settings first, so every test starts from the defaults. Dialog tests load the settings
 * window through sicherLaden or the first Timer2_Timer poll before they use it.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "platform/audio/MciGeraet.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedDialoge.h"
#include "recorder/Einstellungen.h"
#include "recorder/Steuerung.h"
#include "recorder/frmSettings.h"
#include "recorder/frmTormandRecorder.h"
#include "recorder/modWave.h"
#include "support/TestEnv.h"

using namespace recorder;

using audio::FakeAudioBackend;
using audio::MciGeraet;

using einstellungsspeicher::SettingsStore;

using ui::ScriptedDialoge;

namespace {
// Every key in these tests lives under the application name and the StartUp section, so these two
// helpers fix both and take only the key.
void schreibe(const char *key, const QString &v) { SettingsStore::Write("TormandPRO-Recorder", "StartUp", key, v); }
QString lies(const char *key) { return SettingsStore::Read("TormandPRO-Recorder", "StartUp", key); }

// Member order matters: fake must exist before g is built on it, and g before st. The clock lambda
// captures this and reads uhr on each call, so moving uhr later moves Steuerung's time too.
struct Store : ::testing::Test {
    std::shared_ptr<FakeAudioBackend> fake = std::make_shared<FakeAudioBackend>();
    MciGeraet g{fake};
    ScriptedDialoge d;
    QDateTime uhr{QDate(2003, 4, 17), QTime(16, 5, 0)};
    Steuerung st{g, [this] { return uhr; }};
    // A reference into st, valid because st is declared and built first.
    modWave &w = st.wave();
    void SetUp() override { testenv::clearSettings(); }
};
} // namespace

// Non-numeric, empty or too-large values leave the defaults in place. The stored position reads
// Left "1500" as x 100, and the non-numeric Top "oben" as 0.
TEST_F(Store, DefaultsAndValuesThatAreNoNumbers)
{
    Einstellungen::lesen(w);
    EXPECT_EQ(w.Rate, 11025);
    EXPECT_EQ(w.Channels, 1);
    EXPECT_EQ(w.Resolution, 16);
    EXPECT_EQ(w.WaveFileName, modWave::AppPath() + "TormandPRO.wav");
    EXPECT_TRUE(w.WaveAutomaticSave);
    EXPECT_EQ(Einstellungen::position(), QPoint(0, 0));

    schreibe("Rate", "viel");
    schreibe("Channels", "99999999");
    schreibe("Resolution", "");
    schreibe("WaveAutomaticSave", "vielleicht");
    schreibe("Top", "oben");
    schreibe("Left", "1500");
    Einstellungen::lesen(w);
    EXPECT_EQ(w.Rate, 11025);
    EXPECT_EQ(w.Channels, 1);
    EXPECT_EQ(w.Resolution, 16);
    EXPECT_TRUE(w.WaveAutomaticSave);
    EXPECT_EQ(Einstellungen::position(), QPoint(100, 0));

    schreibe("Rate", "44100");
    schreibe("Channels", "2");
    schreibe("Resolution", "8");
    schreibe("WaveAutomaticSave", "False");
    Einstellungen::lesen(w);
    EXPECT_EQ(w.Rate, 44100);
    EXPECT_EQ(w.Channels, 2);
    EXPECT_EQ(w.Resolution, 8);
    EXPECT_FALSE(w.WaveAutomaticSave);
}

// A position far off every edge must still end up inside the primary screen's available area.
TEST_F(Store, WindowIsPlacedOnScreen)
{
    schreibe("Top", "-9999999");
    schreibe("Left", "999999999");
    frmTormandRecorder f(st, false);
    const QRect r = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(r.contains(f.pos())) << f.pos().x() << "," << f.pos().y();
}

namespace {
struct Einstellungsfenster : Store {
    std::unique_ptr<frmTormandRecorder> f;
    frmSettings *s = nullptr;
    void SetUp() override
    {
        Store::SetUp();
        f = std::make_unique<frmTormandRecorder>(st, false);
        s = f->settings();
    }
    // Simulates typing by setting the edit text and then calling the change handler directly, so
    // the handler runs once for each value.
    void tippen(const QString &t)
    {
        s->cboZeitspanne->setEditText(t);
        s->cboZeitspanne_Change();
    }
};
} // namespace

// 12345 matches none of the offered rates, so no rate button is checked and w.Rate stays 12345.
// With the default duration of 5, the start is one minute after uhr and the stop five minutes
// after that (360 s after uhr).
TEST_F(Einstellungsfenster, LoadChoosesOptionsAndSetsTimes)
{
    w.Rate = 12345; // not offered
    f->Timer2_Timer(); // the first poll loads the window hidden
    ASSERT_TRUE(s->geladen());
    EXPECT_FALSE(s->isVisible());
    for (QRadioButton *b : {s->optRate44100, s->optRate22050, s->optRate11025, s->optRate8000, s->optRate6000})
        EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(w.Rate, 12345);
    EXPECT_TRUE(s->optMono->isChecked());
    EXPECT_TRUE(s->opt16bits->isChecked());
    EXPECT_TRUE(s->optRecordImmediate->isChecked());
    EXPECT_TRUE(s->Option11->isChecked());
    EXPECT_TRUE(d.boxen.isEmpty()); // no file-name box at load
    EXPECT_EQ(s->cboZeitspanne->count(), 90);
    EXPECT_EQ(s->cboZeitspanne->currentText(), "5");
    EXPECT_EQ(w.StartZeit, uhr.addSecs(60));
    EXPECT_EQ(w.StopZeit, uhr.addSecs(6 * 60));
    EXPECT_FALSE(s->frmTimes->isVisibleTo(s));
}

// Choosing the programmed mode resets a start already in the past to one minute from now.
TEST_F(Einstellungsfenster, ModesDurationAndReset)
{
    s->sicherLaden();
    w.StartZeit = uhr.addSecs(-10);
    s->optRecordProgrammed->setChecked(true); // as a click
    EXPECT_FALSE(w.ManuelleAufnahme);
    EXPECT_FALSE(f->cmdRecord->isEnabled());
    EXPECT_TRUE(s->frmTimes->isVisibleTo(s));
    EXPECT_EQ(w.StartZeit, uhr.addSecs(60));
    EXPECT_EQ(w.StopZeit, uhr.addSecs(6 * 60));

    struct Fall { const char *getippt; const char *text; int minuten; };
    // Worked cases: "0" becomes 1 minute, while "abc" and "40000" fall back to 5. "2,5" keeps its
    // text and gives 2 minutes, and "3,5" gives 4. The stop is always start plus the minutes, so
    // "90" puts it 5460 s after uhr.
    for (const Fall &c : {Fall{"0", "1", 1}, Fall{"abc", "5", 5}, Fall{"40000", "5", 5}, Fall{"2,5", "2,5", 2},
                          Fall{"3,5", "3,5", 4}, Fall{"90", "90", 90}}) {
        tippen(c.getippt);
        EXPECT_EQ(s->cboZeitspanne->currentText(), c.text) << c.getippt;
        EXPECT_EQ(w.StartZeit, uhr.addSecs(60)) << c.getippt;
        EXPECT_EQ(w.StopZeit, uhr.addSecs(60 + 60 * c.minuten)) << c.getippt;
    }
    // Index 9 in the list gives a stop 600 s after the start.
    s->cboZeitspanne_Click(9);
    EXPECT_EQ(w.StopZeit, uhr.addSecs(60 + 600));

    s->optStereo->setChecked(true);
    s->optRate44100->setChecked(true);
    s->opt8bits->setChecked(true);
    EXPECT_EQ(w.Channels, 2);
    EXPECT_EQ(w.Rate, 44100);
    EXPECT_EQ(w.Resolution, 8);
    // Command1_Click restores mono, 11025 Hz and 16 bits.
    s->Command1_Click();
    EXPECT_EQ(w.Channels, 1);
    EXPECT_EQ(w.Rate, 11025);
    EXPECT_EQ(w.Resolution, 16);

    s->optRecordImmediate->setChecked(true);
    EXPECT_TRUE(w.ManuelleAufnahme);
    EXPECT_TRUE(f->cmdRecord->isEnabled());
}

TEST_F(Einstellungsfenster, StartAndStopInput)
{
    s->sicherLaden();
    struct Fall { const char *eingabe; const char *meldung; QDateTime start; };
    const QDateTime spaeter(QDate(2003, 4, 17), QTime(18, 0, 0));
    // Each case restores the start and stop before the input. The proposed text is always the
    // current start, 16:06:00. An empty answer changes nothing and shows no message. Invalid text
    // and a time already past are refused with their message. A valid later time is taken.
    for (const Fall &c : {Fall{"", nullptr, uhr.addSecs(60)},
                          Fall{"kein Datum", "Das eingegebene Datum bzw. die Uhrzeit ist nicht gültig!", uhr.addSecs(60)},
                          Fall{"16:30", "Beginn der Aufnahme in der Vergangenheit ist nicht möglich...", uhr.addSecs(60)},
                          Fall{"17.04.2003 18:00", nullptr, spaeter}}) {
        d.boxen.clear();
        w.StartZeit = uhr.addSecs(60);
        w.StopZeit = uhr.addSecs(360);
        d.antworteText(c.eingabe);
        s->cmdStartTime_Click();
        EXPECT_EQ(d.boxen[0].text, "Bitte Start Zeit der Aufnahme eingeben!");
        EXPECT_EQ(d.boxen[0].titel, "Start Zeit");
        EXPECT_EQ(d.boxen[0].vorgabe, "17.04.2003 16:06:00");
        EXPECT_EQ(d.meldungsTexte(), c.meldung ? QStringList{c.meldung} : QStringList{}) << c.eingabe;
        EXPECT_EQ(w.StartZeit, c.start) << c.eingabe;
        EXPECT_GE(w.StopZeit, w.StartZeit);
    }
    // The new start of 18:00 passed the old stop, so the stop moved to the start plus the
    // five-minute duration.
    EXPECT_EQ(w.StopZeit, spaeter.addSecs(300)); // the stop was before the new start

    d.boxen.clear();
    d.antworteText("17.04.2003 17:00:00");
    s->cmdStopTime_Click();
    EXPECT_EQ(d.boxen[0].titel, "Stop Zeit");
    // After the refused stop input, the stop ends one minute after the start rather than keeping
    // its earlier value.
    EXPECT_EQ(d.meldungsTexte(), QStringList({"Das Beenden der Aufnahme kann nicht vor der Start Zeit liegen!"}));
    EXPECT_EQ(w.StopZeit, spaeter.addSecs(60));
    d.antworteText("17.04.2003 18:00:00"); // equal times are accepted
    s->cmdStopTime_Click();
    EXPECT_EQ(w.StopZeit, spaeter);
}

// Turning automatic saving back on (Option11) asks for the file name in a text box and stores the
// answer in w.WaveFileName. OK writes the settings, with the flag stored as "True", and unloads
// the dialog.
TEST_F(Einstellungsfenster, AutomaticOpensFileNameBoxAndOkStoresAndKeepsTimes)
{
    s->sicherLaden();
    s->Option10->setChecked(true);
    EXPECT_FALSE(w.WaveAutomaticSave);
    d.antworteText("/tmp/hoerbuch.wav");
    s->Option11->setChecked(true);
    EXPECT_TRUE(w.WaveAutomaticSave);
    ASSERT_EQ(d.boxen.size(), 1);
    EXPECT_EQ(d.boxen[0].titel, "Dateiname für automatisches Speichern");
    EXPECT_EQ(d.boxen[0].text, "Dateiname: ");
    EXPECT_EQ(w.WaveFileName, "/tmp/hoerbuch.wav");

    s->optRecordProgrammed->setChecked(true);
    s->optRate22050->setChecked(true);
    w.StartZeit = uhr.addSecs(3600);
    w.StopZeit = uhr.addSecs(7200);
    s->cmdOke_Click();
    EXPECT_EQ(lies("Rate"), "22050");
    EXPECT_EQ(lies("WaveFileName"), "/tmp/hoerbuch.wav");
    EXPECT_EQ(lies("WaveAutomaticSave"), "True");
    EXPECT_FALSE(s->geladen());
    // closing disabled the recorder's buttons and enabled New
    EXPECT_FALSE(f->cmdPlay->isEnabled());
    EXPECT_TRUE(f->cmdNeu->isEnabled());
    uhr = uhr.addSecs(1);
    f->Timer2_Timer(); // hidden reload after OK keeps the programmed times
    EXPECT_TRUE(s->optRecordProgrammed->isChecked());
    // One second passed after OK, and the start is still the one set before it: 3599 s after the
    // new uhr.
    EXPECT_EQ(w.StartZeit, uhr.addSecs(3599));
    EXPECT_FALSE(s->Mit_OK_geschlossen);

    // Closing by the close box instead of OK makes the next reload reset the times to the
    // defaults.
    s->done(QDialog::Rejected); // the close box: the reload sets them anew
    f->Timer2_Timer();
    EXPECT_EQ(w.StartZeit, uhr.addSecs(60));
    EXPECT_EQ(w.StopZeit, uhr.addSecs(360));
}

// A two-digit year reads as 2003. A time alone lands on 30.12.1899. An impossible date or plain
// text gives a false result.
TEST(DatumZeit, Forms)
{
    EXPECT_EQ(DatumZeitLesen("17.04.2003 16:05:38"), QDateTime(QDate(2003, 4, 17), QTime(16, 5, 38)));
    EXPECT_EQ(DatumZeitLesen("1.4.2003 6:05"), QDateTime(QDate(2003, 4, 1), QTime(6, 5)));
    EXPECT_EQ(DatumZeitLesen("17.04.2003"), QDateTime(QDate(2003, 4, 17), QTime(0, 0)));
    EXPECT_EQ(DatumZeitLesen("17.04.03 10:00"), QDateTime(QDate(2003, 4, 17), QTime(10, 0)));
    EXPECT_EQ(DatumZeitLesen("16:05"), QDateTime(QDate(1899, 12, 30), QTime(16, 5)));
    EXPECT_FALSE(DatumZeitLesen("31.02.2003"));
    EXPECT_FALSE(DatumZeitLesen("morgen"));
}

// Among these names, Pause is hidden only for "Windows 98". Unknown names, including a Linux
// distribution string, show it.
TEST(Version, PauseShownHereAndOnNtOnly)
{
    EXPECT_EQ(WindowsVersion_ermitteln(2, 5, 1, 2600), "Windows XP");
    EXPECT_EQ(WindowsVersion_ermitteln(1, 4, 10, 1998), "Windows 98");
    EXPECT_EQ(WindowsVersion_ermitteln(1, 4, 10, 0x10000 | 2222), "Windows 98 SE");
    EXPECT_EQ(WindowsVersion_ermitteln(2, 6, 1, 0), "Unbekanntes Betriebssystem");
    EXPECT_TRUE(PauseSichtbar("Windows XP"));
    EXPECT_FALSE(PauseSichtbar("Windows 98"));
    EXPECT_TRUE(PauseSichtbar("Unbekanntes Betriebssystem"));
    EXPECT_TRUE(PauseSichtbar("Debian GNU/Linux 12 (bookworm)"));
}
