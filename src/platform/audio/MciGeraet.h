#pragma once
// The multimedia command strings of the recorder, e.g.
//
//   MciGeraet g;                       // Qt Multimedia on the desktop's sound server
//   g.senden("open new type waveaudio alias capture");
//   g.senden("set capture alignment 2 bitspersample 16 samplespersec 11025 channels 1 bytespersec 22050");
//   g.senden("record capture");
//   QString mode; g.senden("status capture mode", &mode);   // "recording"
//   g.senden("stop capture");
//   g.senden("save capture /home/anna/Aufnahme 1.wav");     // the rest of the line is the name
//
// One wave element at a time, under one alias. Numbers are plain decimals. Every command returns
// 0 when it was carried out, otherwise an error number (fehlerText gives its text). Replies are
// texts of at most 255 characters.

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Wav.h"

#include <QFile>
#include <QString>
#include <QTemporaryFile>
#include <memory>

namespace audio {

// The sending side, so that callers can be tested against a scripted device.
class MciSender
{
public:
    virtual ~MciSender() = default;
    virtual int senden(const QString &befehl, QString *antwort = nullptr) = 0;
};

class MciGeraet : public MciSender
{
public:
    enum Fehler {
        Ok = 0,
        UnbekannterBefehl = 1,
        UnbekanntesGeraet = 2, // alias not open
        AliasBelegt = 3,
        FalscherParameter = 4,
        NichtMoeglich = 5,     // e.g. format change with data present
        KeinEingang = 6,
        KeinAusgang = 7,
        Bereich = 8,           // position outside the recording
        Dateifehler = 9,
    };
    enum class Modus { Gestoppt, Aufnahme, AufnahmePause, Wiedergabe, WiedergabePause };

    // Without a backend the desktop's sound server is used (QtAudioBackend).
    explicit MciGeraet(std::shared_ptr<AudioBackend> backend = {});
    ~MciGeraet() override;

    int senden(const QString &befehl, QString *antwort = nullptr) override;
    static QString fehlerText(int fehler);

    // For tests and the program's own checks.
    bool offen() const { return bool(m_daten); }
    Modus modus();
    wav::Format format() const { return m_format; }
    int64_t laengeBytes();
    AudioBackend &backend() { return *m_backend; }

private:
    int oeffnen(const QStringList &t);
    int schliessen();
    int setzen(const QStringList &t);
    int status(const QStringList &t, QString *antwort);
    int aufnehmen();
    int pausieren();
    int fortsetzen();
    int stoppen();
    int spielen(const QStringList &t);
    int suchen(const QStringList &t);
    int speichern(const QString &ziel);

    void aktualisieren();            // notices the end of a playback and the size limit
    void aufnahmeBeenden();
    void wiedergabeBeenden();
    int64_t positionBytes();
    int64_t zuBytes(int64_t wert) const;   // current time format -> bytes
    int64_t ausBytes(int64_t bytes) const; // bytes -> current time format

    std::shared_ptr<AudioBackend> m_backend;
    QString m_alias;
    std::unique_ptr<QTemporaryFile> m_daten; // raw samples of the recording
    std::unique_ptr<QFile> m_lesen;          // source of the running playback
    wav::Format m_format{11025, 1, 8};
    bool m_zeitBytes = false;                // time format: bytes, else milliseconds
    Modus m_modus = Modus::Gestoppt;
    int64_t m_position = 0;                  // bytes
    int64_t m_wiedergabeStart = 0;           // bytes
};

} // namespace audio
