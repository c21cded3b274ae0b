#pragma once
#include "platform/audio/Wav.h"

#include <QByteArray>
#include <QStringList>
#include <memory>

class QIODevice;
class QAudioSource;
class QAudioSink;

namespace audio {

// What the command-string device needs of the sound system: capture from the default input,
// appending PCM to a device, and playback of PCM read from a device.
class AudioBackend
{
public:
    virtual ~AudioBackend() = default;

    // Starts delivering samples of format f to `ziel` (written at its current position).
    virtual bool aufnahmeStarten(const wav::Format &f, QIODevice *ziel) = 0;
    virtual void aufnahmePausieren() = 0;
    virtual void aufnahmeFortsetzen() = 0;
    virtual void aufnahmeBeenden() = 0;
    // The capture broke off by itself (device gone, server ended).
    virtual bool aufnahmeAbgebrochen() { return false; }

    // Plays from `quelle` (already at its start position) to its end.
    virtual bool wiedergabeStarten(const wav::Format &f, QIODevice *quelle) = 0;
    virtual void wiedergabePausieren() = 0;
    virtual void wiedergabeFortsetzen() = 0;
    virtual void wiedergabeBeenden() = 0;
    // Bytes played since the playback started.
    virtual int64_t wiedergabeBytes() = 0;
    // True until the source is played to its end (also while paused).
    virtual bool wiedergabeLaeuft() = 0;
};

class PulseAufnahme;

// The default input and output of the desktop's sound server: recording from its default source
// through PulseAudio's own interface (a monitor as well as a microphone; Qt Multimedia when no
// such server answers), playback through Qt Multimedia.
class QtAudioBackend : public AudioBackend
{
public:
    QtAudioBackend();
    ~QtAudioBackend() override;
    bool aufnahmeStarten(const wav::Format &f, QIODevice *ziel) override;
    void aufnahmePausieren() override;
    void aufnahmeFortsetzen() override;
    void aufnahmeBeenden() override;
    bool aufnahmeAbgebrochen() override;
    bool wiedergabeStarten(const wav::Format &f, QIODevice *quelle) override;
    void wiedergabePausieren() override;
    void wiedergabeFortsetzen() override;
    void wiedergabeBeenden() override;
    int64_t wiedergabeBytes() override;
    bool wiedergabeLaeuft() override;

private:
    std::unique_ptr<PulseAufnahme> m_pulse;
    std::unique_ptr<QAudioSource> m_source;
    std::unique_ptr<QAudioSink> m_sink;
    wav::Format m_sinkFormat;
};

// A sound system without sound, driven by the test: `liefern` hands the running capture the
// samples of some milliseconds (a square wave), `abspielen` moves the running playback on.
class FakeAudioBackend : public AudioBackend
{
public:
    bool eingangVorhanden = true;
    bool ausgangVorhanden = true;
    bool abgebrochen = false; // the capture broke off
    QStringList protokoll; // calls in order

    void liefern(int ms);
    void abspielen(int ms);
    bool nimmtAuf() const { return m_ziel && !m_aufnahmePause; }
    bool aufnahmeAbgebrochen() override { return m_ziel && abgebrochen; }

    bool aufnahmeStarten(const wav::Format &f, QIODevice *ziel) override;
    void aufnahmePausieren() override;
    void aufnahmeFortsetzen() override;
    void aufnahmeBeenden() override;
    bool wiedergabeStarten(const wav::Format &f, QIODevice *quelle) override;
    void wiedergabePausieren() override;
    void wiedergabeFortsetzen() override;
    void wiedergabeBeenden() override;
    int64_t wiedergabeBytes() override { return m_gespielt; }
    bool wiedergabeLaeuft() override { return m_quelle != nullptr; }

private:
    QIODevice *m_ziel = nullptr;
    bool m_aufnahmePause = false;
    wav::Format m_format;
    int64_t m_phase = 0;
    QIODevice *m_quelle = nullptr;
    bool m_wiedergabePause = false;
    wav::Format m_wFormat;
    int64_t m_gespielt = 0;
};

} // namespace audio
