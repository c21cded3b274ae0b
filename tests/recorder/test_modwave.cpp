/*
 * Checks modWave, which turns the recorder's procedures into MCI command strings and turns the
 * replies into status and statistics texts, by running it against Skript, a scripted MciSender.
 * Skript logs every command and answers from a table, so the tests can compare the exact command
 * sequence, the messages passed to the meldung callback and the text fields that modWave fills.
 * The file also covers helper functions for rounding, the program path, blank detection and file
 * names built from two timestamps.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "recorder/modWave.h"
#include "support/TestEnv.h"

using namespace recorder;

using audio::MciSender;

namespace {
// A device that records what it is sent and answers from a table; listed commands fail.
struct Skript : MciSender {
    // Every command, in the order it was received.
    QStringList gesendet;
    // Replies keyed by command. Length and position keys carry the time format as a suffix, as in
    // "status capture length bytes".
    QMap<QString, QString> antworten;
    // Commands listed here return 5 instead of 0 and leave the reply untouched.
    QSet<QString> fehler;
    // Follows the last "set capture time format", so length and position replies depend on the
    // unit that was set last.
    QString zeitformat = "ms";
    int senden(const QString &b, QString *a) override
    {
        gesendet << b;
        // mid(24) skips the 24 characters of "set capture time format ", leaving just the unit.
        if (b.startsWith("set capture time format "))
            zeitformat = b.mid(24);
        // The time format is recorded before the failure check, so even a failing set changes it.
        if (fehler.contains(b))
            return 5;
        QString k = b;
        if (b == "status capture length" || b == "status capture position")
            k = b + " " + zeitformat;
        // A command with no table entry answers with an empty string and still succeeds.
        if (a)
            *a = antworten.value(k);
        return 0;
    }
};

struct Wave : ::testing::Test {
    Skript s;
    QStringList meldungen; // what the user was shown
    // s is declared before w, so w is built on a Skript that already exists.
    modWave w{s};
    void SetUp() override
    {
        // Collects every message modWave would show, so the tests can check both the wording and
        // the count.
        w.meldung = [this](const QString &t) { meldungen << t; };
    }
    // Fills the replies that Statistik_ermitteln reads: length in ms and in bytes, channels, bits
    // and rate.
    void antwort(int64_t ms, int64_t bytes, int ch = 1, int bits = 16, int rate = 11025)
    {
        s.antworten["status capture length ms"] = QString::number(ms);
        s.antworten["status capture length bytes"] = QString::number(bytes);
        s.antworten["status capture channels"] = QString::number(ch);
        s.antworten["status capture bitspersample"] = QString::number(bits);
        s.antworten["status capture samplespersec"] = QString::number(rate);
    }
};
} // namespace

TEST_F(Wave, CommandsOfEachProcedure)
{
    w.Neue_Aufnahme_oeffnen();
    w.Aufnahmeformat_setzen();
    w.Aufnahme_starten();
    w.Aufnahme_pausieren();
    w.Aufnahme_stoppen();
    w.Position_ermitteln();
    w.Wiedergabe_ab_Position(1500);
    w.Statistik_ermitteln();
    w.WaveStatus_ermitteln();
    w.MCI_schliessen();
    // Position_ermitteln, Wiedergabe_ab_Position and Statistik_ermitteln each set the time format
    // first. Statistik switches from ms to bytes between its two length queries. The empty replies
    // from the script raise no message.
    EXPECT_EQ(s.gesendet, QStringList({
                              "close all", "open new type waveaudio alias capture", "seek capture to start",
                              "set capture alignment 2 bitspersample 16 samplespersec 11025 channels 1 bytespersec 22050",
                              "record capture", "pause capture", "stop capture", "set capture time format ms",
                              "status capture position", "set capture time format ms", "play capture from 1500",
                              "set capture time format ms", "status capture length", "set capture time format bytes",
                              "status capture length", "status capture channels", "status capture bitspersample",
                              "status capture samplespersec", "status capture mode", "close capture"}));
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(Wave, FormatCommandNumbers)
{
    struct Fall { int rate, ch, bits; const char *befehl; };
    // Alignment is Channels × Resolution / 8, and bytes per second are alignment × Rate: 22050 Hz
    // stereo 8 bit gives 2 and 44100.
    for (const Fall &f : {Fall{11025, 1, 16, "set capture alignment 2 bitspersample 16 samplespersec 11025 channels 1 bytespersec 22050"},
                          Fall{22050, 2, 8, "set capture alignment 2 bitspersample 8 samplespersec 22050 channels 2 bytespersec 44100"},
                          Fall{44100, 2, 16, "set capture alignment 4 bitspersample 16 samplespersec 44100 channels 2 bytespersec 176400"},
                          Fall{6000, 1, 8, "set capture alignment 1 bitspersample 8 samplespersec 6000 channels 1 bytespersec 6000"}}) {
        w.Rate = f.rate;
        w.Channels = int16_t(f.ch);
        w.Resolution = int16_t(f.bits);
        EXPECT_EQ(w.formatBefehl(), f.befehl);
    }
}

TEST_F(Wave, FailureMessagesWithProgramTitleAndGoingOn)
{
    s.fehler = {"close all", "open new type waveaudio alias capture", "seek capture to start", "record capture",
                "pause capture", "stop capture", "close capture", "status capture mode"};
    // formatBefehl gives the format command for the current settings, so listing it makes
    // Aufnahmeformat_setzen fail.
    s.fehler.insert(w.formatBefehl());
    // Every failing command yields one message, and the procedure goes on to its next command.
    // Neue_Aufnahme_oeffnen alone gives three messages, and the seven procedures give nine in all.
    w.Neue_Aufnahme_oeffnen();
    w.Aufnahmeformat_setzen();
    w.Aufnahme_starten();
    w.Aufnahme_pausieren();
    w.Aufnahme_stoppen();
    w.MCI_schliessen();
    w.WaveStatus_ermitteln();
    EXPECT_EQ(meldungen, QStringList({"Schließen aller MCI Operationen nicht möglich!", "Anlegen neuer WAVE nicht möglich!",
                                          "Automatische Aufnahme nicht möglich!", "Einstellung für Aufnahme nicht möglich!",
                                          "Aufzeichnung derzeit nicht möglich bitte den Computer neu starten...",
                                          "Pause nicht möglich!", "Beenden der Aufnahme nicht möglich!",
                                          "Beenden der MCI nicht möglich!", "Ermittlung des WaveStatus nicht möglich..."}));
    // the poll's queries report a dead device once, not every 200 ms, until they work again
    meldungen.clear();
    // status capture mode still fails from above and was already reported, so the mode query stays
    // silent. Each length query of Statistik reports once, and the second call adds nothing.
    s.fehler.insert("status capture length");
    w.WaveStatus_ermitteln();
    w.Statistik_ermitteln();
    w.Statistik_ermitteln();
    EXPECT_EQ(meldungen, QStringList({"Ermittlung der Aufnahmelänge in Millisekunden nicht möglich!",
                                          "Finding length recording in bytes failed!"}));
    // A working mode query clears its reported state, so when it fails again it gives a third
    // message.
    s.fehler.clear();
    w.WaveStatus_ermitteln();
    s.fehler.insert("status capture mode");
    w.WaveStatus_ermitteln();
    EXPECT_EQ(meldungen.size(), 3);
}

TEST_F(Wave, StatusText)
{
    for (auto [modus, text] : {std::pair{"recording", "TormandPRO-Recorder:  Aufnahme"},
                               {"stopped", "TormandPRO-Recorder:  STOP"},
                               {"playing", "TormandPRO-Recorder:  Wiedergabe"},
                               {"paused", "TormandPRO-Recorder:  Pause"},
                               {"not ready", "TormandPRO-Recorder:  not ready"}}) {
        s.antworten["status capture mode"] = modus;
        w.WaveStatus_ermitteln();
        EXPECT_EQ(w.WaveStatus, text);
    }
    // A 300-character reply is cut so that the whole status text, prefix included, is 255
    // characters long.
    s.antworten["status capture mode"] = QString(300, 'x');
    w.WaveStatus_ermitteln();
    EXPECT_EQ(w.WaveStatus.size(), 255);
}

TEST_F(Wave, StatisticsText)
{
    struct Fall { int64_t ms, bytes; int ch, bits, rate; const char *text; };
    // Sizes are bytes / 1048576, rounded to two places with a decimal comma: 220500 gives 0,21,
    // and 13317600 gives 12,70, shown as 12,7. 75500 ms are 75.5 s, rounded to the even 76, which
    // is 1 min 16 s. A length of 0 leaves the duration blank.
    const Fall faelle[] = {
        {0, 0, 1, 16, 11025, "Aufnahmelänge:        \r\nDateigröße:  0 MB ( 0 Byte)\r\nMono -  16 Bit -  11025 Hz \r\n\r\n"},
        {10000, 220500, 1, 16, 11025,
         "Aufnahmelänge:        10 s\r\nDateigröße:  0,21 MB ( 220500 Byte)\r\nMono -  16 Bit -  11025 Hz \r\n\r\n"},
        {75500, 13317600, 2, 16, 44100,
         "Aufnahmelänge:       1 min 16 s\r\nDateigröße:  12,7 MB ( 13317600 Byte)\r\nStereo -  16 Bit -  44100 Hz \r\n\r\n"},
        // ms/1000 rounds halves to even: 2.5 s -> 2 s; a channel count of 3 names no channels
        {2500, 1048576, 3, 8, 8000, "Aufnahmelänge:        2 s\r\nDateigröße:  1 MB ( 1048576 Byte)\r\n 8 Bit -  8000 Hz \r\n\r\n"},
    };
    for (const Fall &f : faelle) {
        antwort(f.ms, f.bytes, f.ch, f.bits, f.rate);
        w.Statistik_ermitteln();
        EXPECT_EQ(w.Statistik, QString::fromUtf8(f.text));
    }
}

TEST(WaveHelpers, RundenAppPathAndBlanks)
{
    // Runden rounds a half up, turning 0.125 into 0.13, unlike the halves-to-even rounding of the
    // recording length.
    EXPECT_DOUBLE_EQ(modWave::Runden(0.125, 2), 0.13);
    EXPECT_DOUBLE_EQ(modWave::Runden(1.234, 2), 1.23);
    EXPECT_DOUBLE_EQ(modWave::Runden(0.2099609375, 2), 0.21);
    // AppPath ends in exactly one slash, so a file name can be appended to it directly.
    EXPECT_TRUE(modWave::AppPath().endsWith("/"));
    EXPECT_FALSE(modWave::AppPath().endsWith("//"));
    EXPECT_TRUE(modWave::Enthaelt_Leerzeichen("a b"));
    EXPECT_FALSE(modWave::Enthaelt_Leerzeichen("ab"));
}

TEST_F(Wave, SaveWithAndWithoutBlank)
{
    EXPECT_TRUE(w.Aufnahme_speichern("/tmp/x/buch.wav"));
    EXPECT_EQ(s.gesendet.last(), "save capture /tmp/x/buch.wav");
    EXPECT_FALSE(w.UmbenennenNoetig);
    // a blank: there are no short names here, the file is written under its own name at once and
    // the pending rename has nothing left to do
    EXPECT_TRUE(w.Aufnahme_speichern("/tmp/x/mein buch.wav"));
    EXPECT_EQ(s.gesendet.last(), "save capture /tmp/x/mein buch.wav");
    EXPECT_TRUE(w.UmbenennenNoetig);
    EXPECT_EQ(w.LangerDateiname, "/tmp/x/mein buch.wav");
    // Umbenennen_ausfuehren succeeds even with nothing to rename, then clears the pending flag; no
    // short name was ever set.
    EXPECT_TRUE(w.Umbenennen_ausfuehren());
    EXPECT_FALSE(w.UmbenennenNoetig);
    EXPECT_TRUE(w.KurzerDateiname.isEmpty());
    // a failing save says so and reports it
    s.fehler.insert("save capture /nicht/da.wav");
    // The failing save returns false, and its message names the path.
    EXPECT_FALSE(w.Aufnahme_speichern("/nicht/da.wav"));
    EXPECT_EQ(meldungen, QStringList({"Speichern nicht möglich - Dateiname: /nicht/da.wav"}));
}

TEST(WaveNames, ManualAndAutomaticFileNamesForAFixedClock)
{
    const QDateTime von(QDate(2003, 4, 17), QTime(16, 5, 38));
    const QDateTime bis(QDate(2003, 4, 17), QTime(16, 10, 40));
    // DatumZeitText writes day.month.year with a 24-hour time. The manual name joins two such
    // stamps with bis and puts dashes between the time fields, the automatic name dots, so neither
    // keeps the colons.
    EXPECT_EQ(DatumZeitText(von), "17.04.2003 16:05:38");
    EXPECT_EQ(Dateiname_manuell(von, bis), "TormandPRO_17.04.2003_16-05-38_bis_17.04.2003_16-10-40.wav");
    EXPECT_EQ(Dateiname_automatisch(von, bis), "Tormand_von_17.04.2003_16.05.38_bis_17.04.2003_16.10.40.wav");
    // a date form with "/" never leads into folders
    EXPECT_EQ(Dateiname_manuell(von, bis, "MM/dd/yyyy hh:mm:ss"), "TormandPRO_04-17-2003_16-05-38_bis_04-17-2003_16-10-40.wav");
    // With a custom date form, the slashes become dashes in both kinds of name, while the time
    // separators stay as each kind sets them.
    EXPECT_EQ(Dateiname_automatisch(von, bis, "MM/dd/yyyy hh:mm:ss"),
              "Tormand_von_04-17-2003_16.05.38_bis_04-17-2003_16.10.40.wav");
}
