/*
 * Turns texts carrying speech tags into runs of plain text, each with the parameters in force for
 * it, cuts that text into sentences and SSML, and maps parameters and voice to espeak-ng settings.
 * SpeechTagParser::feed reads a piece of text, recognises tags at backslashes and collects
 * characters in m_buf under m_cur. Each change of parameters flushes the buffer as a run, and
 * take() flushes the last run and hands them all over. Because the emphasis and quote flags carry
 * over from one feed() call to the next, pieces should be cut with safeCut so that no tag spans
 * two of them.
 */
#include "platform/agent/SpeechTags.h"

#include <QHash>
#include <algorithm>
#include <utility>

namespace agent {

namespace {

bool startsWithCi(const QString &s, qsizetype pos, QLatin1StringView word)
{
    // The comparison is without case. A view clipped by the end of the text never equals the word,
    // so a tag name cut off at the end does not match.
    return QStringView(s).mid(pos, word.size()).compare(word, Qt::CaseInsensitive) == 0
           && pos + word.size() <= s.size();
}

// A number of up to nine digits at `pos` followed by a backslash; returns the position after the
// backslash or -1.
qsizetype number(const QString &s, qsizetype pos, long long &value)
{
    // Digits past the ninth are consumed but no longer added, so "\pit=1234567890123\" reads as
    // 123456789 and is then clamped to 800. Only ASCII digits count.
    qsizetype p = pos;
    value = 0;
    int digits = 0;
    while (p < s.size() && s[p].isDigit() && s[p].unicode() < 128) {
        if (digits < 9)
            value = value * 10 + (s[p].unicode() - '0');
        ++digits;
        ++p;
    }
    // With no digits or no closing backslash the tag is not recognised, and its backslash is
    // spoken as ordinary text.
    if (digits == 0 || p >= s.size() || s[p] != QLatin1Char('\\'))
        return -1;
    return p + 1;
}

// A quoted value followed by a backslash: "Normal"\ ; returns the position after it or -1.
qsizetype quoted(const QString &s, qsizetype pos, QString &value)
{
    if (pos >= s.size() || s[pos] != QLatin1Char('"'))
        return -1;
    const qsizetype close = s.indexOf(QLatin1Char('"'), pos + 1);
    if (close < 0 || close - pos > 20 || close + 1 >= s.size() || s[close + 1] != QLatin1Char('\\'))
        return -1;
    value = s.mid(pos + 1, close - pos - 1).trimmed();
    return close + 2;
}

int clampInt(long long v, int lo, int hi) { return int(std::clamp<long long>(v, lo, hi)); }

} // namespace

namespace speechtags {

QString stripMarkers(QString text)
{
    text.remove(EmphasisStart);
    text.remove(EmphasisEnd);
    return text;
}

void SpeechTagParser::flush()
{
    if (m_inEmphasis) {
        m_buf += EmphasisEnd;
        m_inEmphasis = false;
    }
    if (!m_buf.isEmpty()) {
        if (!m_runs.isEmpty() && m_runs.last().params == m_cur)
            m_runs.last().text += m_buf;
        else
            m_runs.append({m_cur, m_buf});
        m_buf.clear();
    }
}

QList<SpeechRun> SpeechTagParser::take()
{
    flush();
    // Only the runs are reset. The parameters and flags stay, so feed() can go on with the next
    // piece.
    return std::exchange(m_runs, {});
}

void SpeechTagParser::feed(const QString &input)
{
    const QString text = stripMarkers(input);
    SpeechParams &cur = m_cur;
    QString &buf = m_buf;
    bool &pendingEmphasis = m_pendingEmphasis;
    bool &inEmphasis = m_inEmphasis;
    bool &dropQuote = m_dropQuote;
    auto flush = [this] { this->flush(); };

    // A tag that changes nothing adds no run boundary.
    auto setParams = [&](const SpeechParams &p) {
        if (p == cur)
            return;
        flush();
        cur = p;
    };

    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\')) {
            const qsizetype p = i + 1;
            long long v = 0;
            QString val;
            qsizetype next = -1;
            // A copy of the current parameters, so each tag changes only its own field.
            SpeechParams np = cur;
            bool emp = false;
            bool vol = false;
            // A name that matches but has an invalid value leaves next at -1, and the whole tag is
            // read as text.
            if (startsWithCi(text, p, QLatin1StringView("pit=")) && (next = number(text, p + 4, v)) > 0) {
                np.pitch = clampInt(v, SpeechParams::MinPitch, SpeechParams::MaxPitch);
            } else if (startsWithCi(text, p, QLatin1StringView("spd=")) && (next = number(text, p + 4, v)) > 0) {
                np.speed = clampInt(v, SpeechParams::MinSpeed, SpeechParams::MaxSpeed);
            } else if (startsWithCi(text, p, QLatin1StringView("vol=")) && (next = number(text, p + 4, v)) > 0) {
                np.volume = clampInt(v, 0, 65535);
                vol = true;
            } else if (startsWithCi(text, p, QLatin1StringView("chr=")) && (next = quoted(text, p + 4, val)) > 0) {
                // An unknown style or context name also makes the tag plain text.
                if (val.compare(QLatin1String("Normal"), Qt::CaseInsensitive) == 0)
                    np.style = SpeechParams::Normal;
                else if (val.compare(QLatin1String("Monotone"), Qt::CaseInsensitive) == 0)
                    np.style = SpeechParams::Monotone;
                else if (val.compare(QLatin1String("Whisper"), Qt::CaseInsensitive) == 0)
                    np.style = SpeechParams::Whisper;
                else
                    next = -1;
            } else if (startsWithCi(text, p, QLatin1StringView("ctx=")) && (next = quoted(text, p + 4, val)) > 0) {
                if (val.compare(QLatin1String("Address"), Qt::CaseInsensitive) == 0)
                    np.context = SpeechParams::Address;
                else if (val.compare(QLatin1String("Email"), Qt::CaseInsensitive) == 0)
                    np.context = SpeechParams::Email;
                else if (val.compare(QLatin1String("Unknown"), Qt::CaseInsensitive) == 0)
                    np.context = SpeechParams::Unknown;
                else
                    next = -1;
            } else if (startsWithCi(text, p, QLatin1StringView("emp\\"))) {
                next = p + 4;
                emp = true;
            }
            if (next > 0) {
                if (emp) {
                    // The emphasis tag stands between words: "guten\emp\Morgen" is two words.
                    if (!buf.isEmpty() && !buf.back().isSpace() && next < text.size() && !text[next].isSpace()
                        && text[next] != QLatin1Char('\\'))
                        buf += QLatin1Char(' ');
                    if (inEmphasis) {
                        buf += EmphasisEnd;
                        inEmphasis = false;
                    }
                    pendingEmphasis = true;
                } else {
                    setParams(np);
                }
                // Only a tag for volume arms the dropped quote. Any other tag, or any character,
                // disarms it again.
                dropQuote = vol;
                i = next;
                continue;
            }
        }
        if (dropQuote && c == QLatin1Char('"')) {
            dropQuote = false;
            ++i;
            continue;
        }
        dropQuote = false;
        // A blank ends the stressed word, and the end marker goes before the blank. A pending
        // emphasis waits for the next non-blank character.
        if (c.isSpace()) {
            if (inEmphasis) {
                buf += EmphasisEnd;
                inEmphasis = false;
            }
        } else if (pendingEmphasis) {
            buf += EmphasisStart;
            inEmphasis = true;
            pendingEmphasis = false;
        }
        buf += c;
        ++i;
    }
}

QList<SpeechRun> parse(const QString &text, const SpeechParams &start)
{
    SpeechTagParser p(start);
    p.feed(text);
    return p.take();
}

qsizetype SpeechTagParser::safeCut(const QString &text, qsizetype from, qsizetype wanted)
{
    const qsizetype n = text.size();
    if (wanted >= n)
        return n;
    // Because the cut lies at least one character past `from`, repeated calls always advance.
    wanted = std::max(wanted, from + 1);
    // best after a sentence end, else at a blank. Only a quoted tag value can hold a blank, so
    // a blank with no quote shortly before it is outside every tag.
    auto clearOfTags = [&](qsizetype p) {
        // Only a quoted value can hold a blank. A quote up to 25 characters back, but not before
        // `from`, marks the blank as possibly inside a tag.
        for (qsizetype k = p - 1; k >= std::max(from, p - 25); --k)
            if (text[k] == QLatin1Char('"'))
                return false;
        return true;
    };
    // The search covers at most 4000 characters. If no usable blank is found, the whole text is
    // taken.
    const qsizetype limit = std::min(n, wanted + 4000);
    qsizetype blank = -1;
    for (qsizetype p = wanted; p < limit; ++p) {
        if (!text[p].isSpace() || !clearOfTags(p))
            continue;
        const QChar before = text[p - 1];
        if (before == QLatin1Char('.') || before == QLatin1Char('!') || before == QLatin1Char('?')
            || before == QLatin1Char('\n'))
            return p;
        if (blank < 0)
            blank = p;
    }
    return blank > 0 ? blank : n;
}

QString plainText(const QList<SpeechRun> &runs)
{
    QString out;
    for (const SpeechRun &r : runs)
        out += stripMarkers(r.text);
    return out;
}

qsizetype sentenceEnd(const QString &text, qsizetype begin, int maxLength)
{
    const qsizetype n = text.size();
    qsizetype lastBlank = -1;
    for (qsizetype i = begin; i < n; ++i) {
        const QChar c = text[i];
        bool cut = false;
        qsizetype end = i + 1; // exclusive
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            cut = true;
        } else if (c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?')
                   || c == QLatin1Char(';') || c == QLatin1Char(':')) {
            qsizetype j = i + 1;
            // Closing stress markers and quotes after the punctuation belong to the sentence.
            // "Gut."" followed by a blank ends after the quote.
            while (j < n && (text[j] == speechtags::EmphasisEnd || text[j] == QLatin1Char('"')))
                ++j;
            if (j >= n || text[j].isSpace()) {
                cut = true;
                end = j;
            }
        } else if (c.isSpace()) {
            lastBlank = i;
        }
        if (!cut && i - begin + 1 >= maxLength) {
            // A blank exactly at `begin` does not count, so the sentence holds more than that
            // blank. Without any blank the cut is made hard after maxLength characters.
            end = lastBlank > begin ? lastBlank + 1 : i + 1;
            cut = true;
        }
        if (cut) {
            // the blanks that follow belong to the sentence
            while (end < n && text[end].isSpace() && text[end] != QLatin1Char('\n'))
                ++end;
            return end;
        }
    }
    return n;
}

QStringList sentences(const QString &text, int maxLength)
{
    QStringList out;
    for (qsizetype b = 0; b < text.size();) {
        // sentenceEnd always returns more than b while b lies inside the text, so the loop ends,
        // and the pieces join up to the text again.
        const qsizetype e = sentenceEnd(text, b, maxLength);
        out << text.mid(b, e - b);
        b = e;
    }
    return out;
}

QString toSsml(const QString &sentence)
{
    QString out;
    out.reserve(sentence.size() + 16);
    bool open = false;
    // A start marker while already open is ignored, an end marker without a start is dropped, and
    // an emphasis still open at the end is closed. Quotes pass unescaped.
    for (const QChar c : sentence) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case 0xE000:
            if (!open)
                out += QLatin1String("<emphasis>");
            open = true;
            break;
        case 0xE001:
            if (open)
                out += QLatin1String("</emphasis>");
            open = false;
            break;
        default: out += c;
        }
    }
    if (open)
        out += QLatin1String("</emphasis>");
    return out;
}

} // namespace speechtags

namespace {
// Pairs an engine mode string with its language identifier, for when the identifier itself is
// unknown.
struct ModeInfo
{
    const char *guid;
    int lcid;
};
// The engine modes of the language table, male and female alike.
const ModeInfo kModes[] = {
    {"{3A1FB761-A92B-11D1-B17B-0020AFED142E}", 1031}, {"{3A1FB760-A92B-11D1-B17B-0020AFED142E}", 1031},
    {"{227A0E41-A92A-11D1-B17B-0020AFED142E}", 2057},
    {"{0879A4E1-A92C-11D1-B17B-0020AFED142E}", 1036}, {"{0879A4E0-A92C-11D1-B17B-0020AFED142E}", 1036},
    {"{A0DDCA41-A92C-11D1-B17B-0020AFED142E}", 1043}, {"{A0DDCA40-A92C-11D1-B17B-0020AFED142E}", 1043},
    {"{7EF71701-A92D-11D1-B17B-0020AFED142E}", 1040}, {"{7EF71700-A92D-11D1-B17B-0020AFED142E}", 1040},
    {"{2CE326E1-A935-11D1-B17B-0020AFED142E}", 3082}, {"{2CE326E0-A935-11D1-B17B-0020AFED142E}", 3082},
    {"{8AA08CA1-A1AE-11D3-9BC5-00A0C967A2D1}", 1046}, {"{8AA08CA0-A1AE-11D3-9BC5-00A0C967A2D1}", 1046},
    {"{06377F81-D48E-11D1-B17B-0020AFED142E}", 1049}, {"{06377F80-D48E-11D1-B17B-0020AFED142E}", 1049},
};
} // namespace

QString VoiceChoice::languageOf(int lcid)
{
    switch (lcid) {
    case 1031: return QStringLiteral("de");
    case 1033: return QStringLiteral("en-us");
    case 2057: return QStringLiteral("en-gb");
    case 1036: return QStringLiteral("fr");
    case 1043: return QStringLiteral("nl");
    case 1040: return QStringLiteral("it");
    case 3082: return QStringLiteral("es");
    case 1046: return QStringLiteral("pt-br");
    case 1049: return QStringLiteral("ru");
    // The empty result is what forLanguage tests for before it falls back.
    default: return QString();
    }
}

VoiceChoice VoiceChoice::forLanguage(int lcid, const QString &ttsMode, bool female)
{
    VoiceChoice v;
    v.female = female;
    // ownPitch is the pitch in Hz that espeakSettings maps to the engine's middle setting of 50.
    v.ownPitch = female ? 160 : 85;
    v.language = languageOf(lcid);
    if (v.language.isEmpty()) {
        // Compared after trimming and without case. If nothing matches, the language becomes
        // German.
        for (const ModeInfo &m : kModes)
            if (ttsMode.trimmed().compare(QLatin1String(m.guid), Qt::CaseInsensitive) == 0)
                v.language = languageOf(m.lcid);
    }
    if (v.language.isEmpty())
        v.language = QStringLiteral("de");
    return v;
}

EspeakSettings espeakSettings(const SpeechParams &p, const VoiceChoice &voice)
{
    EspeakSettings e;
    QString variant;
    if (p.style == SpeechParams::Whisper)
        variant = voice.female ? QStringLiteral("whisperf") : QStringLiteral("whisper");
    else
        variant = voice.female ? QStringLiteral("f3") : QStringLiteral("m3");
    e.voice = voice.language + QLatin1Char('+') + variant;
    // The tag parser allows 50 words per minute, but the engine gets at least 80.
    e.rate = std::clamp(p.speed, 80, 450);
    const int hz = p.pitch < 0 ? voice.ownPitch : p.pitch;
    e.pitch = std::clamp(int(50.0 * hz / std::max(1, voice.ownPitch) + 0.5), 0, 100);
    e.range = p.style == SpeechParams::Monotone ? 0 : 50;
    // Rounds to the nearest percent: 65535 gives 100 and 32768 gives 50.
    e.volume = int((p.volume * 100LL + 32767) / 65535);
    return e;
}

} // namespace agent
