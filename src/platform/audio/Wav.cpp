/*
 * Builds and reads the headers of PCM WAVE files. kopf writes the fixed 44-byte little-endian
 * header for a given sample count. lesen walks the chunks of an existing file until it reaches the
 * data chunk, and reports where the samples start and how many bytes they take.
 */
#include "platform/audio/Wav.h"

#include <QFile>
#include <QtEndian>

namespace wav {

namespace {
void u32(QByteArray &b, uint32_t v)
{
    char x[4];
    qToLittleEndian(v, x);
    b.append(x, 4);
}
void u16(QByteArray &b, uint16_t v)
{
    char x[2];
    qToLittleEndian(v, x);
    b.append(x, 2);
}
} // namespace

QByteArray kopf(const Format &f, uint32_t datenBytes)
{
    QByteArray b;
    b.reserve(44);
    b.append("RIFF", 4);
    // The RIFF size counts every byte after this field: the 36 remaining header bytes plus the
    // samples, so 1000 data bytes give 1036.
    u32(b, 36 + datenBytes);
    b.append("WAVE", 4);
    b.append("fmt ", 4);
    u32(b, 16);
    u16(b, 1); // PCM
    u16(b, uint16_t(f.channels));
    u32(b, uint32_t(f.rate));
    u32(b, uint32_t(f.bytesPerSec()));
    u16(b, uint16_t(f.blockAlign()));
    u16(b, uint16_t(f.bits));
    b.append("data", 4);
    u32(b, datenBytes);
    return b;
}

Info lesen(QIODevice &d)
{
    Info info;
    const QByteArray riff = d.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return info;
    bool fmt = false;
    for (;;) {
        const QByteArray ch = d.read(8);
        if (ch.size() < 8)
            return info;
        // Each chunk header is a four-byte id followed by a little-endian length.
        const uint32_t len = qFromLittleEndian<uint32_t>(ch.constData() + 4);
        const QByteArray id = ch.left(4);
        if (id == "fmt ") {
            const QByteArray f = d.read(len);
            if (f.size() < 16)
                return info;
            const char *p = f.constData();
            info.formatTag = qFromLittleEndian<int16_t>(p);
            info.format.channels = qFromLittleEndian<int16_t>(p + 2);
            info.format.rate = qFromLittleEndian<int32_t>(p + 4);
            info.bytesPerSec = qFromLittleEndian<int32_t>(p + 8);
            info.blockAlign = qFromLittleEndian<int16_t>(p + 12);
            info.format.bits = qFromLittleEndian<int16_t>(p + 14);
            fmt = true;
            // Chunks are padded to an even length, so an odd-length fmt chunk is followed by one
            // pad byte that must be skipped.
            if (len & 1)
                d.read(1);
        } else if (id == "data") {
            info.datenOffset = d.pos();
            info.datenBytes = len;
            // The result is only ok if a fmt chunk came before the data chunk.
            info.ok = fmt;
            return info;
        } else if (!d.seek(d.pos() + len + (len & 1))) {
            return info;
        }
    }
}

Info lesen(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    Info i = lesen(f);
    // Clamps the data length to what the file really holds: a header claiming 1000 bytes at offset
    // 44 in a 544-byte file leaves 500.
    if (i.ok && i.datenOffset + i.datenBytes > f.size())
        i.datenBytes = f.size() - i.datenOffset;
    return i;
}

} // namespace wav
