#pragma once
#include "platform/audio/Wav.h"

#include <QByteArray>
#include <QMutex>
#include <QTimer>
#include <atomic>

class QIODevice;
struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace audio {

// Capture from the sound server's default source, whatever its kind: a microphone or the monitor
// of an output (the source a user picks to record what plays). Qt's device list leaves monitors
// out, so this talks to PulseAudio (or a server speaking its protocol) itself. The server's thread
// collects the samples; a timer in the caller's thread writes them to the target device.
class PulseAufnahme
{
public:
    PulseAufnahme();
    ~PulseAufnahme();
    PulseAufnahme(const PulseAufnahme &) = delete;
    PulseAufnahme &operator=(const PulseAufnahme &) = delete;

    // False when no server answers or it refuses the stream; nothing runs then.
    bool starten(const wav::Format &f, QIODevice *ziel);
    void pausieren();
    void fortsetzen();
    void beenden();
    // The server ended or dropped the stream while it ran.
    bool abgebrochen() const { return m_ziel && m_fehler.load(); }

    // The server's callbacks (its thread).
    void zustandGeaendert();
    void lesbar();

private:
    void abholen();
    void aufraeumen();

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_kontext = nullptr;
    pa_stream *m_strom = nullptr;
    QIODevice *m_ziel = nullptr;
    char m_stille = 0;
    QMutex m_mutex;
    QByteArray m_puffer;
    std::atomic<bool> m_fehler{false};
    std::atomic<bool> m_pause{false};
    std::atomic<bool> m_laeuft{false};
    QTimer m_takt;
};

} // namespace audio
