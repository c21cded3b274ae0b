#include "documents/MailKodierung.h"

#include "platform/files/Textkodierung.h"

#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")
#include <QStringDecoder>
#include <cerrno>
#include <iconv.h>
#include <algorithm>
#include <map>
#include <vector>

namespace dokumente::mailkodierung {

namespace {

QByteArray etikett(const QByteArray &zeichensatz)
{
    QByteArray e = zeichensatz.trimmed().toLower();
    if (e.size() >= 2 && e.startsWith('"') && e.endsWith('"'))
        e = e.mid(1, e.size() - 2).trimmed();
    return e;
}

bool istAscii(const QByteArray &b)
{
    return std::all_of(b.begin(), b.end(), [](char c) { return uchar(c) < 0x80; });
}

// Labels whose bytes are read as UTF-8, else Windows-1252: none, ASCII (many mailers write it
// over 8-bit text) and UTF-8 itself; also labels that name no charset.
bool wieUtf8(const QByteArray &e)
{
    static const char *const namen[] = {"", "utf-8", "utf8", "us-ascii", "ascii", "ansi_x3.4-1968", "iso646-us",
                                        "us", "unknown-8bit", "unknown", "x-unknown", "default", "7bit", "8bit",
                                        "x-user-defined", "none", "charset"};
    return std::any_of(std::begin(namen), std::end(namen), [&](const char *n) { return e == n; });
}

// Latin-1 under its names: Windows-1252, which it is in practice.
bool wie1252(const QByteArray &e)
{
    static const char *const namen[] = {"iso-8859-1", "iso8859-1", "iso_8859-1", "iso_8859-1:1987", "latin1",
                                        "latin-1", "l1", "iso-ir-100", "cp819", "ibm819", "csisolatin1",
                                        "windows-1252", "cp1252", "x-cp1252", "ms-ansi", "ansi"};
    return std::any_of(std::begin(namen), std::end(namen), [&](const char *n) { return e == n; });
}

void utf8Anhaengen(QByteArray &ziel, QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80) {
        ziel += char(u);
    } else if (u < 0x800) {
        ziel += char(0xC0 | (u >> 6));
        ziel += char(0x80 | (u & 0x3F));
    } else {
        ziel += char(0xE0 | (u >> 12));
        ziel += char(0x80 | ((u >> 6) & 0x3F));
        ziel += char(0x80 | (u & 0x3F));
    }
}

// Labels under which mailers write a larger charset than the label names (as browsers read
// them): GB2312 mail holds GBK characters, EUC-KR mail those of code page 949, Shift_JIS mail
// those of code page 932, ISO-8859-9 mail those of Windows-1254.
QByteArray obermenge(const QByteArray &e)
{
    static const struct { const char *etikett, *zeichensatz; } liste[] = {
        {"gb2312", "GB18030"}, {"gbk", "GB18030"}, {"x-gbk", "GB18030"}, {"cp936", "GB18030"},
        {"euc-cn", "GB18030"}, {"csgb2312", "GB18030"}, {"chinese", "GB18030"},
        {"euc-kr", "CP949"}, {"ks_c_5601-1987", "CP949"}, {"ks_c_5601", "CP949"}, {"ksc5601", "CP949"},
        {"shift_jis", "CP932"}, {"shift-jis", "CP932"}, {"sjis", "CP932"}, {"x-sjis", "CP932"},
        {"ms_kanji", "CP932"}, {"windows-31j", "CP932"},
        {"big5", "BIG5-HKSCS"}, {"x-x-big5", "BIG5-HKSCS"},
        {"iso-8859-9", "CP1254"}, {"latin5", "CP1254"}, {"tis-620", "CP874"}, {"iso-8859-11", "CP874"},
    };
    for (const auto &a : liste)
        if (e == a.etikett)
            return a.zeichensatz;
    return e;
}

// Through iconv, a byte that is not valid in the charset read as Windows-1252. False when the
// charset is unknown.
bool mitIconv(const QByteArray &bytes, const QByteArray &e, QString &aus)
{
    iconv_t cd = g_mime_iconv_open("UTF-8", e.constData());
    if (cd == iconv_t(-1))
        return false;
    QByteArray utf8;
    utf8.reserve(bytes.size() * 2);
    char puffer[4096];
    char *ein = const_cast<char *>(bytes.constData());
    size_t einRest = size_t(bytes.size());
    while (true) {
        char *raus = puffer;
        size_t rausRest = sizeof puffer;
        const size_t r = einRest > 0 ? iconv(cd, &ein, &einRest, &raus, &rausRest) : iconv(cd, nullptr, nullptr, &raus, &rausRest);
        const int fehler = errno;
        utf8.append(puffer, raus - puffer);
        if (r != size_t(-1)) {
            if (einRest == 0)
                break; // the state flushed above
            continue;
        }
        if (fehler == E2BIG)
            continue;
        if (einRest == 0)
            break;
        // EILSEQ, or EINVAL (a sequence cut off at the end): this byte as Windows-1252, then on
        utf8Anhaengen(utf8, textkodierung::zeichen1252(uchar(*ein)));
        ++ein;
        --einRest;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    g_mime_iconv_close(cd);
    aus = QString::fromUtf8(utf8);
    // Single-byte ISO charsets keep 0x80..0x9F as control codes, which mean nothing in a mail:
    // mailers that label Windows text so mean its characters there.
    if (e.contains("8859") || e.startsWith("latin"))
        for (QChar &c : aus)
            if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
                c = textkodierung::zeichen1252(uchar(c.unicode()));
    return true;
}

QByteArray entfaltet(const QByteArray &roh)
{
    QByteArray r;
    r.reserve(roh.size());
    for (char c : roh)
        if (c != '\r' && c != '\n')
            r += c;
    return r;
}

bool istLeer(char c) { return c == ' ' || c == '\t'; }

int hexWert(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

struct Stueck {
    bool kodiert = false;
    QByteArray bytes;
    QByteArray zeichensatz; // encoded words only
    // an encoded word that holds 8-bit bytes as they stand beside its =XX escapes: its text, made
    // at once (those bytes are in the header's own charset, the escapes in the word's)
    QString gemischt;
};

// An encoded word at s[i] ("=?charset?B?...?="): its bytes, its charset and where it ends; false
// when none begins there. The word may hold blanks and 8-bit bytes, as some mailers write it.
bool kodiertesWort(const QByteArray &s, qsizetype i, Stueck &w, qsizetype &ende, qsizetype &naechstesEnde)
{
    const qsizetype n = s.size();
    if (i + 1 >= n || s[i] != '=' || s[i + 1] != '?')
        return false;
    qsizetype j = i + 2;
    while (j < n && j - i < 80 && s[j] != '?' && !istLeer(s[j]))
        ++j;
    if (j >= n || s[j] != '?' || j == i + 2)
        return false;
    QByteArray zeichensatz = s.mid(i + 2, j - i - 2);
    if (const qsizetype stern = zeichensatz.indexOf('*'); stern >= 0)
        zeichensatz.truncate(stern); // RFC 2231 language
    if (j + 2 >= n || s[j + 2] != '?')
        return false;
    const char art = char(s[j + 1] | 0x20);
    if (art != 'b' && art != 'q')
        return false;
    const qsizetype anfang = j + 3;
    // The word ends at the next "?=", within a bound. The caller keeps where the next one stands,
    // so a header full of "=?" is read once.
    if (naechstesEnde != -1 && naechstesEnde < anfang)
        naechstesEnde = s.indexOf("?=", anfang);
    const qsizetype schluss = naechstesEnde;
    if (schluss < 0 || schluss - anfang > 4096)
        return false;
    const QByteArray inhalt = s.mid(anfang, schluss - anfang);
    w.kodiert = true;
    w.zeichensatz = zeichensatz;
    if (art == 'b') {
        QByteArray sauber;
        for (char c : inhalt)
            if (!istLeer(c))
                sauber += c;
        w.bytes = QByteArray::fromBase64(sauber);
    } else {
        w.bytes.clear();
        QByteArray roh; // 8-bit bytes as they stand
        bool achtBit = false;
        const auto rohAbgeben = [&] {
            if (!roh.isEmpty()) {
                w.gemischt += text(w.bytes, zeichensatz) + textkodierung::utf8Und1252(roh);
                w.bytes.clear();
                roh.clear();
            }
        };
        for (qsizetype k = 0; k < inhalt.size(); ++k) {
            const char c = inhalt[k];
            if (uchar(c) >= 0x80) {
                if (roh.isEmpty() && !w.bytes.isEmpty()) {
                    w.gemischt += text(w.bytes, zeichensatz);
                    w.bytes.clear();
                }
                roh += c;
                achtBit = true;
                continue;
            }
            rohAbgeben();
            if (c == '_') {
                w.bytes += ' ';
            } else if (c == '=' && k + 2 < inhalt.size() && hexWert(inhalt[k + 1]) >= 0 && hexWert(inhalt[k + 2]) >= 0) {
                w.bytes += char(hexWert(inhalt[k + 1]) * 16 + hexWert(inhalt[k + 2]));
                k += 2;
            } else {
                w.bytes += c;
            }
        }
        rohAbgeben();
        if (achtBit) {
            w.gemischt += text(w.bytes, zeichensatz);
            w.bytes.clear();
            if (w.gemischt.isEmpty())
                w.gemischt = QStringLiteral(""); // not null: the word is made
        }
    }
    ende = schluss + 2;
    return true;
}

// The value cut into plain runs and encoded words: blanks between two encoded words dropped,
// neighbouring words of one charset joined (a character may be split over them).
std::vector<Stueck> stuecke(const QByteArray &wert)
{
    std::vector<Stueck> r;
    const qsizetype n = wert.size();
    qsizetype i = 0, klar = 0, naechstesEnde = -2;
    auto klarBis = [&](qsizetype bis) {
        if (bis > klar) {
            Stueck p;
            p.bytes = wert.mid(klar, bis - klar);
            r.push_back(std::move(p));
        }
    };
    while (i < n) {
        const qsizetype j = wert.indexOf("=?", i);
        if (j < 0)
            break;
        Stueck w;
        qsizetype ende = 0;
        if (!kodiertesWort(wert, j, w, ende, naechstesEnde)) {
            i = j + 1;
            continue;
        }
        klarBis(j);
        // only blanks since the last encoded word: they go
        if (r.size() >= 2 && !r.back().kodiert && r[r.size() - 2].kodiert
            && std::all_of(r.back().bytes.begin(), r.back().bytes.end(), istLeer))
            r.pop_back();
        if (!r.empty() && r.back().kodiert && r.back().gemischt.isNull() && w.gemischt.isNull()
            && etikett(r.back().zeichensatz) == etikett(w.zeichensatz))
            r.back().bytes += w.bytes;
        else
            r.push_back(std::move(w));
        i = klar = ende;
    }
    klarBis(n);
    return r;
}

QString stueckText(const Stueck &s)
{
    if (!s.gemischt.isNull())
        return s.gemischt;
    return s.kodiert ? text(s.bytes, s.zeichensatz) : textkodierung::utf8Und1252(s.bytes);
}

} // namespace

QString text(const QByteArray &bytes, const QByteArray &zeichensatz)
{
    const QByteArray e = etikett(zeichensatz);
    if (wieUtf8(e))
        return textkodierung::utf8Und1252(bytes);
    // UTF-8 under another label (mailers that name the system's charset but write UTF-8): text in
    // a legacy charset is next to never valid UTF-8 once it holds more than ASCII.
    if (!istAscii(bytes) && !e.startsWith("utf-") && !e.startsWith("iso-2022") && !e.startsWith("hz")
        && !e.startsWith("ucs")) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString t = utf8.decode(bytes);
        if (!utf8.hasError())
            return t;
    }
    if (wie1252(e))
        return istAscii(bytes) ? QString::fromLatin1(bytes) : textkodierung::decode1252(bytes);
    QString aus;
    if (mitIconv(bytes, obermenge(e), aus))
        return aus;
    return textkodierung::utf8Und1252(bytes);
}

QString kopfText(const QByteArray &roh)
{
    const QByteArray wert = entfaltet(roh).trimmed();
    QString r;
    for (const Stueck &s : stuecke(wert))
        r += stueckText(s);
    return r;
}

QByteArray kopfFuerAdressen(const QByteArray &roh)
{
    const QByteArray wert = entfaltet(roh).trimmed();
    QByteArray r;
    for (const Stueck &s : stuecke(wert)) {
        if (s.kodiert)
            r += "=?UTF-8?B?" + stueckText(s).toUtf8().toBase64() + "?=";
        else
            r += textkodierung::utf8Und1252(s.bytes).toUtf8();
    }
    return r;
}

QString parameter(const QByteArray &roh, const QByteArray &name)
{
    const QByteArray s = entfaltet(roh);
    const qsizetype n = s.size();
    const QByteArray gesucht = name.toLower();
    QByteArray einfach;
    bool einfachDa = false;
    QByteArray erweitert;
    bool erweitertDa = false;
    std::map<int, std::pair<QByteArray, bool>> teile; // number -> value, percent-encoded
    // Past the value itself to the first ";" outside quotes.
    qsizetype i = 0;
    bool zitat = false;
    for (; i < n; ++i) {
        if (s[i] == '"')
            zitat = !zitat;
        else if (s[i] == '\\' && zitat)
            ++i;
        else if (s[i] == ';' && !zitat)
            break;
    }
    while (i < n) {
        while (i < n && (istLeer(s[i]) || s[i] == ';'))
            ++i;
        const qsizetype nameAnfang = i;
        while (i < n && s[i] != '=' && s[i] != ';')
            ++i;
        const QByteArray attribut = s.mid(nameAnfang, i - nameAnfang).trimmed().toLower();
        if (i >= n || s[i] != '=') {
            continue;
        }
        ++i;
        while (i < n && istLeer(s[i]))
            ++i;
        QByteArray wert;
        if (i < n && s[i] == '"') {
            ++i;
            while (i < n && s[i] != '"') {
                if (s[i] == '\\' && i + 1 < n)
                    ++i;
                wert += s[i];
                ++i;
            }
            ++i; // the closing quote
            while (i < n && s[i] != ';')
                ++i;
        } else {
            const qsizetype a = i;
            while (i < n && s[i] != ';')
                ++i;
            wert = s.mid(a, i - a).trimmed();
        }
        if (attribut == gesucht) {
            if (!einfachDa) {
                einfach = wert;
                einfachDa = true;
            }
        } else if (attribut == gesucht + '*') {
            erweitert = wert;
            erweitertDa = true;
        } else if (attribut.startsWith(gesucht + '*')) {
            QByteArray nummer = attribut.mid(gesucht.size() + 1);
            const bool kodiert = nummer.endsWith('*');
            if (kodiert)
                nummer.chop(1);
            bool ok = false;
            const int k = nummer.toInt(&ok);
            if (ok && k >= 0 && k < 1000 && !teile.count(k))
                teile[k] = {wert, kodiert};
        }
    }
    const auto prozent = [](const QByteArray &w) {
        QByteArray r;
        for (qsizetype k = 0; k < w.size(); ++k) {
            if (w[k] == '%' && k + 2 < w.size() && hexWert(w[k + 1]) >= 0 && hexWert(w[k + 2]) >= 0) {
                r += char(hexWert(w[k + 1]) * 16 + hexWert(w[k + 2]));
                k += 2;
            } else {
                r += w[k];
            }
        }
        return r;
    };
    // charset'language'value: the charset, and the value without both
    const auto zeichensatzAb = [](QByteArray &w) {
        const qsizetype a = w.indexOf('\'');
        const qsizetype b = a >= 0 ? w.indexOf('\'', a + 1) : -1;
        if (b < 0)
            return QByteArray();
        const QByteArray z = w.left(a);
        w = w.mid(b + 1);
        return z;
    };
    if (erweitertDa) {
        QByteArray w = erweitert;
        const QByteArray z = zeichensatzAb(w);
        return text(prozent(w), z);
    }
    if (!teile.empty()) {
        QByteArray bytes, z;
        bool erstes = true;
        for (auto &[nummer, teil] : teile) {
            QByteArray w = teil.first;
            if (teil.second) {
                if (erstes)
                    z = zeichensatzAb(w);
                w = prozent(w);
            }
            bytes += w;
            erstes = false;
        }
        // pieces that hold encoded words themselves (some mailers split those too)
        return z.isEmpty() ? kopfText(bytes) : text(bytes, z);
    }
    if (einfachDa)
        return kopfText(einfach);
    return QString();
}

} // namespace dokumente::mailkodierung
