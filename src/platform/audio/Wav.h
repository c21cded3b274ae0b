#pragma once
#include <QString>
#include <cstdint>

class QIODevice;

// Standard PCM WAVE files: a 44-byte header (RIFF, WAVE, "fmt " of 16 bytes, data) and the samples
// (8 bit unsigned or 16 bit signed little-endian, channels interleaved).
namespace wav {

struct Format {
    int32_t rate = 11025;
    int16_t channels = 1;
    int16_t bits = 16;
    int16_t blockAlign() const { return int16_t(channels * bits / 8); }
    int32_t bytesPerSec() const { return blockAlign() * rate; }
    bool operator==(const Format &) const = default;
};

// The largest data part a header can describe.
constexpr int64_t maxDaten = 0xFFFFFFFFLL - 36;

// The 44 header bytes for `datenBytes` bytes of samples.
QByteArray kopf(const Format &f, uint32_t datenBytes);

struct Info {
    bool ok = false;
    int16_t formatTag = 0;
    Format format;
    int32_t bytesPerSec = 0;
    int16_t blockAlign = 0;
    int64_t datenOffset = 0;
    int64_t datenBytes = 0;
};

// Reads a WAVE file's header (any chunk order; unknown chunks are skipped).
Info lesen(const QString &pfad);
Info lesen(QIODevice &d);

} // namespace wav
