#pragma once
// Pauses in recorded speech: the silent stretches of a recording, the engine's own silence before
// and after the sound of a text, and a check of speeches heard one after the other.

#include "platform/agent/SpeechEngine.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

namespace pausen {

// Runs of 10 ms blocks whose loudness stays below 300, in 16-bit mono at `rate`.
struct Stille
{
    int vonMs, bisMs;
    int ms() const { return bisMs - vonMs; }
};
inline std::vector<Stille> stillen(const qint16 *s, qsizetype n, int rate)
{
    std::vector<Stille> out;
    const int block = rate / 100;
    for (qsizetype i = 0; i + block <= n; i += block) {
        double sum = 0;
        for (qsizetype k = i; k < i + block; ++k)
            sum += double(s[k]) * s[k];
        const int ms = int(i / block) * 10;
        if (std::sqrt(sum / block) >= 300)
            continue;
        if (!out.empty() && out.back().bisMs == ms)
            out.back().bisMs = ms + 10;
        else
            out.push_back({ms, ms + 10});
    }
    return out;
}

// The engine's own silence before and after the sound of a text, and the length of that sound (ms).
struct Eigen
{
    int vorne, klang, hinten;
};
inline Eigen eigenePausen(const QString &text, const agent::VoiceChoice &voice)
{
    agent::SpeechEngine &e = agent::SpeechEngine::instance();
    const QVector<qint16> s = e.synthesize(text, voice);
    const std::vector<Stille> st = stillen(s.constData(), s.size(), e.sampleRate());
    const int endeMs = int(s.size() / (e.sampleRate() / 100)) * 10;
    const int vorne = !st.empty() && st.front().vonMs == 0 ? st.front().bisMs : 0;
    const int hinten = !st.empty() && st.back().bisMs >= endeMs && st.back().vonMs > 0 ? endeMs - st.back().vonMs : 0;
    return {vorne, endeMs - vorne - hinten, hinten};
}

// A recording (16-bit mono at `rate`) of `texte` spoken one after the other by `voice`: each text is
// heard whole, and between two no more silence than the engine's own pause plus `spielraumMs`.
// The n-1 longest silences between the first and the last sound are taken as the borders.
inline void pruefeLuecken(const QByteArray &roh, int rate, const QStringList &texte, const agent::VoiceChoice &voice,
                          int spielraumMs = 300)
{
    const int n = int(texte.size());
    std::vector<Stille> st = stillen(reinterpret_cast<const qint16 *>(roh.constData()), roh.size() / 2, rate);
    ASSERT_GE(int(st.size()), n + 1) << "too little heard";
    std::vector<int> grenzen{st.front().bisMs};
    const int ende = st.back().vonMs;
    st.erase(st.begin());
    st.pop_back();
    std::sort(st.begin(), st.end(), [](const Stille &x, const Stille &y) { return x.ms() > y.ms(); });
    st.resize(size_t(n - 1));
    std::sort(st.begin(), st.end(), [](const Stille &x, const Stille &y) { return x.vonMs < y.vonMs; });
    for (const Stille &x : st) {
        grenzen.push_back(x.vonMs);
        grenzen.push_back(x.bisMs);
    }
    grenzen.push_back(ende);
    std::vector<Eigen> eigen;
    for (const QString &t : texte)
        eigen.push_back(eigenePausen(t, voice));
    for (int i = 0; i < n; ++i) {
        const int gehoert = grenzen[size_t(2 * i + 1)] - grenzen[size_t(2 * i)];
        EXPECT_NEAR(gehoert, eigen[size_t(i)].klang, eigen[size_t(i)].klang / 4 + 100) << "speech " << i + 1 << " heard whole";
        if (i + 1 == n)
            break;
        const int luecke = grenzen[size_t(2 * i + 2)] - grenzen[size_t(2 * i + 1)];
        const int eigene = eigen[size_t(i)].hinten + eigen[size_t(i + 1)].vorne;
        std::printf("pause after speech %d: %d ms, the engine's own %d ms\n", i + 1, luecke, eigene);
        EXPECT_LT(luecke, eigene + spielraumMs) << "after speech " << i + 1;
    }
}

} // namespace pausen
