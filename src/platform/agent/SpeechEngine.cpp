/*
 * Turns text into audio with espeak-ng and plays it with timing, for a single engine per
 * application. speak() queues a job; a worker thread splits the text into sentences, synthesises
 * them under a global lock, and hands the samples over in quarter-second chunks through m_chunks,
 * guarded by m_mutex. On the GUI thread, pump() runs every 10 ms while there is work. It writes
 * chunks to a QAudioSink, or, when no device is used, lets a clock use up the samples in real time
 * multiplied by the time scale. It emits audioStarted at a speech's first sample and finished once
 * its last sample has been heard. spokenText estimates how much of the speech has been said so
 * far.
 */
#include "platform/agent/SpeechEngine.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QAudioDevice>
#include <chrono>
#include <cmath>
#include <espeak-ng/speak_lib.h>

namespace agent {

namespace {

constexpr int kIdleCloseMs = 30000; // a stream silent this long is closed
constexpr int kRetryMs = 10000;     // a failed device is tried again after this
constexpr int kRetireMs = 2000;     // a stopped output is deleted after this
constexpr int kHeardGraceMs = 1500; // the last sample counts as heard at the latest this long after its time

std::mutex g_espeakMutex; // espeak-ng keeps global state: one caller at a time
int g_espeakRate = 0;
QString g_espeakVoice;
double g_timeScale = 0; // 0: not read yet
int g_deviceAllowed = -1; // -1: not read yet
QByteArray g_deviceId;

struct SynthContext
{
    SpeechEngine *engine = nullptr;
    std::function<bool(const short *, int)> sink; // false: abort
};

// The user_data of the event is the SynthContext that synthSentence gave to espeak_Synth.
// Returning 1 makes espeak stop synthesising; a call without samples returns 0.
int synthCallback(short *wav, int numsamples, espeak_EVENT *events)
{
    auto *ctx = events ? static_cast<SynthContext *>(events->user_data) : nullptr;
    if (!ctx)
        return 0;
    if (!wav)
        return 0;
    return ctx->sink(wav, numsamples) ? 0 : 1;
}

// Called with g_espeakMutex held.
int espeakInit()
{
    // Initialises only once. A failure is stored as -1, so it is not tried again until the
    // destructor resets the rate to 0.
    if (g_espeakRate == 0) {
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, espeakINITIALIZE_DONT_EXIT);
        g_espeakRate = rate > 0 ? rate : -1;
        if (rate > 0)
            espeak_SetSynthCallback(synthCallback);
    }
    return g_espeakRate;
}

// Called with g_espeakMutex held.
void applySettings(const EspeakSettings &es)
{
    // The voice is switched only when it changes. A name that espeak rejects falls back to the
    // part before the first '+', and then to "de". The requested name is stored even when a
    // fallback was used, so a bad name is not tried again for every sentence.
    if (es.voice != g_espeakVoice) {
        if (espeak_SetVoiceByName(es.voice.toUtf8().constData()) != EE_OK) {
            const QString lang = es.voice.section(QLatin1Char('+'), 0, 0);
            if (espeak_SetVoiceByName(lang.toUtf8().constData()) != EE_OK)
                espeak_SetVoiceByName("de");
        }
        g_espeakVoice = es.voice;
    }
    // Rate, pitch, range and volume are set for every sentence, because another job with other
    // settings may have run since.
    espeak_SetParameter(espeakRATE, es.rate, 0);
    espeak_SetParameter(espeakPITCH, es.pitch, 0);
    espeak_SetParameter(espeakRANGE, es.range, 0);
    espeak_SetParameter(espeakVOLUME, es.volume, 0);
}

// Called with g_espeakMutex held.
void synthSentence(const QString &sentence, SynthContext &ctx)
{
    // The text is wrapped in <speak> because espeakSSML is set. The length passed includes the
    // terminating null.
    const QByteArray utf8 = (QLatin1String("<speak>") + speechtags::toSsml(sentence) + QLatin1String("</speak>")).toUtf8();
    espeak_Synth(utf8.constData(), size_t(utf8.size() + 1), 0, POS_CHARACTER, 0,
                 espeakCHARS_UTF8 | espeakSSML | espeakENDPAUSE, nullptr, &ctx);
}

// Counts the places where a run of non-space characters begins; for example, "  a  bc " gives 2.
int wordCount(const QString &s)
{
    int n = 0;
    bool in = false;
    for (QChar c : s) {
        const bool sp = c.isSpace();
        if (!sp && !in)
            ++n;
        in = !sp;
    }
    return n;
}

} // namespace

namespace {
SpeechEngine *g_engine = nullptr;
bool g_engineGone = false;
} // namespace

SpeechEngine &SpeechEngine::instance()
{
    if (!g_engine) {
        g_engine = new SpeechEngine;
        g_engineGone = false;
        // Deletes the engine when the core application is torn down. After that, alive() is false
        // until instance() makes a new engine.
        qAddPostRoutine([] {
            delete g_engine;
            g_engine = nullptr;
            g_engineGone = true;
        });
    }
    return *g_engine;
}

bool SpeechEngine::alive() { return g_engine != nullptr && !g_engineGone; }

// A scale of zero or less becomes 1.
void SpeechEngine::setTimeScale(double scale) { g_timeScale = scale > 0 ? scale : 1; }

double SpeechEngine::timeScale()
{
    if (g_timeScale == 0) {
        const QByteArray v = qgetenv("TP_AGENT_SPEED").trimmed().toLower();
        bool ok = false;
        const double n = v.toDouble(&ok);
        // TP_AGENT_SPEED is read only once: "fast" gives 25, a positive number is used as it is,
        // and anything else gives 1.
        g_timeScale = v == "fast" ? 25.0 : (ok && n > 0 ? n : 1.0);
    }
    return g_timeScale;
}

void SpeechEngine::setDeviceAllowed(bool allowed) { g_deviceAllowed = allowed ? 1 : 0; }

void SpeechEngine::setOutputDevice(const QByteArray &id) { g_deviceId = id; }

// Turns a normal duration into a scaled one; for example, 1000 ms at scale 25 gives 40 ms.
int SpeechEngine::scaled(int ms) { return int(std::lround(ms / timeScale())); }

SpeechEngine::SpeechEngine()
{
    {
        std::lock_guard<std::mutex> lock(g_espeakMutex);
        const int r = espeakInit();
        // If espeak failed to start, m_rate keeps its initial value.
        if (r > 0)
            m_rate = r;
    }
    m_timer.setInterval(10);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SpeechEngine::pump);
    m_idleClose.setSingleShot(true);
    m_idleClose.setInterval(kIdleCloseMs);
    connect(&m_idleClose, &QTimer::timeout, this, [this] {
        if (!moreToPlay())
            closeStream();
    });
    m_clock.start();
    // The worker starts last, once the timers and the clock are ready.
    m_worker = std::thread([this] { workerLoop(); });
}

SpeechEngine::~SpeechEngine()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_cv.notify_all();
    // The worker is joined before any output is deleted or espeak is terminated; the worker's
    // waits end because cancelled() is true once m_quit is set.
    if (m_worker.joinable())
        m_worker.join();
    m_timer.stop();
    m_idleClose.stop();
    const bool justPlayed = m_lastWrite >= 0 && m_clock.elapsed() - m_lastWrite < kRetireMs;
    retireSink();
    // Stopped outputs are deleted once the server can no longer answer for them: a drain asked for
    // when the buffer ran empty is answered within a moment of the stop.
    bool recent = justPlayed;
    for (const Retired &r : m_retired)
        recent = recent || m_clock.elapsed() - r.since < kRetireMs;
    if (recent)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const Retired &r : m_retired)
        delete r.sink;
    m_retired.clear();
    std::lock_guard<std::mutex> lock(g_espeakMutex);
    if (g_espeakRate > 0)
        espeak_Terminate();
    g_espeakRate = 0;
    g_espeakVoice.clear();
}

// The id is taken and the job queued under m_mutex. When the timer was stopped, m_lastTick and
// m_clockDebt are reset, so the time spent idle does not turn into a burst of clock budget.
quint64 SpeechEngine::speak(const Job &job)
{
    quint64 id;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        id = m_nextId++;
        m_jobs.push_back({id, job});
    }
    m_cv.notify_all();
    m_idleClose.stop();
    if (!m_timer.isActive()) {
        m_lastTick = m_clock.elapsed();
        m_clockDebt = 0;
        m_timer.start();
    }
    return id;
}

// The caller must hold m_mutex. This is also true once the engine is quitting, which releases the
// worker's waits.
bool SpeechEngine::cancelled(quint64 id) const
{
    return m_quit || m_cancelled.count(id) > 0;
}

void SpeechEngine::cancel(quint64 id)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The id stays in m_cancelled until the worker finishes the job or finishPlaying removes
        // it, so chunks still being made for it are thrown away.
        m_cancelled.insert(id);
        for (auto it = m_jobs.begin(); it != m_jobs.end();)
            it = it->id == id ? m_jobs.erase(it) : it + 1;
        for (auto it = m_chunks.begin(); it != m_chunks.end();) {
            if (it->id == id) {
                // m_chunkSamples is reduced together with the removed chunks, and the notify below
                // can then free a worker waiting on the 20-second limit.
                m_chunkSamples -= it->samples.size();
                it = m_chunks.erase(it);
            } else {
                ++it;
            }
        }
    }
    m_cv.notify_all();
    m_started.erase(id);
    // No more of it is written. What is in the output's buffer (a fifth of a second at most) is
    // still heard: closing the stream would drop it, but a new stream can take seconds to be heard
    // on a desktop's sound server, and the next speech (a resumed paragraph) would wait for it.
    for (auto it = m_ends.begin(); it != m_ends.end();)
        it = it->id == id ? m_ends.erase(it) : it + 1;
    if (m_haveCur && m_cur.id == id)
        m_haveCur = false;
    // This erases the end entry and forgets the speech without calling finishPlaying, so a
    // cancelled speech never emits finished.
    if (m_playingId == id)
        forgetPlaying();
}

bool SpeechEngine::isPending(quint64 id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_playingId == id || m_workingId == id)
        return true;
    for (const auto &j : m_jobs)
        if (j.id == id)
            return true;
    for (const auto &c : m_chunks)
        if (c.id == id)
            return true;
    return false;
}

// Only the speech now playing gives text. The words of the current sentence are shown in
// proportion to the samples played against the estimate; for example, half of a 4-word sentence
// adds ceil(0.5*4) = 2 words to the sentences already finished.
QString SpeechEngine::spokenText(quint64 id) const
{
    if (id != m_playingId)
        return QString();
    const QStringList words = m_curSentence.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const double f = std::min(1.0, double(m_curSentencePlayed) / double(std::max<qint64>(1, m_curSentenceEstimate)));
    const int n = std::min<int>(int(words.size()), int(std::ceil(f * words.size())));
    QString s = m_spokenDone;
    for (int i = 0; i < n; ++i) {
        if (!s.isEmpty() && !s.endsWith(QLatin1Char(' ')))
            s += QLatin1Char(' ');
        s += words[i];
    }
    return s;
}

void SpeechEngine::requestQueued()
{
    ++m_pendingRequests;
    // m_unseen makes the next status() report busy even if the request ends before anyone reads
    // the status.
    m_unseen = true;
}

void SpeechEngine::requestDone()
{
    if (m_pendingRequests > 0)
        --m_pendingRequests;
}

void SpeechEngine::requestsDropped(int count)
{
    m_pendingRequests = std::max(0, m_pendingRequests - count);
    if (m_pendingRequests == 0)
        m_unseen = false;
}

// Reading the status clears m_unseen. For a request queued and finished between two reads, the
// first read gives 4 and the second 0.
int SpeechEngine::status()
{
    const bool busy = m_pendingRequests > 0 || m_unseen;
    m_unseen = false;
    return busy ? 4 : 0;
}

void SpeechEngine::workerLoop()
{
    for (;;) {
        WorkerJob wj;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cv.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            if (m_quit)
                return;
            wj = std::move(m_jobs.front());
            m_jobs.pop_front();
            // m_workingId is set under the lock, so isPending and moreToPlay still see the job
            // between leaving the queue and its first chunk.
            m_workingId = wj.id;
        }
        synthJob(wj);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_workingId = 0;
        if (m_cancelled.count(wj.id)) // nothing of it is left anywhere
            m_cancelled.erase(wj.id);
    }
}

void SpeechEngine::synthJob(const WorkerJob &wj)
{
    // For example, at a rate of 22050 a chunk is handed over after 5512 samples, and the worker
    // stops once 441000 samples wait to be played.
    const qint64 chunkLimit = m_rate / 4;      // hand over every quarter second
    const qint64 aheadLimit = qint64(m_rate) * 20; // at most 20 s synthesised ahead
    Chunk pending;
    pending.id = wj.id;
    // Pushes the pending samples as one chunk. The first chunk in an empty queue makes pump() run
    // without waiting for its tick. Except for the last chunk, the worker then blocks until pump()
    // has taken enough samples or the job is cancelled.
    auto push = [&](bool last) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (cancelled(wj.id))
            return false;
        pending.last = last;
        m_chunkSamples += pending.samples.size();
        const bool first = m_chunks.empty();
        m_chunks.push_back(pending);
        pending.samples.clear();
        if (first) // the output need not wait for its next tick
            QMetaObject::invokeMethod(this, &SpeechEngine::pump, Qt::QueuedConnection);
        if (!last)
            m_cv.wait(lock, [&] { return cancelled(wj.id) || m_chunkSamples < aheadLimit; });
        return !cancelled(wj.id);
    };

    SynthContext ctx;
    ctx.engine = this;
    // Returning false makes synthCallback abort the current espeak_Synth call.
    ctx.sink = [&](const short *wav, int n) {
        pending.samples.append(QVector<qint16>(wav, wav + n));
        if (pending.samples.size() >= chunkLimit)
            return push(false);
        std::lock_guard<std::mutex> lock(m_mutex);
        return !cancelled(wj.id);
    };

    int sentenceNo = 0;
    bool ok = true;
    // The tags are read a few thousand characters at a time, so a long text starts at once.
    speechtags::SpeechTagParser parser(wj.job.start);
    const QString &text = wj.job.text;
    for (qsizetype pos = 0; ok && pos < text.size();) {
        // safeCut picks the cut point at or before 2000 characters, so a tag is not split between
        // two feeds.
        const qsizetype cut = speechtags::SpeechTagParser::safeCut(text, pos, pos + 2000);
        parser.feed(text.mid(pos, cut - pos));
        pos = cut;
        for (const SpeechRun &run : parser.take()) {
            if (!ok)
                break;
            const EspeakSettings es = espeakSettings(run.params, wj.job.voice);
            for (qsizetype b = 0, e = 0; b < run.text.size(); b = e) {
                e = speechtags::sentenceEnd(run.text, b);
                const QString s = run.text.mid(b, e - b);
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    if (cancelled(wj.id)) {
                        ok = false;
                        break;
                    }
                }
                const QString plain = speechtags::stripMarkers(s);
                if (plain.trimmed().isEmpty())
                    continue;
                pending.sentence = plain.simplified();
                pending.sentenceNo = ++sentenceNo;
                // Expected length in samples: words * 60 / words per minute * sample rate. For
                // example, 10 words at rate 175 and 22050 Hz gives 75600.
                pending.estimate = qint64(double(wordCount(plain)) * 60.0 / es.rate * m_rate);
                {
                    std::lock_guard<std::mutex> lock(g_espeakMutex);
                    applySettings(es);
                    synthSentence(s, ctx);
                }
                // The rest of each sentence is pushed on its own, so a chunk never holds two
                // sentences and sentenceNo stays exact for spokenText.
                if (!pending.samples.isEmpty() && !push(false)) {
                    ok = false;
                    break;
                }
            }
        }
    }
    if (ok) {
        pending.samples.clear();
        // An empty chunk marked last tells pump() where the speech ends; it is not sent for a
        // cancelled job.
        push(true);
    }
}

// Synthesises the whole text on the calling thread and returns the samples. It cannot be cancelled
// and does not use the queue.
QVector<qint16> SpeechEngine::synthesize(const QString &text, const VoiceChoice &voice)
{
    QVector<qint16> out;
    SynthContext ctx;
    ctx.sink = [&](const short *wav, int n) {
        out.append(QVector<qint16>(wav, wav + n));
        return true;
    };
    for (const SpeechRun &run : speechtags::parse(text)) {
        const EspeakSettings es = espeakSettings(run.params, voice);
        for (const QString &s : speechtags::sentences(run.text)) {
            if (speechtags::stripMarkers(s).trimmed().isEmpty())
                continue;
            std::lock_guard<std::mutex> lock(g_espeakMutex);
            applySettings(es);
            synthSentence(s, ctx);
        }
    }
    return out;
}

bool SpeechEngine::moreToPlay() const
{
    if (m_haveCur || !m_ends.empty())
        return true;
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_chunks.empty() || !m_jobs.empty() || m_workingId != 0;
}

void SpeechEngine::ensureOutput(qint64 now)
{
    if (g_deviceAllowed < 0)
        g_deviceAllowed = qgetenv("TP_AGENT_AUDIO").trimmed().toLower() == "none" ? 0 : 1;
    // No device is used when TP_AGENT_AUDIO is "none" or when the time scale is above 1; the clock
    // plays the speech instead.
    const bool allowed = timeScale() <= 1.0 && g_deviceAllowed != 0;
    // The sink is retired only when no end is waiting to be heard, so pending finished signals
    // still use its buffer.
    if (m_sink && m_ends.empty() && (!allowed || m_sinkDevice != g_deviceId))
        retireSink(); // the device is no longer wanted, or another one was chosen
    if (m_io || !allowed)
        return;
    if (m_deviceFailedAt >= 0 && now - m_deviceFailedAt < kRetryMs)
        return; // try the device again now and then
    m_deviceFailedAt = -1;
    if (!m_sink) {
        QAudioDevice dev = QMediaDevices::defaultAudioOutput();
        if (!g_deviceId.isEmpty())
            for (const QAudioDevice &d : QMediaDevices::audioOutputs())
                if (d.id() == g_deviceId)
                    dev = d;
        QAudioFormat fmt;
        fmt.setSampleRate(m_rate);
        fmt.setChannelCount(1);
        fmt.setSampleFormat(QAudioFormat::Int16);
        if (dev.isNull() || !dev.isFormatSupported(fmt)) {
            m_deviceFailedAt = now;
            return;
        }
        m_sink = new QAudioSink(dev, fmt);
        m_sinkDevice = g_deviceId;
    }
    // Asked for at every start: the output keeps what the server granted last time, which can be tiny.
    m_sink->setBufferSize(m_rate * 2 / 5); // 200 ms
    m_io = m_sink->start();
    m_written = 0;
    m_lastAccepted = now;
    if (!m_io || m_sink->error() != QAudio::NoError)
        deviceFailed(now);
}

void SpeechEngine::closeStream()
{
    // Keeps the QAudioSink object, so the next ensureOutput only has to start it again.
    if (m_sink && m_io)
        m_sink->reset(); // the stream is closed; the output object is started again when needed
    m_io = nullptr;
    m_written = 0;
}

void SpeechEngine::deviceFailed(qint64 now)
{
    // Go on with the clock, so the speech still ends in its time; the device is tried again later.
    retireSink();
    m_deviceFailedAt = now;
    // Every speech waiting to be heard is finished at once, because nothing more will leave the
    // old buffer.
    finishHeard(now, true);
}

void SpeechEngine::retireSink()
{
    if (m_sink) {
        m_sink->stop();
        // Stopped sinks are kept for kRetireMs before pump() or the destructor deletes them.
        m_retired.push_back({m_sink, m_clock.elapsed()});
    }
    m_sink = nullptr;
    m_sinkDevice.clear();
    m_io = nullptr;
    m_written = 0;
}

void SpeechEngine::finishHeard(qint64 now, bool all)
{
    qint64 heard = m_written;
    // Samples still in the device buffer (bytes / 2) have not been heard. An end finishes when its
    // sample position has been heard, when its deadline has passed, or when `all` is set.
    if (m_io && !all)
        heard -= std::max<qint64>(0, m_sink->bufferSize() - m_sink->bytesFree()) / 2;
    while (!m_ends.empty() && (all || m_ends.front().at <= heard || now >= m_ends.front().deadline)) {
        const quint64 id = m_ends.front().id;
        m_ends.pop_front();
        finishPlaying(id);
    }
}

void SpeechEngine::forgetPlaying()
{
    m_playingId = 0;
    m_level = 0;
    m_spokenDone.clear();
    m_curSentence.clear();
    m_curSentenceNo = -1;
}

void SpeechEngine::finishPlaying(quint64 id)
{
    if (id == m_playingId)
        forgetPlaying();
    m_started.erase(id);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The cancel mark is no longer needed once the speech has ended.
        m_cancelled.erase(id);
    }
    emit finished(id);
}

void SpeechEngine::pump()
{
    const qint64 now = m_clock.elapsed();
    const qint64 dt = now - m_lastTick;
    m_lastTick = now;
    for (auto it = m_retired.begin(); it != m_retired.end();) {
        if (now - it->since >= kRetireMs) {
            delete it->sink;
            it = m_retired.erase(it);
        } else {
            ++it;
        }
    }

    bool haveChunks;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        haveChunks = !m_chunks.empty();
    }
    if (m_haveCur || haveChunks)
        ensureOutput(now);
    if (m_io) {
        const QAudio::Error e = m_sink->error();
        if (e == QAudio::OpenError || e == QAudio::IOError || e == QAudio::FatalError)
            deviceFailed(now); // the device went away
    }
    qint64 budget = 0;
    if (m_io) {
        budget = m_sink->bytesFree() / 2;
        // A device that accepts nothing for 3 s while audio is waiting is treated as failed.
        if (budget > 0 || (!m_haveCur && !haveChunks))
            m_lastAccepted = now;
        else if (now - m_lastAccepted > 3000)
            deviceFailed(now); // the device takes nothing any more
    }
    if (!m_io) {
        // Without a device, the budget grows with the elapsed time; the fraction is carried over.
        // For example, 10 ms at 22050 Hz and scale 1 gives 220.5, so 220 samples are played and
        // 0.5 is kept.
        m_clockDebt += double(dt) * m_rate / 1000.0 * timeScale();
        budget = qint64(m_clockDebt);
        m_clockDebt -= double(budget);
    }

    QByteArray out;
    std::vector<std::pair<quint64, qint64>> ended; // speeches whose last sample is in `out`
    double sumSq = 0;
    qint64 nSq = 0;
    bool underrun = false;
    // The loop also runs with no budget to fetch a chunk, or to handle a last marker, which has no
    // samples.
    while (budget > 0 || !m_haveCur || m_cur.last) {
        if (!m_haveCur) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_chunks.empty()) {
                underrun = true;
                break;
            }
            m_cur = std::move(m_chunks.front());
            m_chunks.pop_front();
            m_chunkSamples -= m_cur.samples.size();
            m_curPos = 0;
            m_haveCur = true;
            m_cv.notify_all();
        }
        if (m_cur.id != m_playingId) {
            m_playingId = m_cur.id;
            m_curSentenceNo = -1;
            m_curSentence.clear();
            m_spokenDone.clear();
        }
        if (m_cur.last) {
            m_haveCur = false;
            // With a device, the end is placed at the stream position of its last sample,
            // including this tick's output; without one, the clock has already played it.
            if (m_io)
                ended.emplace_back(m_cur.id, m_written + out.size() / 2);
            else
                finishPlaying(m_cur.id); // the clock has played it
            continue;
        }
        if (m_cur.sentenceNo != m_curSentenceNo) {
            if (!m_curSentence.isEmpty())
                m_spokenDone += (m_spokenDone.isEmpty() ? QString() : QStringLiteral(" ")) + m_curSentence;
            // Once more than 600 characters have been finished, the text is cut to the last 400,
            // starting after the first space so that no word is cut in half.
            if (m_spokenDone.size() > 600) // the balloon shows only the last words
                m_spokenDone = m_spokenDone.right(400).section(QLatin1Char(' '), 1);
            m_curSentence = m_cur.sentence;
            m_curSentenceNo = m_cur.sentenceNo;
            m_curSentencePlayed = 0;
            m_curSentenceEstimate = std::max<qint64>(1, m_cur.estimate);
        }
        const qint64 n = std::min<qint64>(budget, m_cur.samples.size() - m_curPos);
        if (n > 0) {
            const qint16 *p = m_cur.samples.constData() + m_curPos;
            // Only every fourth sample goes into the level, to save time.
            for (qint64 i = 0; i < n; i += 4) {
                sumSq += double(p[i]) * p[i];
                ++nSq;
            }
            if (m_io)
                out.append(reinterpret_cast<const char *>(p), n * 2);
            // audioStarted is emitted only at the first sample of each id.
            if (m_started.insert(m_cur.id).second)
                emit audioStarted(m_cur.id);
            m_curPos += n;
            budget -= n;
            m_curSentencePlayed += n;
        }
        if (m_curPos >= m_cur.samples.size())
            m_haveCur = false;
        if (budget <= 0 && m_haveCur)
            break;
    }
    if (m_io && !out.isEmpty()) {
        m_io->write(out);
        m_written += out.size() / 2;
        m_lastWrite = now;
    }
    if (m_io) {
        // Heard when it has left the buffer; should the device not answer, after the buffer's time.
        const qint64 buffered = std::max<qint64>(0, m_sink->bufferSize() - m_sink->bytesFree()) / 2;
        for (const auto &[id, at] : ended)
            m_ends.push_back({id, at, now + buffered * 1000 / m_rate + kHeardGraceMs});
    }
    finishHeard(now, !m_io);
    if (nSq > 0)
        m_level = std::min(1.0, std::sqrt(sumSq / nSq) / 6000.0);
    else if (underrun)
        m_level *= 0.5;

    // The timer stops once nothing more is left to play; an open stream is then closed after
    // kIdleCloseMs unless speak() comes first.
    if (underrun && !moreToPlay()) {
        m_timer.stop();
        if (m_io)
            m_idleClose.start();
    }
}

} // namespace agent
