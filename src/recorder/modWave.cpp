/*
 * Drives one wave element under the alias "capture" by sending text commands through the device
 * sender and checking each return code. A non-zero code becomes a German failure message, which
 * goes to the meldung callback or, without one, to the debug log, and the procedure then goes on.
 * A recording is opened fresh, given its format, then recorded, paused, stopped and saved. The 200
 * ms poll calls WaveStatus_ermitteln and Statistik_ermitteln, whose messages are shown once until
 * the same query succeeds again, tracked in m_gezeigt. A path with a blank leaves a pending rename
 * in the shared fields for Umbenennen_ausfuehren, and the free functions build date texts and file
 * names from the start and stop times.
 */
#include "recorder/modWave.h"

#include "common/AppPfad.h"
#include "common/FastReplace.h"
#include "common/Zeitdauer.h"

#include <QFileInfo>
#include <QLocale>
#include <QDebug>
#include <cmath>

using audio::MciSender;

using gemeinsam::AppPfad;
using gemeinsam::FastReplace;
using gemeinsam::Zeitdauer_Text;

namespace recorder {

namespace {
const QString datumsForm = QStringLiteral("dd.MM.yyyy hh:mm:ss");

// Blanks around the answer are trimmed, and any text that is not a whole number, an empty answer
// included, yields 0, so a failed query reads as zero.
int64_t alsZahl(const QString &s)
{
    bool ok = false;
    const qlonglong v = s.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

// VB's Str(): non-negative numbers get a leading blank.
QString str(int64_t v) { return v < 0 ? QString::number(v) : QLatin1Char(' ') + QString::number(v); }

// Uses the German decimal comma without grouping and two places, then drops trailing zeros and a
// bare comma: 1.50 gives "1,5", 100.00 gives "100,00", then "100,", then "100", and 12.34 stays
// "12,34".
QString megabyteText(double m)
{
    QLocale de(QLocale::German);
    de.setNumberOptions(QLocale::OmitGroupSeparator);
    QString t = de.toString(m, 'f', 2);
    if (t.contains(QLatin1Char(','))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char(',')))
            t.chop(1);
    }
    return t;
}
} // namespace

modWave::modWave(MciSender &geraet) : m_geraet(geraet) {}

int modWave::senden(const QString &befehl, QString *antwort) { return m_geraet.senden(befehl, antwort); }

// With einmal the text is stored in m_gezeigt and later identical reports return early until
// erfolg removes it, so the 200 ms poll does not repeat one box. Without einmal every call
// reports.
void modWave::fehler(const QString &text, bool einmal)
{
    if (einmal) {
        if (m_gezeigt.contains(text))
            return;
        m_gezeigt.insert(text);
    }
    if (meldung)
        meldung(text);
    else
        qWarning().noquote() << text;
}

void modWave::Neue_Aufnahme_oeffnen()
{
    // Any element still open is closed first, so the alias "capture" is free for the new one. Both
    // steps report their own failure and neither stops the other.
    if (senden(QStringLiteral("close all")) != 0)
        fehler(QStringLiteral("Schließen aller MCI Operationen nicht möglich!"));
    if (senden(QStringLiteral("open new type waveaudio alias capture")) != 0)
        fehler(QStringLiteral("Anlegen neuer WAVE nicht möglich!"));
}

QString modWave::formatBefehl() const
{
    // The alignment is bytes per sample frame, bits times channels divided by 8 and rounded, and
    // bytespersec is that times the rate. With 16 bit, 1 channel and 11025 Hz this gives alignment
    // 2 and 22050 bytes per second.
    const int64_t a = std::llrint(std::nearbyint(double(Resolution) * Channels / 8.0));
    return QStringLiteral("set capture alignment %1 bitspersample %2 samplespersec %3 channels %4 bytespersec %5")
        .arg(a).arg(Resolution).arg(Rate).arg(Channels).arg(a * Rate);
}

void modWave::Aufnahmeformat_setzen()
{
    // The element is rewound to its start before the format is sent, and a failed rewind still
    // lets the format command go out.
    if (senden(QStringLiteral("seek capture to start")) != 0)
        fehler(QStringLiteral("Automatische Aufnahme nicht möglich!"));
    if (senden(formatBefehl()) != 0)
        fehler(QStringLiteral("Einstellung für Aufnahme nicht möglich!"));
}

void modWave::Aufnahme_starten()
{
    if (senden(QStringLiteral("record capture")) != 0)
        fehler(QStringLiteral("Aufzeichnung derzeit nicht möglich bitte den Computer neu starten..."));
}

void modWave::Aufnahme_pausieren()
{
    if (senden(QStringLiteral("pause capture")) != 0)
        fehler(QStringLiteral("Pause nicht möglich!"));
}

void modWave::Aufnahme_stoppen()
{
    if (senden(QStringLiteral("stop capture")) != 0)
        fehler(QStringLiteral("Beenden der Aufnahme nicht möglich!"));
}

void modWave::MCI_schliessen()
{
    if (senden(QStringLiteral("close capture")) != 0)
        fehler(QStringLiteral("Beenden der MCI nicht möglich!"));
}

bool modWave::Aufnahme_speichern(const QString &pfad)
{
    // The device writes beside the target and replaces it only when the new file is complete,
    // so an existing file is not deleted beforehand.
    QString befehl;
    // The short and long names are stored with the pending flag. Because Kurzer_Pfadname returns
    // the path unchanged, the command carries the path as it is, and the later rename finds both
    // names equal.
    if (Enthaelt_Leerzeichen(pfad)) {
        KurzerDateiname = Kurzer_Pfadname(pfad);
        LangerDateiname = pfad;
        UmbenennenNoetig = true;
        befehl = QStringLiteral("save capture ") + KurzerDateiname;
    } else {
        befehl = QStringLiteral("save capture ") + pfad;
    }
    // An empty path never reaches the device, because the check short-circuits before senden, and
    // the message names the path that was given.
    if (pfad.isEmpty() || senden(befehl) != 0) {
        fehler(QStringLiteral("Speichern nicht möglich - Dateiname: ") + pfad);
        return false;
    }
    return true;
}

// Without a pending rename this succeeds at once. The file is renamed only when the two names
// differ as absolute paths, the short file exists and the long one does not. Equal names keep ok
// true. In every case the flag and the short name are cleared, so a second call returns true.
bool modWave::Umbenennen_ausfuehren()
{
    if (!UmbenennenNoetig)
        return true;
    bool ok = true;
    if (!KurzerDateiname.isEmpty() && QFileInfo(KurzerDateiname).absoluteFilePath()
                                          != QFileInfo(LangerDateiname).absoluteFilePath()) {
        ok = QFile::exists(KurzerDateiname) && !QFile::exists(LangerDateiname)
             && QFile::rename(KurzerDateiname, LangerDateiname);
    }
    UmbenennenNoetig = false;
    KurzerDateiname.clear();
    return ok;
}

void modWave::WaveStatus_ermitteln()
{
    QString a;
    const QString m = QStringLiteral("Ermittlung des WaveStatus nicht möglich...");
    // When the query fails the answer stays empty, and the status becomes the title followed by
    // two blanks. The mode words are then put into German.
    if (senden(QStringLiteral("status capture mode"), &a) != 0)
        fehler(m, true);
    else
        erfolg(m);
    a = FastReplace(a, QStringLiteral("stopped"), QStringLiteral("STOP"));
    a = FastReplace(a, QStringLiteral("recording"), QStringLiteral("Aufnahme"));
    a = FastReplace(a, QStringLiteral("playing"), QStringLiteral("Wiedergabe"));
    a = FastReplace(a, QStringLiteral("paused"), QStringLiteral("Pause"));
    WaveStatus = (Titel + QStringLiteral(":  ") + a).left(255);
}

int32_t modWave::Position_ermitteln()
{
    QString a;
    // The time format is set to milliseconds before each query because Statistik_ermitteln leaves
    // it at bytes. Failures are ignored, and an unreadable answer gives position 0.
    senden(QStringLiteral("set capture time format ms"));
    senden(QStringLiteral("status capture position"), &a);
    return int32_t(std::clamp<int64_t>(alsZahl(a), 0, INT32_MAX));
}

void modWave::Wiedergabe_ab_Position(int32_t ms)
{
    senden(QStringLiteral("set capture time format ms"));
    // A negative position starts playback at 0, and the format is switched to milliseconds for the
    // same reason as in Position_ermitteln.
    senden(QStringLiteral("play capture from ") + QString::number(std::max(ms, 0)));
}

void modWave::Statistik_ermitteln()
{
    QString a;
    const QString m1 = QStringLiteral("Ermittlung der Aufnahmelänge in Millisekunden nicht möglich!");
    const QString m2 = QStringLiteral("Finding length recording in bytes failed!");
    senden(QStringLiteral("set capture time format ms"));
    if (senden(QStringLiteral("status capture length"), &a) != 0)
        fehler(m1, true);
    else
        erfolg(m1);
    // The length in milliseconds is rounded to whole seconds and kept between 0 and INT32_MAX:
    // 61400 ms gives 61 s.
    const auto sekunden = int32_t(std::clamp<double>(std::nearbyint(alsZahl(a) / 1000.0), 0, INT32_MAX));
    Statistik = QStringLiteral("Aufnahmelänge:  ") + Zeitdauer_Text(sekunden, false);

    a.clear();
    senden(QStringLiteral("set capture time format bytes"));
    if (senden(QStringLiteral("status capture length"), &a) != 0)
        fehler(m2, true);
    else
        erfolg(m2);
    const int64_t b = alsZahl(a);
    m_laengeBytes = b;
    // Bytes are first rounded to whole KiB, then to MiB with two places: 1572864 bytes give 1536
    // KiB, then Runden gives 1.5, and the line reads "1,5 MB ( 1572864 Byte)".
    const double k = std::nearbyint(b / 1024.0);
    const double m = Runden(k / 1024.0, 2);
    Statistik += QStringLiteral("\r\nDateigröße:  ") + megabyteText(m) + QStringLiteral(" MB") + QStringLiteral(" (")
                 + str(b) + QStringLiteral(" Byte)") + QStringLiteral("\r\n");

    a.clear();
    senden(QStringLiteral("status capture channels"), &a);
    // A channel count other than 1 or 2, including 0 from a failed query, adds no word.
    const int64_t ch = alsZahl(a);
    if (ch == 1)
        Statistik += QStringLiteral("Mono - ");
    else if (ch == 2)
        Statistik += QStringLiteral("Stereo - ");
    a.clear();
    senden(QStringLiteral("status capture bitspersample"), &a);
    Statistik += str(alsZahl(a)) + QStringLiteral(" Bit - ");
    a.clear();
    senden(QStringLiteral("status capture samplespersec"), &a);
    Statistik += str(alsZahl(a)) + QStringLiteral(" Hz \r\n\r\n");
}

bool modWave::Datei_existiert(const QString &pfad) { return !pfad.isEmpty() && QFileInfo::exists(pfad); }

// There are no short names on this system: a file is always written under its own name.
QString modWave::Kurzer_Pfadname(const QString &pfad) { return pfad; }

bool modWave::Enthaelt_Leerzeichen(const QString &text) { return text.contains(QLatin1Char(' ')); }

// Rounds half up by adding half a unit at the last kept place and truncating: Runden(1.234, 2)
// gives trunc(123.9)/100 = 1.23, and Runden(1.236, 2) gives trunc(124.1)/100 = 1.24.
double modWave::Runden(double wert, int16_t stellen)
{
    const double f = std::pow(10.0, stellen);
    return std::trunc((wert + 0.5 / f) * f) / f;
}

// A trailing slash is added when missing, so a file name can be appended directly.
QString modWave::AppPath()
{
    QString p = AppPfad();
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

QString DatumZeitText(const QDateTime &t) { return t.toString(datumsForm); }

// An empty form falls back to the program's date form. Colons become dashes, blanks become
// underscores and slashes become dashes, so the name stays a single file name.
QString Dateiname_manuell(const QDateTime &start, const QDateTime &stop, const QString &form)
{
    const QString f = form.isEmpty() ? datumsForm : form;
    QString n = QStringLiteral("TormandPRO_") + start.toString(f) + QStringLiteral("_bis_") + stop.toString(f);
    n = FastReplace(n, QStringLiteral(":"), QStringLiteral("-"));
    n = FastReplace(n, QStringLiteral(" "), QStringLiteral("_"));
    n = FastReplace(n, QStringLiteral("/"), QStringLiteral("-"));
    return n + QStringLiteral(".wav");
}

// Differs from the manual name by its prefix and by turning colons into dots instead of dashes.
QString Dateiname_automatisch(const QDateTime &start, const QDateTime &stop, const QString &form)
{
    const QString f = form.isEmpty() ? datumsForm : form;
    QString n = QStringLiteral("Tormand_von_") + start.toString(f) + QStringLiteral("_bis_") + stop.toString(f);
    n = FastReplace(n, QStringLiteral(":"), QStringLiteral("."));
    n = FastReplace(n, QStringLiteral(" "), QStringLiteral("_"));
    // a date form with "/" must not lead into folders
    n = FastReplace(n, QStringLiteral("/"), QStringLiteral("-"));
    return n + QStringLiteral(".wav");
}

} // namespace recorder
