/*
 * Records from the PulseAudio server's default source through a threaded main loop. starten
 * connects a context and a record stream and waits under the loop lock until both are ready. From
 * then on the loop thread's read callback copies fragments into a mutex-guarded buffer, and a 20
 * ms Qt timer on the owning thread moves that buffer into the target device. State callbacks set
 * the error flag that the backend reports as a broken-off capture. Pausing corks the stream and
 * drops buffered data; beenden delivers what is left and frees everything through aufraeumen.
 */
#include "platform/audio/PulseAufnahme.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QMutexLocker>

#include <pulse/pulseaudio.h>

namespace audio {

namespace {
// The C callbacks get the object back through their userdata pointer.
void kontextZustand(pa_context *, void *selbst) { static_cast<PulseAufnahme *>(selbst)->zustandGeaendert(); }
void stromZustand(pa_stream *, void *selbst) { static_cast<PulseAufnahme *>(selbst)->zustandGeaendert(); }
void stromLesbar(pa_stream *, size_t, void *selbst) { static_cast<PulseAufnahme *>(selbst)->lesbar(); }
} // namespace

PulseAufnahme::PulseAufnahme()
{
    m_takt.setInterval(20);
    QObject::connect(&m_takt, &QTimer::timeout, [this] { abholen(); });
}

PulseAufnahme::~PulseAufnahme() { beenden(); }

void PulseAufnahme::zustandGeaendert()
{
    if (m_kontext && !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_kontext)))
        m_fehler = true;
    if (m_strom && !PA_STREAM_IS_GOOD(pa_stream_get_state(m_strom)))
        m_fehler = true;
    // Wakes the wait loops in starten after every state change.
    pa_threaded_mainloop_signal(m_loop, 0);
}

// Runs on the loop thread and drains every readable fragment in one call.
void PulseAufnahme::lesbar()
{
    while (pa_stream_readable_size(m_strom) > 0) {
        const void *daten = nullptr;
        size_t n = 0;
        // A failed or empty peek stops draining; a null pointer with a length marks a hole in the
        // source.
        if (pa_stream_peek(m_strom, &daten, &n) < 0 || n == 0)
            return;
        // While paused, fragments are still dropped from the stream but not kept.
        if (!m_pause) {
            QMutexLocker sperre(&m_mutex);
            if (daten)
                m_puffer.append(static_cast<const char *>(daten), qsizetype(n));
            else
                m_puffer.append(qsizetype(n), m_stille);   // a gap in the source: silence of its length
        }
        pa_stream_drop(m_strom);
    }
}

bool PulseAufnahme::starten(const wav::Format &f, QIODevice *ziel)
{
    beenden();
    // Only formats the stream spec below can express are accepted.
    if (!ziel || (f.bits != 8 && f.bits != 16) || f.channels < 1 || f.rate < 1)
        return false;
    m_fehler = false;
    m_pause = false;
    // Silence is 0x80 for unsigned 8-bit and 0 for signed 16-bit samples.
    m_stille = f.bits == 8 ? char(0x80) : 0;
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return false;
    const QByteArray name = QCoreApplication::applicationName().toUtf8();
    m_kontext = pa_context_new(pa_threaded_mainloop_get_api(m_loop), name.isEmpty() ? "TormandPRO" : name.constData());
    if (!m_kontext) {
        aufraeumen();
        return false;
    }
    pa_context_set_state_callback(m_kontext, kontextZustand, this);
    // Without autospawn no server is started when none runs, so the start fails and the backend
    // falls back to Qt.
    if (pa_context_connect(m_kontext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        aufraeumen();
        return false;
    }
    // Locked before the loop starts, so no signal from a callback is lost between a state check
    // and the wait.
    pa_threaded_mainloop_lock(m_loop);
    if (pa_threaded_mainloop_start(m_loop) < 0) {
        pa_threaded_mainloop_unlock(m_loop);
        aufraeumen();
        return false;
    }
    bool ok = false;
    for (;;) {
        const pa_context_state_t z = pa_context_get_state(m_kontext);
        if (z == PA_CONTEXT_READY) {
            ok = true;
            break;
        }
        if (!PA_CONTEXT_IS_GOOD(z))
            break;
        // Waiting releases the lock until zustandGeaendert signals.
        pa_threaded_mainloop_wait(m_loop);
    }
    if (ok) {
        pa_sample_spec abtastung;
        abtastung.format = f.bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
        abtastung.rate = uint32_t(f.rate);
        abtastung.channels = uint8_t(f.channels);
        m_strom = pa_stream_new(m_kontext, "Aufnahme", &abtastung, nullptr);
        ok = m_strom != nullptr;
        if (ok) {
            pa_stream_set_state_callback(m_strom, stromZustand, this);
            pa_stream_set_read_callback(m_strom, stromLesbar, this);
            // fragments of 50 ms: the recording follows what plays without a long delay
            pa_buffer_attr puffer;
            puffer.maxlength = uint32_t(-1);
            puffer.tlength = uint32_t(-1);
            puffer.prebuf = uint32_t(-1);
            puffer.minreq = uint32_t(-1);
            // 50 ms at 11025 Hz 16-bit mono is about 1102 bytes per fragment.
            puffer.fragsize = uint32_t(pa_usec_to_bytes(50000, &abtastung));
            // no device named: the server's default source, a monitor as well as a microphone
            ok = pa_stream_connect_record(m_strom, nullptr, &puffer, PA_STREAM_ADJUST_LATENCY) == 0;
        }
        while (ok) {
            const pa_stream_state_t z = pa_stream_get_state(m_strom);
            if (z == PA_STREAM_READY)
                break;
            if (!PA_STREAM_IS_GOOD(z))
                ok = false;
            else
                pa_threaded_mainloop_wait(m_loop);
        }
    }
    pa_threaded_mainloop_unlock(m_loop);
    if (!ok) {
        aufraeumen();
        return false;
    }
    // Errors flagged while connecting do not count against the running capture.
    m_fehler = false;
    m_ziel = ziel;
    m_laeuft = true;
    // The timer starts only after the target is set, so abholen always has somewhere to write.
    m_takt.start();
    return true;
}

void PulseAufnahme::abholen()
{
    QByteArray stueck;
    {
        QMutexLocker sperre(&m_mutex);
        // The swap takes the buffer under a short lock; writing to the device happens outside it,
        // so the loop thread is not held up.
        stueck.swap(m_puffer);
    }
    if (m_ziel && !stueck.isEmpty())
        m_ziel->write(stueck);
}

void PulseAufnahme::pausieren()
{
    if (!m_laeuft || m_pause)
        return;
    // Samples received before the pause are delivered first; anything arriving while the cork
    // takes effect is discarded below.
    abholen();
    m_pause = true;
    pa_threaded_mainloop_lock(m_loop);
    if (pa_operation *o = pa_stream_cork(m_strom, 1, nullptr, nullptr))
        pa_operation_unref(o);
    pa_threaded_mainloop_unlock(m_loop);
    QMutexLocker sperre(&m_mutex);
    m_puffer.clear();
}

void PulseAufnahme::fortsetzen()
{
    if (!m_laeuft || !m_pause)
        return;
    pa_threaded_mainloop_lock(m_loop);
    if (pa_operation *o = pa_stream_cork(m_strom, 0, nullptr, nullptr))
        pa_operation_unref(o);
    pa_threaded_mainloop_unlock(m_loop);
    m_pause = false;
}

void PulseAufnahme::beenden()
{
    m_takt.stop();
    // A paused capture has nothing pending, since pausieren cleared the buffer.
    if (m_laeuft && !m_pause)
        abholen();
    m_laeuft = false;
    aufraeumen();
    m_ziel = nullptr;
    QMutexLocker sperre(&m_mutex);
    m_puffer.clear();
}

void PulseAufnahme::aufraeumen()
{
    // Nothing to free when starten never created a loop.
    if (!m_loop)
        return;
    pa_threaded_mainloop_lock(m_loop);
    if (m_strom) {
        // Callbacks are removed under the lock before disconnecting, so none reaches this object
        // during or after teardown.
        pa_stream_set_state_callback(m_strom, nullptr, nullptr);
        pa_stream_set_read_callback(m_strom, nullptr, nullptr);
        pa_stream_disconnect(m_strom);
        pa_stream_unref(m_strom);
        m_strom = nullptr;
    }
    if (m_kontext) {
        pa_context_set_state_callback(m_kontext, nullptr, nullptr);
        pa_context_disconnect(m_kontext);
        pa_context_unref(m_kontext);
        m_kontext = nullptr;
    }
    pa_threaded_mainloop_unlock(m_loop);
    // The loop is stopped only after the lock is released, since the stop call joins its thread.
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
}

} // namespace audio
