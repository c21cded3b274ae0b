/*
 * Keeps a picture's offsets, four distances and export choice as user properties of its character
 * format, clamped to 0..32767 twips. Where the picture floats comes from its frame instead. rtf
 * writes the same values as \tp control words, and rtfWort reads them back.
 */
#include "platform/richtext/Bildlage.h"

#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>
#include <cstring>

namespace bildlage {

namespace {
enum Eigenschaft {
    PVersatzX = QTextFormat::UserProperty + 0x5a20,
    PVersatzY,
    PRand, // four in a row
    PExport = PRand + 4,
};
constexpr int MaxTwips = 32767; // the distances are 16-bit values
int twips(int v) { return std::clamp(v, 0, MaxTwips); }
} // namespace

int lageVon(const QTextDocument *doc, const QTextFormat &f)
{
    // doc must not be null. A format with no object, or with an object that is not a frame, stands
    // as a character.
    const auto *r = qobject_cast<const QTextFrame *>(doc->objectForFormat(f));
    if (!r)
        return AlsZeichen;
    switch (r->frameFormat().position()) {
    case QTextFrameFormat::FloatLeft: return Links;
    case QTextFrameFormat::FloatRight: return Rechts;
    // Any other frame position, in flow included, counts as a character.
    default: return AlsZeichen;
    }
}

Bildlage lesen(const QTextImageFormat &f)
{
    Bildlage b;
    b.versatzX = twips(f.intProperty(PVersatzX));
    b.versatzY = twips(f.intProperty(PVersatzY));
    for (int i = 0; i < 4; ++i)
        b.rand[i] = twips(f.intProperty(PRand + i));
    // Properties never set read as 0 and lage is left at its default, so a plain picture gives the
    // default Bildlage.
    b.exportFormat = std::max(0, f.intProperty(PExport));
    return b;
}

void schreiben(QTextImageFormat &f, const Bildlage &b)
{
    auto setzen = [&f](int p, int v) {
        // Zeros are cleared rather than stored, so a default picture carries none of these
        // properties.
        if (v != 0)
            f.setProperty(p, v);
        else
            f.clearProperty(p);
    };
    setzen(PVersatzX, twips(b.versatzX));
    setzen(PVersatzY, twips(b.versatzY));
    for (int i = 0; i < 4; ++i)
        setzen(PRand + i, twips(b.rand[i]));
    setzen(PExport, std::max(0, b.exportFormat));
}

QByteArray rtf(const Bildlage &b)
{
    QByteArray o;
    // Zero values are left out and nothing is clamped here. Example: lage Rechts and versatzX 144
    // give \tplage2\tpx144.
    auto wort = [&o](const char *w, int v) {
        if (v != 0)
            o.append(w).append(QByteArray::number(v));
    };
    wort("\\tplage", b.lage);
    wort("\\tpx", b.versatzX);
    wort("\\tpy", b.versatzY);
    wort("\\tpdl", b.rand[0]);
    wort("\\tpdt", b.rand[1]);
    wort("\\tpdr", b.rand[2]);
    wort("\\tpdb", b.rand[3]);
    wort("\\tpexp", b.exportFormat);
    return o;
}

bool rtfWort(Bildlage &b, const char *word, int len, int param)
{
    auto ist = [&](const char *w) { return int(std::strlen(w)) == len && std::memcmp(word, w, len) == 0; };
    // Any word that does not start with tp returns at once.
    if (len < 3 || word[0] != 't' || word[1] != 'p')
        return false;
    if (ist("tplage")) b.lage = std::clamp(param, 0, 2);
    else if (ist("tpx")) b.versatzX = twips(param);
    else if (ist("tpy")) b.versatzY = twips(param);
    else if (ist("tpdl")) b.rand[0] = twips(param);
    else if (ist("tpdt")) b.rand[1] = twips(param);
    else if (ist("tpdr")) b.rand[2] = twips(param);
    else if (ist("tpdb")) b.rand[3] = twips(param);
    else if (ist("tpexp")) b.exportFormat = std::clamp(param, 0, 1000);
    else
        return false;
    return true;
}

} // namespace bildlage
