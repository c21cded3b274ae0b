/*
 * Replaces occurrences of a search string in one of two ways. When the lengths are equal it
 * overwrites a copy of the text in place. Otherwise it builds the output in one static buffer
 * guarded by a mutex, then copies it into the result.
 */
#include "common/FastReplace.h"

#include <QMutex>

namespace gemeinsam {

namespace {
// The work buffer survives between calls and only ever grows, so that repeated replaces over
// long texts do not allocate again.
struct ReplaceState {
    QString puffer;
    QMutex lock;
};
ReplaceState &state()
{
    static ReplaceState s;
    return s;
}
} // namespace

QString FastReplace(const QString &text, const QString &find, const QString &replacement,
                    int32_t start, int32_t count, bool compareText)
{
    if (find.isEmpty() || count <= 0)
        return text;
    const qsizetype n = text.size();
    // Start is 1-based, and values below 1 mean the beginning; start 3 searches from index 2.
    qsizetype pos = start < 1 ? 0 : qsizetype(start) - 1;
    if (pos >= n)
        return text;

    const Qt::CaseSensitivity cs = compareText ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const qsizetype flen = find.size();
    const qsizetype rlen = replacement.size();

    qsizetype match = text.indexOf(find, pos, cs);
    if (match < 0)
        return text;

    if (flen == rlen) {
        // Same length: overwrite a copy in place.
        QString result = text;
        QChar *out = result.data();
        int32_t done = 0;
        while (match >= 0 && done < count) {
            std::copy(replacement.constData(), replacement.constData() + rlen, out + match);
            ++done;
            // The search goes on in the unchanged input just after the whole match, so matches
            // never overlap and inserted text is never matched again.
            match = text.indexOf(find, match + flen, cs);
        }
        return result;
    }

    ReplaceState &st = state();
    // Every caller shares the one buffer, so the lock serialises them.
    QMutexLocker locker(&st.lock);
    QString &buf = st.puffer;
    // Room for the worst case, grown by doubling.
    qsizetype needed = rlen > flen ? n + rlen : n;
    if (buf.size() < needed)
        buf.resize(std::max(needed, buf.size() * 2));
    QChar *out = buf.data();
    qsizetype w = 0;
    qsizetype r = 0;
    int32_t done = 0;
    while (match >= 0 && done < count) {
        const qsizetype piece = match - r;
        const qsizetype end = w + piece + rlen;
        // The first size covers only one longer replacement; when more exceed it, the buffer
        // doubles and out is fetched again, because resize may move the data.
        if (end > buf.size()) {
            buf.resize(std::max(end * 2, buf.size() * 2));
            out = buf.data();
        }
        std::copy(text.constData() + r, text.constData() + match, out + w);
        w += piece;
        std::copy(replacement.constData(), replacement.constData() + rlen, out + w);
        w += rlen;
        r = match + flen;
        ++done;
        match = text.indexOf(find, r, cs);
    }
    QString result;
    // Only the first w characters of the buffer are valid output; the tail from r onwards is
    // appended straight from the input.
    result.reserve(w + (n - r));
    result.append(out, w);
    result.append(text.constData() + r, n - r);
    return result;
}

} // namespace gemeinsam
