/*
 * Interprets text commands for a single wave recording device. A line is split into words, the
 * alias is checked, and the command goes to open, set, status, record, pause, resume, stop, play,
 * seek, save or close. The samples live in a temporary file that the backend appends to during
 * capture; playback opens a second read-only handle on that file at a byte offset. Position and
 * length are kept in bytes on whole frames and converted to milliseconds or bytes only at the
 * command boundary. Before each alias command, aktualisieren takes in what happened meanwhile: a
 * playback that ended, the size limit, or a lost input.
 */
#include "platform/audio/MciGeraet.h"

#include <QDir>
#include <QRegularExpression>

#include "platform/files/SafeFile.h"

#include <optional>

using dateien::SafeFile;

namespace audio {

namespace {
constexpr int antwortMax = 255;

// Numbers in commands are whole numbers of 32 bits, written in decimal without sign.
enum class Zahl { Ok, KeineZahl, ZuGross };
// Keeps "not a number" apart from "too big" so callers can answer FalscherParameter or Bereich:
// "4294967296" gives ZuGross, "-5" or "1e3" gives KeineZahl.
Zahl zahlLesen(const QString &s, int64_t &wert)
{
    if (s.isEmpty())
        return Zahl::KeineZahl;
    // Any character other than a decimal digit, including a sign, is rejected before conversion.
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Zahl::KeineZahl;
    bool ok = false;
    const qulonglong v = s.toULongLong(&ok);
    // A value too long for toULongLong also fails its ok flag and counts as too big.
    if (!ok || v > 0xFFFFFFFFull)
        return Zahl::ZuGross;
    wert = int64_t(v);
    return Zahl::Ok;
}

bool zahl(const QString &s, int64_t &wert) { return zahlLesen(s, wert) == Zahl::Ok; }

// A null reply pointer is allowed; every reply is cut to antwortMax characters.
void antworten(QString *antwort, const QString &text)
{
    if (antwort)
        *antwort = text.left(antwortMax);
}
} // namespace

MciGeraet::MciGeraet(std::shared_ptr<AudioBackend> backend)
    : m_backend(backend ? std::move(backend) : std::make_shared<QtAudioBackend>())
{
}

MciGeraet::~MciGeraet() { schliessen(); }

QString MciGeraet::fehlerText(int fehler)
{
    switch (fehler) {
    case Ok: return QStringLiteral("Kein Fehler.");
    case UnbekannterBefehl: return QStringLiteral("Unbekannter Befehl.");
    case UnbekanntesGeraet: return QStringLiteral("Das Gerät ist nicht geöffnet.");
    case AliasBelegt: return QStringLiteral("Der Aliasname wird bereits verwendet.");
    case FalscherParameter: return QStringLiteral("Ungültiger Parameter.");
    case NichtMoeglich: return QStringLiteral("Der Befehl ist im jetzigen Zustand nicht möglich.");
    case KeinEingang: return QStringLiteral("Kein Audioeingang verfügbar.");
    case KeinAusgang: return QStringLiteral("Keine Audioausgabe verfügbar.");
    case Bereich: return QStringLiteral("Die Position liegt außerhalb der Aufnahme.");
    case Dateifehler: return QStringLiteral("Die Datei konnte nicht geschrieben werden.");
    }
    return QStringLiteral("Unbekannter Fehler.");
}

int MciGeraet::senden(const QString &befehl, QString *antwort)
{
    // Cleared first, so a failing command leaves an empty reply.
    antworten(antwort, QString());
    const QStringList t = befehl.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (t.isEmpty())
        return UnbekannterBefehl;
    const QString wort = t[0].toLower();
    if (wort == QLatin1String("open"))
        return oeffnen(t);
    // "close all" works with whatever alias is open, and also when none is.
    if (wort == QLatin1String("close") && t.size() == 2 && t[1].compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
        return schliessen();

    static const QStringList bekannt = {"close", "set", "status", "record", "pause", "resume",
                                        "stop", "play", "seek", "save"};
    if (!bekannt.contains(wort))
        return UnbekannterBefehl;
    if (t.size() < 2)
        return FalscherParameter;
    // The alias is compared case-insensitively; with nothing open every alias command fails here.
    if (!m_daten || t[1].compare(m_alias, Qt::CaseInsensitive) != 0)
        return UnbekanntesGeraet;
    // Runs before each alias command, so status, play and seek see a playback that has finished or
    // a capture that stopped by itself.
    aktualisieren();

    if (wort == QLatin1String("close"))
        return t.size() == 2 ? schliessen() : FalscherParameter;
    if (wort == QLatin1String("set"))
        return setzen(t);
    if (wort == QLatin1String("status"))
        return status(t, antwort);
    if (wort == QLatin1String("play"))
        return spielen(t);
    if (wort == QLatin1String("seek"))
        return suchen(t);
    if (wort == QLatin1String("save")) {
        // save reads the raw line rather than the words so the file name keeps its inner spaces:
        // `save cap "/tmp/a b.wav"` yields /tmp/a b.wav once the quotes are removed.
        static const QRegularExpression re(QStringLiteral("^\\s*\\S+\\s+\\S+\\s+(.*)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
        const auto m = re.match(befehl);
        QString ziel = m.hasMatch() ? m.captured(1).trimmed() : QString();
        if (ziel.size() >= 2 && ziel.startsWith(QLatin1Char('"')) && ziel.endsWith(QLatin1Char('"')))
            ziel = ziel.mid(1, ziel.size() - 2);
        return speichern(ziel);
    }
    // The remaining commands take nothing but the alias.
    if (t.size() != 2)
        return FalscherParameter;
    if (wort == QLatin1String("record"))
        return aufnehmen();
    if (wort == QLatin1String("pause"))
        return pausieren();
    if (wort == QLatin1String("resume"))
        return fortsetzen();
    // Only "stop" is left at this point.
    return stoppen();
}

int MciGeraet::oeffnen(const QStringList &t)
{
    // open new type waveaudio alias <name>
    if (t.size() != 6 || t[1].toLower() != QLatin1String("new") || t[2].toLower() != QLatin1String("type")
        || t[3].toLower() != QLatin1String("waveaudio") || t[4].toLower() != QLatin1String("alias"))
        return FalscherParameter;
    if (m_daten)
        return AliasBelegt;
    // If the temporary file cannot be opened, nothing changes and Dateifehler is returned.
    auto daten = std::make_unique<QTemporaryFile>(QDir::tempPath() + QLatin1String("/tp-aufnahme-XXXXXX.pcm"));
    if (!daten->open())
        return Dateifehler;
    m_daten = std::move(daten);
    m_alias = t[5];
    // Each open starts from 8-bit mono at 11025 Hz with times in milliseconds.
    m_format = wav::Format{11025, 1, 8};
    m_zeitBytes = false;
    m_modus = Modus::Gestoppt;
    m_position = 0;
    return Ok;
}

int MciGeraet::schliessen()
{
    if (!m_daten)
        return Ok;
    // Capture and playback end before the file is dropped, because the backend writes into it and
    // reads from a handle on it.
    aufnahmeBeenden();
    wiedergabeBeenden();
    m_daten.reset();
    m_alias.clear();
    m_modus = Modus::Gestoppt;
    m_position = 0;
    return Ok;
}

int MciGeraet::setzen(const QStringList &t)
{
    wav::Format f = m_format;
    int64_t align = -1, bps = -1;
    std::optional<bool> zeitBytes;
    // Key-number pairs and the three-word "time format X" come in any order; values go into locals
    // and are committed only after every check passes, so a bad pair changes nothing.
    for (int i = 2; i < t.size();) {
        const QString k = t[i].toLower();
        if (k == QLatin1String("time") && i + 2 < t.size() && t[i + 1].toLower() == QLatin1String("format")) {
            const QString v = t[i + 2].toLower();
            if (v == QLatin1String("ms") || v == QLatin1String("milliseconds"))
                zeitBytes = false;
            else if (v == QLatin1String("bytes"))
                zeitBytes = true;
            else
                return FalscherParameter;
            i += 3;
            continue;
        }
        int64_t v = 0;
        if (i + 1 >= t.size() || !zahl(t[i + 1], v))
            return FalscherParameter;
        if (k == QLatin1String("alignment"))
            align = v;
        else if (k == QLatin1String("bitspersample"))
            f.bits = int16_t(v > 64 ? 0 : v);
        else if (k == QLatin1String("samplespersec"))
            f.rate = int32_t(v > 1000000 ? 0 : v);
        else if (k == QLatin1String("channels"))
            f.channels = int16_t(v > 16 ? 0 : v);
        else if (k == QLatin1String("bytespersec"))
            bps = v;
        else
            return FalscherParameter;
        i += 2;
    }
    // A bare "set alias" without pairs is rejected.
    if (t.size() <= 2)
        return FalscherParameter;
    if (f.bits != 8 && f.bits != 16)
        return FalscherParameter;
    if (f.channels != 1 && f.channels != 2)
        return FalscherParameter;
    if (f.rate < 1000 || f.rate > 192000)
        return FalscherParameter;
    // alignment and bytespersec are only checked against the format: 16-bit stereo at 11025 Hz
    // needs 4 and 44100.
    if (align >= 0 && align != f.blockAlign())
        return FalscherParameter;
    if (bps >= 0 && bps != f.bytesPerSec())
        return FalscherParameter;
    // The format may change only while stopped with an empty recording, since existing samples
    // would be misread; repeating the same format is always accepted.
    if (!(f == m_format) && (m_modus != Modus::Gestoppt || laengeBytes() > 0))
        return NichtMoeglich;
    m_format = f;
    if (zeitBytes)
        m_zeitBytes = *zeitBytes;
    return Ok;
}

int MciGeraet::status(const QStringList &t, QString *antwort)
{
    // The rest of the words is joined, so the two-word query "time format" can match.
    const QString was = t.mid(2).join(QLatin1Char(' ')).toLower();
    QString r;
    if (was == QLatin1String("mode")) {
        switch (m_modus) {
        case Modus::Gestoppt: r = QStringLiteral("stopped"); break;
        case Modus::Aufnahme: r = QStringLiteral("recording"); break;
        case Modus::Wiedergabe: r = QStringLiteral("playing"); break;
        // Both pause modes answer "paused".
        default: r = QStringLiteral("paused"); break;
        }
    } else if (was == QLatin1String("position")) {
        r = QString::number(ausBytes(positionBytes()));
    } else if (was == QLatin1String("length")) {
        r = QString::number(ausBytes(laengeBytes()));
    } else if (was == QLatin1String("channels")) {
        r = QString::number(m_format.channels);
    } else if (was == QLatin1String("bitspersample")) {
        r = QString::number(m_format.bits);
    } else if (was == QLatin1String("samplespersec")) {
        r = QString::number(m_format.rate);
    } else if (was == QLatin1String("bytespersec")) {
        r = QString::number(m_format.bytesPerSec());
    } else if (was == QLatin1String("alignment")) {
        r = QString::number(m_format.blockAlign());
    } else if (was == QLatin1String("time format")) {
        r = m_zeitBytes ? QStringLiteral("bytes") : QStringLiteral("milliseconds");
    } else if (was == QLatin1String("ready")) {
        r = QStringLiteral("true");
    } else {
        return FalscherParameter;
    }
    antworten(antwort, r);
    return Ok;
}

int MciGeraet::aufnehmen()
{
    switch (m_modus) {
    case Modus::Aufnahme:
        return Ok;
    case Modus::AufnahmePause:
        m_backend->aufnahmeFortsetzen();
        m_modus = Modus::Aufnahme;
        return Ok;
    case Modus::Wiedergabe:
    case Modus::WiedergabePause:
        wiedergabeBeenden();
        break;
    case Modus::Gestoppt:
        break;
    }
    // A recording at the WAVE size limit cannot grow; aktualisieren also stops a capture that
    // reaches it.
    if (laengeBytes() >= wav::maxDaten)
        return NichtMoeglich;
    // Seeking to the end makes a new capture append after existing samples whatever the stored
    // position is.
    m_daten->seek(m_daten->size());
    if (!m_backend->aufnahmeStarten(m_format, m_daten.get()))
        return KeinEingang;
    m_modus = Modus::Aufnahme;
    return Ok;
}

// In any other mode pause and resume succeed without effect.
int MciGeraet::pausieren()
{
    if (m_modus == Modus::Aufnahme) {
        m_backend->aufnahmePausieren();
        m_modus = Modus::AufnahmePause;
    } else if (m_modus == Modus::Wiedergabe) {
        m_backend->wiedergabePausieren();
        m_modus = Modus::WiedergabePause;
    }
    return Ok;
}

int MciGeraet::fortsetzen()
{
    if (m_modus == Modus::AufnahmePause) {
        m_backend->aufnahmeFortsetzen();
        m_modus = Modus::Aufnahme;
    } else if (m_modus == Modus::WiedergabePause) {
        m_backend->wiedergabeFortsetzen();
        m_modus = Modus::Wiedergabe;
    }
    return Ok;
}

int MciGeraet::stoppen()
{
    if (m_modus == Modus::Aufnahme || m_modus == Modus::AufnahmePause) {
        aufnahmeBeenden();
        // After a capture the position is the end of what was recorded.
        m_position = laengeBytes();
    } else if (m_modus == Modus::Wiedergabe || m_modus == Modus::WiedergabePause) {
        // Read before the playback ends, because positionBytes asks the backend how much was
        // played.
        m_position = positionBytes();
        wiedergabeBeenden();
    }
    m_modus = Modus::Gestoppt;
    return Ok;
}

int MciGeraet::spielen(const QStringList &t)
{
    int64_t start = -1;
    if (t.size() == 4 && t[2].toLower() == QLatin1String("from")) {
        int64_t v = 0;
        const Zahl z = zahlLesen(t[3], v);
        if (z == Zahl::KeineZahl)
            return FalscherParameter;
        if (z == Zahl::ZuGross)
            return Bereich;
        start = zuBytes(v);
    } else if (t.size() != 2) {
        return FalscherParameter;
    }
    if (m_modus == Modus::Aufnahme || m_modus == Modus::AufnahmePause)
        stoppen();
    // Without "from", a paused playback continues where it paused, otherwise it starts at the
    // stored position.
    if (start < 0)
        start = m_modus == Modus::WiedergabePause ? positionBytes() : m_position;
    // The old playback ends and the mode resets first, so any failure below leaves the device
    // stopped.
    wiedergabeBeenden();
    m_modus = Modus::Gestoppt;
    const int64_t laenge = laengeBytes();
    if (start > laenge)
        return Bereich;
    // Flushed so the second handle sees every sample written so far.
    m_daten->flush();
    // A separate handle on the same file gives playback its own read position without moving the
    // recording file's write position.
    auto quelle = std::make_unique<QFile>(m_daten->fileName());
    if (!quelle->open(QIODevice::ReadOnly) || !quelle->seek(start))
        return Dateifehler;
    if (!m_backend->wiedergabeStarten(m_format, quelle.get()))
        return KeinAusgang;
    m_lesen = std::move(quelle);
    m_wiedergabeStart = start;
    m_position = start;
    m_modus = Modus::Wiedergabe;
    return Ok;
}

int MciGeraet::suchen(const QStringList &t)
{
    if (t.size() != 4 || t[2].toLower() != QLatin1String("to"))
        return FalscherParameter;
    // Seeking stops any capture or playback first, then moves only the stored position.
    if (m_modus == Modus::Aufnahme || m_modus == Modus::AufnahmePause || m_modus == Modus::Wiedergabe
        || m_modus == Modus::WiedergabePause)
        stoppen();
    const QString ziel = t[3].toLower();
    int64_t v = 0;
    if (ziel == QLatin1String("start"))
        m_position = 0;
    else if (ziel == QLatin1String("end"))
        m_position = laengeBytes();
    else if (const Zahl z = zahlLesen(ziel, v); z == Zahl::KeineZahl)
        return FalscherParameter;
    else if (z == Zahl::ZuGross || zuBytes(v) > laengeBytes())
        return Bereich;
    else
        m_position = zuBytes(v);
    return Ok;
}

int MciGeraet::speichern(const QString &ziel)
{
    if (ziel.isEmpty())
        return FalscherParameter;
    m_daten->flush();
    const int64_t laenge = laengeBytes();
    QFile quelle(m_daten->fileName());
    if (!quelle.open(QIODevice::ReadOnly))
        return Dateifehler;
    // an existing file is replaced only by a complete new one
    SafeFile datei(ziel);
    // The header carries the frame-aligned length capped at wav::maxDaten, and the loop copies
    // exactly that many bytes, so a trailing partial frame is left out.
    if (!datei.write(wav::kopf(m_format, uint32_t(laenge))))
        return Dateifehler;
    for (int64_t rest = laenge; rest > 0;) {
        // Pieces of at most 1 MiB keep large recordings from being read into memory whole.
        const QByteArray b = quelle.read(std::min<int64_t>(rest, 1 << 20));
        // An empty read before the length is reached counts as a file error.
        if (b.isEmpty() || !datei.write(b))
            return Dateifehler;
        rest -= b.size();
    }
    // The target is replaced only by a successful commit; any earlier return leaves it as it was.
    return datei.commit() ? Ok : Dateifehler;
}

MciGeraet::Modus MciGeraet::modus()
{
    aktualisieren();
    return m_modus;
}

int64_t MciGeraet::laengeBytes()
{
    if (!m_daten)
        return 0;
    m_daten->flush();
    // Capped at the WAVE limit and rounded down to a whole frame: 10 bytes at blockAlign 4 count
    // as 8.
    int64_t n = std::min<int64_t>(m_daten->size(), wav::maxDaten);
    const int a = m_format.blockAlign();
    return a > 0 ? n - n % a : n;
}

void MciGeraet::aktualisieren()
{
    if (!m_daten)
        return;
    // The end of a playback is noticed only by this polling; the position then jumps to the end of
    // the recording.
    if (m_modus == Modus::Wiedergabe && !m_backend->wiedergabeLaeuft()) {
        wiedergabeBeenden();
        m_position = laengeBytes();
        m_modus = Modus::Gestoppt;
    } else if ((m_modus == Modus::Aufnahme || m_modus == Modus::AufnahmePause)
               && (m_daten->size() >= wav::maxDaten || m_backend->aufnahmeAbgebrochen())) {
        // a WAVE header cannot describe more, or the input is gone: what was recorded stays
        aufnahmeBeenden();
        m_position = laengeBytes();
    }
}

void MciGeraet::aufnahmeBeenden()
{
    // The backend is only told when a capture runs; the file is trimmed in every case.
    if (m_modus == Modus::Aufnahme || m_modus == Modus::AufnahmePause) {
        m_backend->aufnahmeBeenden();
        m_modus = Modus::Gestoppt;
    }
    if (m_daten) {
        m_daten->flush();
        const int64_t n = laengeBytes();
        // A trailing partial frame is cut off, so a later capture appends on frame boundaries.
        if (m_daten->size() != n)
            m_daten->resize(n);
    }
}

void MciGeraet::wiedergabeBeenden()
{
    if (m_lesen) {
        m_backend->wiedergabeBeenden();
        m_lesen.reset();
    }
}

int64_t MciGeraet::positionBytes()
{
    switch (m_modus) {
    case Modus::Aufnahme:
    case Modus::AufnahmePause:
        return laengeBytes();
    case Modus::Wiedergabe:
    case Modus::WiedergabePause: {
        // Start offset plus bytes played, capped at the length and rounded down to a frame: start
        // 1000 with 2003 played at blockAlign 2 gives 3002.
        int64_t p = std::min(m_wiedergabeStart + m_backend->wiedergabeBytes(), laengeBytes());
        const int a = m_format.blockAlign();
        return p - p % a;
    }
    case Modus::Gestoppt:
        break;
    }
    return m_position;
}

int64_t MciGeraet::zuBytes(int64_t wert) const
{
    // In bytes the value is rounded down to a whole frame.
    if (m_zeitBytes)
        return wert - wert % m_format.blockAlign();
    // the nearest whole frame
    return (wert * m_format.rate + 500) / 1000 * m_format.blockAlign();
}

int64_t MciGeraet::ausBytes(int64_t bytes) const
{
    // Milliseconds round down: 22050 bytes at 22050 bytes per second give 1000.
    return m_zeitBytes ? bytes : bytes * 1000 / m_format.bytesPerSec();
}

} // namespace audio
