#pragma once
#include "platform/agent/SpeechTags.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

class QAudioSink;
class QIODevice;

namespace agent {

// The program's one speech output. Texts are synthesised by espeak-ng in a worker thread sentence
// by sentence and handed in chunks to the sound output (QAudioSink on the default device), so a
// long text starts at once. Speeches play one after the other. Without a sound device the
// output is a clock that consumes the samples in real time, or faster under the test setting.
//
// The sound output is opened once and stays open between speeches, so the next speech follows
// without the start-up of a new stream. A speech counts as finished when its last sample has
// left the output's buffer; a stopped speech is not written on (the buffer's fifth of a second
// is still heard). An output object is deleted only after the sound server can no longer call it.
//
// Test setting: the environment variable TP_AGENT_SPEED ("fast" = 25 times, or a number) or
// setTimeScale(). Any scale above 1 also uses the silent clock output.
class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    static SpeechEngine &instance();
    // False once the application has shut the engine down.
    static bool alive();

    static void setTimeScale(double scale); // 1 = real time
    // Whether the sound device may be used (default yes unless TP_AGENT_AUDIO=none); without it
    // the speech is timed by the clock.
    static void setDeviceAllowed(bool allowed);
    // The sound device by its id (empty: the default device).
    static void setOutputDevice(const QByteArray &id);
    static double timeScale();
    // Milliseconds of real time for `ms` of program time (animations, thought balloons).
    static int scaled(int ms);

    int sampleRate() const { return m_rate; }

    struct Job
    {
        QString text;         // may carry speech tags
        SpeechParams start;   // in force before the first tag
        VoiceChoice voice;
    };
    // Queues a speech; returns its id (never 0).
    quint64 speak(const Job &job);
    // Stops the speech at once (playing or waiting). No finished() follows.
    void cancel(quint64 id);
    bool isPending(quint64 id) const;

    // What has been spoken of speech `id` so far, paced by its words, and the whole text.
    QString spokenText(quint64 id) const;
    // Loudness of what plays now, 0..1 (for the mouth).
    double level() const { return m_level; }
    quint64 playing() const { return m_playingId; }
    bool deviceOutput() const { return m_io != nullptr; }

    // The status of the audio output: the characters count their queued speech requests here.
    void requestQueued();
    void requestDone();
    // A stop dropped `count` requests; with none left, nothing is reported as speaking any more.
    void requestsDropped(int count);
    int status(); // 0 idle, 4 speaking (also once for a speech that came and went unseen)

    // The whole sound of a text at once (16-bit mono at sampleRate()), for tests and tools.
    QVector<qint16> synthesize(const QString &text, const VoiceChoice &voice);

signals:
    void finished(quint64 id);
    void audioStarted(quint64 id); // the first sample of a speech went to the output

private:
    SpeechEngine();
    ~SpeechEngine() override;

    struct Chunk
    {
        quint64 id = 0;
        QVector<qint16> samples;
        QString sentence;   // display text of the sentence this chunk belongs to
        int sentenceNo = 0;
        qint64 estimate = 0; // estimated samples of the whole sentence
        bool last = false;   // end of the speech
    };
    struct WorkerJob
    {
        quint64 id;
        Job job;
    };

    // A speech whose last sample is in the output's buffer: `at` counts samples written since
    // the stream was opened; without an answer of the device it counts as heard at `deadline`.
    struct PendingEnd
    {
        quint64 id;
        qint64 at;
        qint64 deadline;
    };

    void workerLoop();
    void synthJob(const WorkerJob &wj);
    bool cancelled(quint64 id) const;
    void pump();
    void ensureOutput(qint64 now);
    void closeStream();       // drops the buffered sound; the output object stays
    void deviceFailed(qint64 now);
    void retireSink();
    void finishHeard(qint64 now, bool all);
    void finishPlaying(quint64 id);
    void forgetPlaying();     // nothing is playing any more
    bool moreToPlay() const;

    int m_rate = 22050;

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;       // worker waits for jobs / space
    std::deque<WorkerJob> m_jobs;
    std::deque<Chunk> m_chunks;
    qint64 m_chunkSamples = 0;
    std::set<quint64> m_cancelled;
    quint64 m_workingId = 0;
    bool m_quit = false;
    std::thread m_worker;
    quint64 m_nextId = 1;

    // Output state (main thread).
    QTimer m_timer;
    QTimer m_idleClose;       // a long silent stream is closed, so the device may rest
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    double m_clockDebt = 0;
    QAudioSink *m_sink = nullptr;
    QByteArray m_sinkDevice;  // the device it was made for
    QIODevice *m_io = nullptr; // the open stream
    qint64 m_deviceFailedAt = -1;
    qint64 m_lastAccepted = 0;
    qint64 m_written = 0;     // samples written since the stream was opened
    qint64 m_lastWrite = -1;  // clock time of the last write
    std::deque<PendingEnd> m_ends;
    struct Retired
    {
        QAudioSink *sink;
        qint64 since;
    };
    std::vector<Retired> m_retired; // stopped outputs the sound server may still answer for
    Chunk m_cur;
    qsizetype m_curPos = 0;
    bool m_haveCur = false;
    quint64 m_playingId = 0;
    QString m_spokenDone;     // finished sentences of the playing speech
    QString m_curSentence;
    int m_curSentenceNo = -1;
    qint64 m_curSentencePlayed = 0;
    qint64 m_curSentenceEstimate = 1;
    double m_level = 0;
    std::set<quint64> m_started;

    int m_pendingRequests = 0;
    bool m_unseen = false;
};

} // namespace agent
