#pragma once
#include <QList>
#include <QString>

namespace agent {

// The speech-output tags a text may carry: \pit=N\ pitch in Hz, \spd=N\ words per minute,
// \vol=N\ volume 0..65535, \Chr="Normal|Monotone|Whisper"\, \Ctx="Address|Email|Unknown"\ and
// \emp\ (stress the next word). Tag names and values are compared without case; numbers are
// clamped. Any other backslash sequence is ordinary text (paths such as C:\Texte\a.txt are read
// as written). The double quote that closes the program's prefix right after \vol=N\ is not
// spoken.
struct SpeechParams
{
    enum Style { Normal, Monotone, Whisper };
    enum Context { Unknown, Address, Email };
    int pitch = -1;      // Hz; -1: the speaker's own
    int speed = 130;     // words per minute
    int volume = 65535;  // 0..65535
    Style style = Normal;
    Context context = Unknown;

    bool operator==(const SpeechParams &) const = default;

    static constexpr int MinPitch = 25, MaxPitch = 800;
    static constexpr int MinSpeed = 50, MaxSpeed = 450;
};

// A stretch of text spoken with one set of parameters. `text` is plain text; the stressed words
// are enclosed in the markers below.
struct SpeechRun
{
    SpeechParams params;
    QString text;
};

namespace speechtags {
constexpr QChar EmphasisStart = QChar(0xE000);
constexpr QChar EmphasisEnd = QChar(0xE001);

QList<SpeechRun> parse(const QString &text, const SpeechParams &start = SpeechParams());

// The same, piece by piece, so a long text need not be read to the end before it is spoken.
class SpeechTagParser
{
public:
    explicit SpeechTagParser(const SpeechParams &start = SpeechParams()) : m_cur(start) {}
    // The next piece of the text; pieces are cut by safeCut().
    void feed(const QString &piece);
    // The runs read so far.
    QList<SpeechRun> take();
    // A cut near `wanted` (after a sentence end if one is near, else at a blank) that no tag spans.
    static qsizetype safeCut(const QString &text, qsizetype from, qsizetype wanted);

private:
    void flush();
    QList<SpeechRun> m_runs;
    SpeechParams m_cur;
    QString m_buf;
    bool m_pendingEmphasis = false; // \emp\ seen, the next word not yet begun
    bool m_inEmphasis = false;      // inside the stressed word
    bool m_dropQuote = false;       // a " right after \vol=N\ is not spoken
};
// The text without tags and markers (what the balloon shows).
QString plainText(const QList<SpeechRun> &runs);
QString stripMarkers(QString text);

// Cuts a run's text into sentences (ends at . ! ? ; : followed by a blank, at line ends, and at
// the last blank before `maxLength` characters). Nothing is lost: joined, the pieces give the text.
QStringList sentences(const QString &text, int maxLength = 400);
// The end (exclusive) of the sentence that starts at `begin`.
qsizetype sentenceEnd(const QString &text, qsizetype begin, int maxLength = 400);

// One sentence as SSML body for the engine: &, <, > escaped, the stress markers as <emphasis>.
QString toSsml(const QString &sentence);
} // namespace speechtags

// The engine settings that one set of parameters gives for one voice.
struct EspeakSettings
{
    QString voice;   // e.g. "de+m3", "de+f3", "de+whisper"
    int rate = 130;  // espeakRATE, 80..450
    int pitch = 50;  // espeakPITCH, 0..100
    int range = 50;  // espeakRANGE, 0..100 (0 monotone)
    int volume = 100; // espeakVOLUME, 0..100
    bool operator==(const EspeakSettings &) const = default;
};

// The speaker's voice: language and variant from the language identifier, the engine mode and
// whether the speaker is the female character.
struct VoiceChoice
{
    QString language = QStringLiteral("de"); // espeak-ng language
    bool female = false;
    int ownPitch = 85;                        // Hz that gives the engine's middle pitch

    // lcid: 1031 German, 1033 US English, 2057 British English, 1036 French, 1043 Dutch,
    // 1040 Italian, 3082 Spanish, 1046 Portuguese (Brazil), 1049 Russian. An unknown identifier
    // takes the language of a known engine mode, else German.
    static VoiceChoice forLanguage(int lcid, const QString &ttsMode, bool female);
    static QString languageOf(int lcid);
};

EspeakSettings espeakSettings(const SpeechParams &params, const VoiceChoice &voice);

} // namespace agent
