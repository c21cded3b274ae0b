/*
 * Implements the two sound systems behind the recorder's command strings. QtAudioBackend tries
 * PulseAufnahme first for capture and falls back to a QAudioSource on the default input when that
 * start fails. Playback goes through a QAudioSink on the default output, and its progress is
 * turned from processed microseconds into bytes with the format kept at start. FakeAudioBackend
 * logs calls to its protocol list and moves data only when the test calls liefern or abspielen: a
 * square wave goes into the capture target, and the playback source is read until it runs dry.
 */
#include "platform/audio/AudioBackend.h"
#include "platform/audio/PulseAufnahme.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

namespace audio {

namespace {
// 8-bit samples map to unsigned and every other width to signed 16-bit, the two widths the command
// layer accepts.
QAudioFormat qtFormat(const wav::Format &f)
{
    QAudioFormat q;
    q.setSampleRate(f.rate);
    q.setChannelCount(f.channels);
    q.setSampleFormat(f.bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return q;
}
} // namespace

QtAudioBackend::QtAudioBackend() = default;
// Both stops run so a still-open capture or playback is released before the owned Qt objects and
// the PulseAudio reader are destroyed.
QtAudioBackend::~QtAudioBackend()
{
    aufnahmeBeenden();
    wiedergabeBeenden();
}

bool QtAudioBackend::aufnahmeStarten(const wav::Format &f, QIODevice *ziel)
{
    // A running capture is stopped first, so a second start replaces it instead of running two
    // streams into targets.
    aufnahmeBeenden();
    // The PulseAudio reader is created once and reused by later captures.
    if (!m_pulse)
        m_pulse = std::make_unique<PulseAufnahme>();
    // Qt Multimedia is tried only when the PulseAudio start fails.
    if (m_pulse->starten(f, ziel))
        return true;
    const QAudioDevice dev = QMediaDevices::defaultAudioInput();
    if (dev.isNull())
        return false;
    m_source = std::make_unique<QAudioSource>(dev, qtFormat(f));
    m_source->start(ziel);
    // A failed start shows in error() right away; the source is then dropped so pause, resume and
    // abort checks see no capture.
    if (m_source->error() != QAudio::NoError) {
        m_source.reset();
        return false;
    }
    return true;
}

void QtAudioBackend::aufnahmePausieren()
{
    // Only one of the two captures is live, since a successful PulseAudio start leaves m_source
    // reset; PulseAufnahme ignores the call when it is not running.
    if (m_pulse)
        m_pulse->pausieren();
    if (m_source)
        m_source->suspend();
}

void QtAudioBackend::aufnahmeFortsetzen()
{
    if (m_pulse)
        m_pulse->fortsetzen();
    if (m_source)
        m_source->resume();
}

void QtAudioBackend::aufnahmeBeenden()
{
    if (m_pulse)
        m_pulse->beenden();
    if (m_source) {
        m_source->stop();
        m_source.reset();
    }
}

bool QtAudioBackend::aufnahmeAbgebrochen()
{
    if (m_pulse && m_pulse->abgebrochen())
        return true;
    // A source stopped by aufnahmeBeenden is already reset, so only one that stopped by itself
    // with an error counts as broken off.
    return m_source && m_source->state() == QAudio::StoppedState && m_source->error() != QAudio::NoError;
}

bool QtAudioBackend::wiedergabeStarten(const wav::Format &f, QIODevice *quelle)
{
    wiedergabeBeenden();
    const QAudioDevice dev = QMediaDevices::defaultAudioOutput();
    if (dev.isNull())
        return false;
    // Kept because wiedergabeBytes needs its byte rate.
    m_sinkFormat = f;
    m_sink = std::make_unique<QAudioSink>(dev, qtFormat(f));
    m_sink->start(quelle);
    // An underrun is not taken as a failed start; any other error discards the sink.
    if (m_sink->error() != QAudio::NoError && m_sink->error() != QAudio::UnderrunError) {
        m_sink.reset();
        return false;
    }
    return true;
}

void QtAudioBackend::wiedergabePausieren()
{
    if (m_sink)
        m_sink->suspend();
}

void QtAudioBackend::wiedergabeFortsetzen()
{
    if (m_sink)
        m_sink->resume();
}

void QtAudioBackend::wiedergabeBeenden()
{
    if (m_sink) {
        m_sink->stop();
        m_sink.reset();
    }
}

int64_t QtAudioBackend::wiedergabeBytes()
{
    if (!m_sink)
        return 0;
    // Multiplied in 64 bits before dividing: 2,000,000 µs at 11025 bytes per second gives
    // 2,000,000 * 11025 / 1,000,000 = 22050 bytes.
    return int64_t(m_sink->processedUSecs()) * m_sinkFormat.bytesPerSec() / 1000000;
}

bool QtAudioBackend::wiedergabeLaeuft()
{
    if (!m_sink)
        return false;
    const auto s = m_sink->state();
    // Paused counts as running, so the command layer does not take a pause for the end of
    // playback.
    return s == QAudio::ActiveState || s == QAudio::SuspendedState;
}

// ---- test backend ----

bool FakeAudioBackend::aufnahmeStarten(const wav::Format &f, QIODevice *ziel)
{
    // Logged before the check, so tests also see a refused start.
    protokoll << "aufnahmeStarten";
    if (!eingangVorhanden)
        return false;
    m_ziel = ziel;
    m_format = f;
    m_aufnahmePause = false;
    return true;
}
void FakeAudioBackend::aufnahmePausieren()
{
    protokoll << "aufnahmePausieren";
    m_aufnahmePause = true;
}
void FakeAudioBackend::aufnahmeFortsetzen()
{
    protokoll << "aufnahmeFortsetzen";
    m_aufnahmePause = false;
}
void FakeAudioBackend::aufnahmeBeenden()
{
    // Only a capture that was running logs its end, so the extra stops the command layer makes
    // while idle leave the protocol unchanged.
    if (m_ziel)
        protokoll << "aufnahmeBeenden";
    m_ziel = nullptr;
}

void FakeAudioBackend::liefern(int ms)
{
    if (!nimmtAuf())
        return;
    // Truncating: 100 ms at 11025 Hz gives 1102 frames, which is 4408 bytes at 16-bit stereo.
    const int64_t frames = int64_t(ms) * m_format.rate / 1000;
    QByteArray b;
    b.reserve(int(frames * m_format.blockAlign()));
    // m_phase carries over between calls, so consecutive deliveries join into one unbroken wave.
    for (int64_t i = 0; i < frames; ++i, ++m_phase) {
        const bool hoch = (m_phase / 10) % 2 == 0; // square wave, 20 samples a period
        for (int c = 0; c < m_format.channels; ++c) {
            if (m_format.bits == 8) {
                // 8-bit samples are unsigned around 128, so 192 and 64 are equal steps above and
                // below silence.
                b.append(char(hoch ? 192 : 64));
            } else {
                const int16_t v = hoch ? 8000 : -8000;
                // Low byte first, as 16-bit WAVE samples are little-endian.
                b.append(char(v & 0xFF));
                b.append(char((v >> 8) & 0xFF));
            }
        }
    }
    m_ziel->write(b);
}

bool FakeAudioBackend::wiedergabeStarten(const wav::Format &f, QIODevice *quelle)
{
    protokoll << "wiedergabeStarten";
    if (!ausgangVorhanden)
        return false;
    m_quelle = quelle;
    m_wFormat = f;
    m_gespielt = 0;
    m_wiedergabePause = false;
    return true;
}
void FakeAudioBackend::wiedergabePausieren()
{
    protokoll << "wiedergabePausieren";
    m_wiedergabePause = true;
}
void FakeAudioBackend::wiedergabeFortsetzen()
{
    protokoll << "wiedergabeFortsetzen";
    m_wiedergabePause = false;
}
void FakeAudioBackend::wiedergabeBeenden()
{
    if (m_quelle)
        protokoll << "wiedergabeBeenden";
    m_quelle = nullptr;
}

void FakeAudioBackend::abspielen(int ms)
{
    if (!m_quelle || m_wiedergabePause)
        return;
    // Whole frames: 1000 ms at 11025 Hz with blockAlign 2 requests 22050 bytes.
    const int64_t want = int64_t(ms) * m_wFormat.rate / 1000 * m_wFormat.blockAlign();
    const QByteArray got = m_quelle->read(want);
    m_gespielt += got.size();
    // A short read or an exhausted source ends the playback, so wiedergabeLaeuft turns false as
    // when a real sink drains.
    if (got.size() < want || m_quelle->atEnd())
        m_quelle = nullptr; // played to the end
}

} // namespace audio
