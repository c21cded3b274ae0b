#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "platform/audio/MciGeraet.h"
#include "platform/audio/Wav.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedDialoge.h"
#include "recorder/Einstellungen.h"
#include "recorder/Steuerung.h"
#include "recorder/frmSettings.h"
#include "recorder/frmTormandRecorder.h"
#include "recorder/modWave.h"
#include "support/Schirmbild.h"
#include "support/TestEnv.h"
#include "support/VollerDatentraeger.h"

using namespace recorder;

using audio::FakeAudioBackend;
using audio::MciGeraet;

using einstellungsspeicher::SettingsStore;

using ui::ScriptedDialoge;
using ui::vbCancel;
using ui::vbKeinSymbol;
using ui::vbNo;
using ui::vbOK;
using ui::vbOKCancel;
using ui::vbOKOnly;
using ui::vbQuestion;
using ui::vbYes;
using ui::vbYesNo;

namespace {
const QString frage = "Alle ungespeicherten Daten gehen verloren! Fortsetzen?";

struct Fenster : ::testing::Test {
    QDateTime uhr{QDate(2003, 4, 17), QTime(16, 5, 0)};
    std::shared_ptr<FakeAudioBackend> fake = std::make_shared<FakeAudioBackend>();
    MciGeraet g{fake};
    ScriptedDialoge d;
    Steuerung st{g, [this] { return uhr; }};
    modWave &w = st.wave();
    QTemporaryDir dir;
    QString altesVerzeichnis = QDir::currentPath();
    std::unique_ptr<frmTormandRecorder> f;
    QStringList gestartet;

    void SetUp() override
    {
        testenv::clearSettings();
        // a plain message needs no scripted answer; every question does
        d.beiFehlenderAntwort = [](const ScriptedDialoge::Box &b) {
            if (b.art != ScriptedDialoge::Art::Meldung || b.knoepfe != vbOKOnly)
                ADD_FAILURE() << "unanswered box: " << b.text.toStdString();
        };
        QDir::setCurrent(dir.path());
        f = std::make_unique<frmTormandRecorder>(st, false);
        f->audio = {[](const QString &n) { return "/usr/bin/" + n; },
                    [this](const QString &p, const QStringList &a) { gestartet << p + " " + a.join(' '); return true; }};
    }
    void TearDown() override
    {
        f.reset();
        QDir::setCurrent(altesVerzeichnis);
    }
    void poll() { f->Timer2_Timer(); }
    void laufen(int ms) // time passes: the clock, the sound and the poll
    {
        for (int t = 0; t < ms; t += 200) {
            uhr = uhr.addMSecs(200);
            fake->liefern(200);
            fake->abspielen(200);
            poll();
        }
    }
    // Enabled state of Record Pause Stop Play Save New Vor Zurueck Slider as a word of 0/1.
    QString knoepfe() const
    {
        QString s;
        for (QWidget *b : std::initializer_list<QWidget *>{f->cmdRecord, f->cmdPause, f->cmdStop, f->cmdPlay, f->cmdSave,
                                                           f->cmdNeu, f->cmdVor, f->cmdZurueck, f->Slider1})
            s += b->isEnabled() ? '1' : '0';
        return s;
    }
};
} // namespace

// The enabled state of each button after each action, for a manual recording and its playback.
//                                   R P S P S N V Z slider
TEST_F(Fenster, ButtonStatesThroughAManualSession)
{
    EXPECT_EQ(knoepfe(), "100000001");
    EXPECT_TRUE(f->cmdPause->isVisibleTo(f.get())); // there from the start, greyed
    poll();
    EXPECT_EQ(f->windowTitle(), "TormandPRO-Recorder:  STOP");
    EXPECT_EQ(knoepfe(), "100000001");
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    EXPECT_TRUE(f->cmdPause->isVisible());
    EXPECT_FALSE(f->cmdPause->isEnabled());
    testenv::schirmbild("recorder");
    const QPoint recordVorher = f->cmdRecord->pos();

    f->cmdRecord_Click();
    EXPECT_EQ(knoepfe(), "011000000");
    EXPECT_TRUE(f->cmdPause->isVisibleTo(f.get()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(f->cmdRecord->pos(), recordVorher) << "no button moves";
    EXPECT_TRUE(d.boxen.isEmpty());
    laufen(2000);
    EXPECT_EQ(f->windowTitle(), "TormandPRO-Recorder:  Aufnahme");
    EXPECT_TRUE(f->StatisticsLabel->text().contains("( 44100 Byte)"));

    f->cmdPause_Click(); // pauses the recording
    EXPECT_EQ(st.pauseTag, "Aufnahme");
    laufen(1000); // nothing recorded meanwhile
    EXPECT_EQ(f->windowTitle(), "TormandPRO-Recorder:  Pause");
    f->cmdPause_Click(); // goes on
    EXPECT_EQ(st.pauseTag, "Pause");
    f->cmdPause_Click(); // at once again: the device's mode counts, not the old caption
    EXPECT_EQ(st.pauseTag, "Aufnahme");
    f->cmdPause_Click();
    laufen(1000);

    f->cmdStop_Click();
    EXPECT_EQ(knoepfe(), "000111001");
    EXPECT_TRUE(f->cmdPause->isVisibleTo(f.get())); // and stays, greyed
    EXPECT_EQ(f->Slider1->maximum(), 3000);
    EXPECT_EQ(w.StopZeit, uhr);
    poll();
    EXPECT_EQ(knoepfe(), "000111111"); // Vor and Zurueck come with the poll

    f->cmdVor_Click();
    EXPECT_EQ(f->Slider1->value(), 0);
    f->cmdPlay_Click();
    EXPECT_EQ(knoepfe(), "011011001");
    EXPECT_TRUE(f->Timer3->isActive());
    laufen(1000);
    f->Timer3_Timer();
    EXPECT_EQ(f->Slider1->value(), 1000);
    EXPECT_EQ(f->windowTitle(), "TormandPRO-Recorder:  Wiedergabe");

    f->cmdPause_Click(); // pauses the playback
    EXPECT_EQ(st.pauseTag, "Wiedergabe");
    EXPECT_FALSE(f->Timer3->isActive());
    f->cmdPause_Click(); // plays on from the slider's value
    EXPECT_EQ(st.pauseTag, "Pause");
    EXPECT_TRUE(f->Timer3->isActive());
    laufen(3000); // to the end
    for (int i = 0; i < 5 && f->Timer3->isActive(); ++i)
        f->Timer3_Timer();
    EXPECT_EQ(f->Slider1->value(), 0);
    EXPECT_FALSE(f->cmdPause->isEnabled());
    EXPECT_FALSE(f->Timer3->isActive());

    const QDateTime stopZeit = w.StopZeit;
    f->cmdStop_Click(); // stopping the playback keeps the recording's end time
    EXPECT_EQ(w.StopZeit, stopZeit);
    EXPECT_EQ(f->Slider1->maximum(), 3000);

    // Save: proposed name in the current folder; Cancel saves nothing
    d.antworteAbbrechen();
    f->cmdSave_Click();
    ASSERT_EQ(d.boxen.size(), 1);
    EXPECT_EQ(d.boxen[0].art, ScriptedDialoge::Art::Speichern);
    EXPECT_EQ(d.boxen[0].datei.dateiname, QDir(dir.path()).filePath("TormandPRO_17.04.2003_16-05-00_bis_17.04.2003_16-05-04.wav"));
    EXPECT_TRUE(st.ungespeichert());
    d.antworteText(dir.filePath("buch.wav"));
    f->cmdSave_Click();
    EXPECT_EQ(wav::lesen(dir.filePath("buch.wav")).datenBytes, 3 * 22050);
    EXPECT_FALSE(st.ungespeichert());

    // New asks (there is data), No gives New back
    d.boxen.clear();
    poll();
    d.antworte(vbNo);
    f->cmdNeu_Click();
    EXPECT_EQ(d.meldungsTexte(), QStringList({frage}));
    EXPECT_TRUE(f->cmdNeu->isEnabled());
    d.antworte(vbYes);
    f->cmdNeu_Click();
    EXPECT_EQ(knoepfe(), "100000000");
    poll();
    // right after New nothing is recorded: New asks nothing
    d.boxen.clear();
    f->cmdNeu_Click();
    EXPECT_TRUE(d.boxen.isEmpty());
}

// The first start places the window in the top right corner, away from the speaking character
// at the screen's left edge; a stored place is kept.
TEST_F(Fenster, FirstStartTopRightThenTheStoredPlace)
{
    const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(f->x() + f->width(), frei.right() - 40);
    EXPECT_GT(f->x(), frei.left());
    f->close();
    f.reset();
    f = std::make_unique<frmTormandRecorder>(st, false);
    EXPECT_EQ(f->pos(), Einstellungen::position()) << "the place stored at close";
    SettingsStore::Write("TormandPRO-Recorder", "StartUp", "Left", "0");
    SettingsStore::Write("TormandPRO-Recorder", "StartUp", "Top", "0");
    f.reset();
    f = std::make_unique<frmTormandRecorder>(st, false);
    EXPECT_EQ(f->pos(), QPoint(0, 0));
}

TEST_F(Fenster, RecordAnsweredNoDisablesRecord)
{
    f->cmdRecord_Click();
    laufen(400);
    f->cmdStop_Click();
    st.recordFreigeben(true); // as after a programmed recording
    d.antworte(vbNo);
    f->cmdRecord_Click();
    EXPECT_EQ(d.meldungsTexte(), QStringList({frage}));
    EXPECT_EQ(d.boxen[0].knoepfe, vbYesNo);
    EXPECT_EQ(d.boxen[0].symbol, vbQuestion);
    EXPECT_FALSE(f->cmdRecord->isEnabled());
    EXPECT_TRUE(f->cmdPlay->isEnabled()); // nothing else happened
}

TEST_F(Fenster, StoppingAnEmptyRecordingKeepsMaximumTen)
{
    f->cmdRecord_Click();
    f->cmdStop_Click();
    EXPECT_EQ(f->Slider1->maximum(), 10);
}

TEST_F(Fenster, SettingsAsksOkCancelAndReopens)
{
    f->cmdRecord_Click();
    laufen(400);
    f->cmdStop_Click();
    int gezeigt = 0;
    f->settingsZeigen = [&](frmSettings &s) {
        ++gezeigt;
        EXPECT_TRUE(s.optRecordImmediate->isChecked());
        s.done(QDialog::Rejected); // close box
    };
    d.antworte(vbCancel);
    f->cmdSettings_Click();
    EXPECT_EQ(gezeigt, 0);
    ASSERT_EQ(d.boxen.size(), 1);
    EXPECT_EQ(d.boxen[0].knoepfe, vbOKCancel);
    EXPECT_EQ(d.boxen[0].symbol, vbKeinSymbol);
    d.antworte(vbOK);
    f->cmdSettings_Click();
    EXPECT_EQ(gezeigt, 1);
    EXPECT_EQ(d.boxen.size(), 2); // New after it asks nothing: the device is empty again
    EXPECT_EQ(knoepfe(), "100000000");
}

TEST_F(Fenster, ExitAlwaysAsksTitleBarOnlyWithUnsavedData)
{
    // nothing recorded: the title bar closes without a question and stores the settings
    f->show();
    w.Rate = 22050;
    EXPECT_TRUE(f->close());
    EXPECT_TRUE(d.boxen.isEmpty());
    EXPECT_EQ(SettingsStore::Read("TormandPRO-Recorder", "StartUp", "Rate"), "22050");
    EXPECT_TRUE(SettingsStore::Exists("TormandPRO-Recorder", "StartUp", "Top"));
    EXPECT_EQ(SettingsStore::Read("TormandPRO-Recorder", "StartUp", "WaveAutomaticSave"), "True");
}

TEST_F(Fenster, TitleBarAsksBeforeDiscardingAndExitAsksAlways)
{
    f->show();
    d.antworte(vbNo);
    f->cmdExit_Click(); // asks even with nothing recorded; No keeps the window
    EXPECT_EQ(d.meldungsTexte(), QStringList({frage}));
    EXPECT_EQ(d.boxen[0].titel, "Beenden");
    EXPECT_TRUE(f->isVisible());

    f->cmdRecord_Click();
    laufen(400);
    f->cmdStop_Click();
    d.boxen.clear();
    d.antworte(vbNo);
    EXPECT_FALSE(f->close()); // answered No
    EXPECT_EQ(d.meldungsTexte(), QStringList({frage}));
    d.antworte(vbYes);
    EXPECT_TRUE(f->close());
}

TEST_F(Fenster, AudioButtonStartsPanelOrNamesIt)
{
    f->cmdAudio_Click();
    EXPECT_EQ(gestartet, QStringList({"/usr/bin/pavucontrol --tab=2"}));
    EXPECT_TRUE(d.boxen.isEmpty());
    f->audio.finden = [](const QString &) { return QString(); };
    f->cmdAudio_Click();
    ASSERT_EQ(d.meldungsTexte().size(), 1);
    EXPECT_TRUE(d.meldungsTexte()[0].contains("pavucontrol"));
}

// ---- programmed recording with a fake clock ----

namespace {
struct Programmiert : Fenster {
    void programmieren(QDateTime start, QDateTime stop, bool automatisch = true)
    {
        poll(); // loads the settings window hidden
        frmSettings &s = *f->settings();
        if (!automatisch)
            s.waehlen(s.Option10);
        s.waehlen(s.optRecordProgrammed);
        w.StartZeit = start;
        w.StopZeit = stop;
    }
};
} // namespace

TEST_F(Programmiert, StartsOnceStopsAndSavesAutomatically)
{
    programmieren(uhr.addSecs(1), uhr.addSecs(3));
    EXPECT_FALSE(w.ManuelleAufnahme);
    EXPECT_FALSE(f->cmdRecord->isEnabled());
    poll();
    EXPECT_TRUE(f->StatisticsLabel->text().endsWith(
        "Automatische Aufnahme (Speicherung automatisch)\r\nBeginn:  17.04.2003 16:05:01\r\nEnde:     17.04.2003 16:05:03"));
    EXPECT_EQ(f->settings()->timesText(), "Beginn:  17.04.2003 16:05:01\r\nEnde:     17.04.2003 16:05:03");
    EXPECT_EQ(knoepfe(), "000000001");

    fake->protokoll.clear();
    laufen(1200); // start
    EXPECT_TRUE(w.ZeitAufnahmeLaeuft);
    EXPECT_EQ(fake->protokoll.count("aufnahmeStarten"), 1);
    EXPECT_TRUE(f->cmdStop->isEnabled());
    laufen(1000);
    EXPECT_EQ(fake->protokoll.count("aufnahmeStarten"), 1); // once
    laufen(1000); // past the stop
    EXPECT_TRUE(w.ZeitAufnahmeBeendet);
    const QString name = "Tormand_von_17.04.2003_16.05.01_bis_17.04.2003_16.05.03.wav";
    EXPECT_EQ(d.meldungsTexte(), QStringList({"Die Aufnahme wurde gespeichert unter\r\nDateiname: " + name}));
    const wav::Info i = wav::lesen(dir.filePath(name));
    ASSERT_TRUE(i.ok);
    EXPECT_GT(i.datenBytes, 0);
    EXPECT_EQ(w.WaveFileName, name);
    EXPECT_TRUE(w.ManuelleAufnahme);
    EXPECT_TRUE(f->cmdRecord->isEnabled());
    EXPECT_TRUE(f->cmdPlay->isEnabled());
    EXPECT_TRUE(f->cmdSave->isEnabled());
    EXPECT_FALSE(st.ungespeichert());
    laufen(2000);
    EXPECT_EQ(fake->protokoll.count("aufnahmeStarten"), 1); // runs once

    // the automatic name is stored at close
    f->close();
    EXPECT_EQ(SettingsStore::Read("TormandPRO-Recorder", "StartUp", "WaveFileName"), name);
}

// While the message of the programmed stop is open, the poll goes on: the caption shows the stopped
// device at once, not "Aufnahme" until the box is closed.
TEST_F(Programmiert, CaptionFollowsTheDeviceWhileTheStopMessageIsOpen)
{
    struct WaehrendDerMeldung : ScriptedDialoge {
        std::function<void()> beim;
        ui::MsgErgebnis meldung(const QString &text, int stil, const QString &titel, QWidget *eltern) override
        {
            if (beim)
                beim();
            return ScriptedDialoge::meldung(text, stil, titel, eltern);
        }
    } box;
    box.beiFehlenderAntwort = d.beiFehlenderAntwort;
    QStringList titelUnterDerMeldung;
    box.beim = [&] {
        for (int i = 0; i < 3; ++i) { // the poll's timer fires under the box
            uhr = uhr.addMSecs(200);
            poll();
        }
        titelUnterDerMeldung << f->windowTitle();
    };
    programmieren(uhr.addSecs(1), uhr.addSecs(3), false);
    laufen(1400);
    EXPECT_EQ(f->windowTitle(), "TormandPRO-Recorder:  Aufnahme");
    laufen(2000); // past the stop: the reminder
    ASSERT_EQ(box.meldungsTexte(), QStringList({"Die Aufnahme ist abgeschlossen\r\nbitte nicht vergessen zu speichern..."}));
    EXPECT_EQ(titelUnterDerMeldung, QStringList({"TormandPRO-Recorder:  STOP"}));
    EXPECT_EQ(fake->protokoll.count("aufnahmeStarten"), 1) << "no second start under the box";
    // the ended recording can be played, and Record asks before it discards it
    laufen(1000);
    EXPECT_TRUE(f->cmdPlay->isEnabled());
    EXPECT_TRUE(f->cmdSave->isEnabled());
    EXPECT_TRUE(f->cmdRecord->isEnabled());
    box.beim = nullptr;
    box.antworte(ui::vbNo);
    f->cmdRecord_Click();
    EXPECT_EQ(box.meldungsTexte().value(1), frage);
}

// In timed mode the information frame shows every line, down to "Ende:", at the window's own size.
TEST_F(Programmiert, InformationShowsTheStopTimeLine)
{
    programmieren(uhr.addSecs(60), uhr.addSecs(360));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    poll();
    QLabel *l = f->StatisticsLabel;
    ASSERT_TRUE(l->text().contains("\r\nEnde:     17.04.2003 16:11:00"));
    // every line of the text is inside the label, and the label inside its frame and the window
    const QRect innen = l->contentsRect();
    const QRect text = l->fontMetrics().boundingRect(innen, int(l->alignment()), l->text());
    EXPECT_LE(text.height(), innen.height()) << "lines cut off at the bottom";
    EXPECT_LE(text.width(), innen.width()) << "lines cut off at the right";
    const QRect imFenster(l->mapTo(f.get(), QPoint(0, 0)), l->size());
    EXPECT_TRUE(f->rect().contains(imFenster));
}

TEST_F(Programmiert, WithoutAutomaticSavingReminds_RecordThenAsks)
{
    programmieren(uhr.addSecs(1), uhr.addSecs(2), false);
    laufen(3000);
    EXPECT_EQ(d.meldungsTexte(), QStringList({"Die Aufnahme ist abgeschlossen\r\nbitte nicht vergessen zu speichern..."}));
    EXPECT_TRUE(f->cmdRecord->isEnabled());
    // its playback turns Play off; Record must still ask before discarding
    f->cmdPlay_Click();
    d.boxen.clear();
    d.antworte(vbNo);
    f->cmdRecord_Click();
    EXPECT_EQ(d.meldungsTexte(), QStringList({frage}));
    EXPECT_FALSE(w.ZeitAufnahmeLaeuft);
}

TEST_F(Programmiert, EqualTimesRecordOnePollAndNeverSaveAnEmptyFile)
{
    programmieren(uhr.addMSecs(100), uhr.addMSecs(100));
    uhr = uhr.addMSecs(200);
    poll(); // start and stop fall into this poll: only the start
    EXPECT_TRUE(w.ZeitAufnahmeLaeuft);
    EXPECT_TRUE(d.boxen.isEmpty());
    // the sound server delivered nothing yet: the stop saves no empty file
    uhr = uhr.addMSecs(200);
    poll();
    EXPECT_TRUE(w.ZeitAufnahmeBeendet);
    EXPECT_EQ(d.meldungsTexte(), QStringList({"Die Aufnahme ist leer, es wurde keine Datei gespeichert."}));
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.wav"}).isEmpty());
}

TEST_F(Programmiert, StopTimeAlreadyPastStartsAndStopsAtTheNextPoll)
{
    programmieren(uhr.addSecs(-120), uhr.addSecs(-60));
    laufen(200);
    EXPECT_TRUE(w.ZeitAufnahmeLaeuft);
    laufen(200);
    EXPECT_TRUE(w.ZeitAufnahmeBeendet);
    ASSERT_EQ(d.meldungsTexte().size(), 1);
    EXPECT_TRUE(d.meldungsTexte()[0].startsWith("Die Aufnahme wurde gespeichert unter"));
    EXPECT_EQ(QDir(dir.path()).entryList({"*.wav"}).size(), 1);
}

TEST_F(Programmiert, StoppedByHandIsNotSavedAndLeavesProgrammedMode)
{
    programmieren(uhr.addSecs(1), uhr.addSecs(60));
    laufen(2000);
    ASSERT_TRUE(w.ZeitAufnahmeLaeuft);
    f->cmdStop_Click();
    EXPECT_TRUE(w.ManuelleAufnahme);
    EXPECT_TRUE(w.ZeitAufnahmeBeendet);
    laufen(60000);
    EXPECT_TRUE(d.boxen.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.wav"}).isEmpty());
    EXPECT_TRUE(st.ungespeichert());
}

TEST_F(Programmiert, FailingStartIsNotRepeatedAndFailingSaveIsNotReportedAsSaved)
{
    fake->eingangVorhanden = false;
    programmieren(uhr.addSecs(1), uhr.addSecs(2));
    laufen(1200);
    laufen(200);
    EXPECT_EQ(d.meldungsTexte(), QStringList({"Aufzeichnung derzeit nicht möglich bitte den Computer neu starten..."}));
    for (const auto &b : d.boxen) {
        EXPECT_EQ(b.titel, "TormandPRO-Recorder");
        EXPECT_EQ(b.knoepfe, vbOKOnly);
        EXPECT_EQ(b.symbol, vbKeinSymbol);
    }
    fake->eingangVorhanden = true;
    d.boxen.clear();

    // a running programmed recording whose automatic save cannot be written
    f.reset();
    QDir::setCurrent(dir.path());
    f = std::make_unique<frmTormandRecorder>(st, false);
    programmieren(uhr.addSecs(1), uhr.addSecs(2));
    QDir(dir.path()).mkdir("sub");
    QDir::setCurrent(dir.filePath("sub"));
    QFile(dir.filePath("sub")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    laufen(3000);
    QFile(dir.filePath("sub")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (QFileInfo(dir.filePath("sub")).isWritable() && geteuid() == 0) {
        // root writes anyway; the save then works
        EXPECT_TRUE(d.meldungsTexte().last().startsWith("Die Aufnahme wurde gespeichert unter"));
        return;
    }
    const QStringList m = d.meldungsTexte();
    ASSERT_EQ(m.size(), 2);
    EXPECT_TRUE(m[0].startsWith("Speichern nicht möglich - Dateiname: Tormand_von_"));
    EXPECT_EQ(m[1], "Die Aufnahme ist abgeschlossen\r\nbitte nicht vergessen zu speichern...");
    EXPECT_TRUE(st.ungespeichert());
}

// On a full disk the automatic save and then the manual one leave an older recording of the
// same name whole and say that saving failed, never that it was saved.
TEST_F(Programmiert, FullDiskKeepsTheOldRecordingAndSaysSo)
{
    TP_VOLLER_DATENTRAEGER(disk);
    const QString name = "Tormand_von_17.04.2003_16.05.01_bis_17.04.2003_16.05.02.wav";
    ASSERT_TRUE(disk.anlegen(name, "alte Aufnahme"));
    disk.fuellen();
    QDir::setCurrent(disk.ordner());
    programmieren(uhr.addSecs(1), uhr.addSecs(2));
    laufen(3000);
    EXPECT_EQ(d.meldungsTexte(), QStringList({"Speichern nicht möglich - Dateiname: " + name,
                                          "Die Aufnahme ist abgeschlossen\r\nbitte nicht vergessen zu speichern..."}));
    EXPECT_TRUE(st.ungespeichert());

    d.boxen.clear();
    d.antworteText(disk.pfad(name));
    f->cmdSave_Click();
    EXPECT_EQ(d.meldungsTexte(), QStringList({"Speichern nicht möglich - Dateiname: " + disk.pfad(name)}));
    EXPECT_TRUE(st.ungespeichert());
    EXPECT_EQ(disk.lesen(name), "alte Aufnahme");
    EXPECT_EQ(disk.dateien(), QStringList({name, "fuellung"}));
    QDir::setCurrent(dir.path()); // before the disk goes
}

TEST_F(Programmiert, RunningRecordingStaysStoppableWhenSettingsWindowCloses)
{
    programmieren(uhr.addSecs(1), uhr.addSecs(10));
    laufen(1200);
    ASSERT_TRUE(w.ZeitAufnahmeLaeuft);
    frmSettings &s = *f->settings();
    s.waehlen(s.optRecordImmediate); // the user switches to manual meanwhile
    s.done(QDialog::Rejected);
    EXPECT_TRUE(f->cmdStop->isEnabled());
    laufen(10000); // its stop time still ends and saves it
    EXPECT_TRUE(w.ZeitAufnahmeBeendet);
    ASSERT_EQ(d.meldungsTexte().size(), 1);
    EXPECT_TRUE(d.meldungsTexte()[0].startsWith("Die Aufnahme wurde gespeichert unter"));
}
