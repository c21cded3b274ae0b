#include "documents/DeTag.h"

#include "documents/HtmlZeichen.h"

#include <QStringView>
#include <algorithm>
#include <vector>

namespace dokumente {

// Positions in comments are counted from 1 where the conversion's rules speak of them so.

namespace {

bool Beschaeftigt = false;

bool istLeerraum(QChar c)
{
    const char16_t u = c.unicode();
    return u == 9 || u == 10 || u == 13 || u == 32 || u == 160;
}

bool istZeilenende(QChar c) { return c.unicode() == 13 || c.unicode() == 10; }

QString grossPositionstreu(const QString &text)
{
    // One character for one character, so positions stay (no "ß" to "SS").
    QString u(text.size(), Qt::Uninitialized);
    const QChar *src = text.constData();
    QChar *dst = u.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = src[i].unicode();
        if (c < 128)
            dst[i] = QChar(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
        else
            dst[i] = src[i].toUpper();
    }
    return u;
}

// Searches whose starting points only grow: the last answer is reused while it still holds, so
// a text with many unfinished constructs is not scanned again and again.
struct VorwaertsSuche {
    const QString &text;
    QString nadel;
    qsizetype letzterStart = -1;
    qsizetype letzterTreffer = -1;
    qsizetype finde(qsizetype ab)
    {
        if (letzterStart >= 0 && ab >= letzterStart && (letzterTreffer < 0 || ab <= letzterTreffer))
            return letzterTreffer;
        letzterStart = ab;
        letzterTreffer = ab > text.size() ? -1 : text.indexOf(nadel, ab);
        return letzterTreffer;
    }
};

} // namespace

namespace detager {

QString Leerzeichen_entfernen(const QString &text)
{
    QString r;
    r.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() != 32 && c.unicode() != 160)
            r += c;
    return r;
}

QString Entities_umwandeln(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    // Two signs are read out as words here, as the reading window has always spoken them; every
    // other reference as the mail's conversion reads it; a fixed blank becomes a blank.
    QString t = text;
    t.replace(QStringLiteral("&copy;"), QStringLiteral("Copyright"));
    t.replace(QStringLiteral("&reg;"), QStringLiteral("Eingetragenes Warenzeichen"));
    t = htmlzeichen::entschluesseln(t);
    t.replace(QChar::Nbsp, QLatin1Char(' '));
    return t;
}

QString Titel_entfernen(const QString &text, bool strip)
{
    // The current text is "out" followed by text[r..]; a cut moves both. Searches run in the
    // upper-case copy of the input, which the cuts never change behind r. Each search moves only
    // forward through the input and the "<" of out are kept on a stack, so the removal takes one
    // pass however many candidates the text holds.
    const QString U = grossPositionstreu(text);
    QString out;
    std::vector<qsizetype> outKleiner; // positions (from 0) of each "<" in out
    qsizetype r = 0;
    int schnitte = 0;
    auto laenge = [&] { return out.size() + (text.size() - r); };
    auto logisch = [&](qsizetype idx0) { return out.size() + (idx0 - r) + 1; };
    auto gross = [&](qsizetype pos1) {
        return pos1 <= out.size() ? out[pos1 - 1].toUpper() : U[r + pos1 - 1 - out.size()];
    };
    qsizetype geprueft = 0, letztesKleiner = -1; // input before `geprueft` looked at; its last "<"
    auto letztesKleinerAb = [&](qsizetype idx0) -> qsizetype { // "<" at or before, from 1; 0 none
        qsizetype k;
        if (idx0 + 1 >= geprueft) {
            for (; geprueft <= idx0; ++geprueft)
                if (text[geprueft] == u'<')
                    letztesKleiner = geprueft;
            k = letztesKleiner;
        } else {
            k = text.lastIndexOf(QLatin1Char('<'), idx0);
        }
        if (k >= r)
            return logisch(k);
        return outKleiner.empty() ? 0 : outKleiner.back() + 1;
    };
    VorwaertsSuche schlussTitel{U, QStringLiteral("/TITLE")};
    VorwaertsSuche groesserNachTitel{text, QStringLiteral(">")};
    VorwaertsSuche groesserNachSchluss{text, QStringLiteral(">")};
    auto ohneLeer = [](QChar c) { return c.unicode() == 32 || c.unicode() == 160; };

    // Where "<TITLE>" ends when read from s on, blanks passed over, or where "</TITLE>" begins when
    // read back from t; -1 when the text there differs. The last answer is kept while no cut
    // moved the text, so a long run of blanks is not read again for every candidate.
    static const QString anfang = QStringLiteral("<TITLE>"), ende = QStringLiteral("</TITLE>");
    struct Antwort { qsizetype von = -1; int schnitte = -1; qsizetype pos = -1; };
    Antwort vorn, hinten;
    auto anfangBis = [&](qsizetype s) {
        if (vorn.von != s || vorn.schnitte != schnitte) {
            qsizetype k = 0, p = s, pos = -1;
            for (; p <= laenge(); ++p) {
                const QChar c = gross(p);
                if (ohneLeer(c))
                    continue;
                if (c != anfang[k++])
                    break;
                if (k == anfang.size()) {
                    pos = p;
                    break;
                }
            }
            vorn = {s, schnitte, pos};
        }
        return vorn.pos;
    };
    auto endeAb = [&](qsizetype t) {
        if (hinten.von != t || hinten.schnitte != schnitte) {
            qsizetype k = ende.size(), p = t, pos = -1;
            for (; p >= 1; --p) {
                const QChar c = gross(p);
                if (ohneLeer(c))
                    continue;
                if (c != ende[--k])
                    break;
                if (k == 0) {
                    pos = p;
                    break;
                }
            }
            hinten = {t, schnitte, pos};
        }
        return hinten.pos;
    };

    qsizetype l = 1;
    while (l < laenge()) {
        const qsizetype f0 = U.indexOf(QLatin1String("TITLE"), r + (l - 1 - out.size()));
        if (f0 < 0)
            break;
        const qsizetype g0 = schlussTitel.finde(f0 + 6);
        if (g0 < 0)
            break;
        const qsizetype g = logisch(g0);
        qsizetype s = letztesKleinerAb(f0);
        if (s == 0)
            s = 1;
        const qsizetype t0 = groesserNachSchluss.finde(g0);
        const qsizetype t = t0 < 0 ? laenge() : logisch(t0);

        // Does s..t without blanks begin with "<TITLE>" and end with "</TITLE>"?
        const qsizetype a = anfangBis(s);
        const qsizetype schluss = a >= 0 && a <= t ? endeAb(t) : -1;
        if (a >= 0 && a <= t && schluss >= s) {
            const qsizetype gt0 = groesserNachTitel.finde(f0);
            const qsizetype d = (gt0 < 0 ? laenge() : logisch(gt0)) + 1;
            const qsizetype e = letztesKleinerAb(g0) - 1;
            if (e - d >= 1 && strip) {
                if (s - 1 <= out.size()) {
                    out.truncate(s - 1);
                    while (!outKleiner.empty() && outKleiner.back() >= out.size())
                        outKleiner.pop_back();
                } else {
                    const qsizetype n = s - 1 - out.size();
                    for (qsizetype i = r; i < r + n; ++i)
                        if (text[i] == u'<')
                            outKleiner.push_back(out.size() + (i - r));
                    out.append(QStringView(text).mid(r, n));
                }
                r = t0 < 0 ? text.size() : t0 + 1;
                ++schnitte;
                l = s;
                continue;
            }
        }
        l = g + 7;
    }
    if (r == 0 && out.isEmpty())
        return text;
    out.append(QStringView(text).mid(r));
    return out;
}

} // namespace detager

namespace {

using namespace detager;

// The text without tags, with decoded runs and marked malformed tags, as one stream.
QString Tags_entfernen(const QString &text, const QString &marker)
{
    QString b;
    b.reserve(text.size());
    const qsizetype n = text.size();
    VorwaertsSuche kleiner{text, QStringLiteral("<")};
    VorwaertsSuche kleiner2{text, QStringLiteral("<")};
    VorwaertsSuche groesser{text, QStringLiteral(">")};
    VorwaertsSuche kommentarEnde{text, QStringLiteral("-->")};
    VorwaertsSuche kommentarAnfang{text, QStringLiteral("<!--")};
    auto D = [&](qsizetype von0, qsizetype bis0) { // decoded text[von0, bis0)
        if (bis0 > von0)
            b += Entities_umwandeln(text.mid(von0, bis0 - von0));
    };
    qsizetype p = 0; // from 0 here
    for (;;) {
        if (p + 1 >= n) { // p (from 1) not less than the length
            D(p, n);
            break;
        }
        const qsizetype l = kleiner.finde(p);
        if (l < 0) {
            D(p, n);
            break;
        }
        const qsizetype c = groesser.finde(l);
        if (c < 0) {
            D(p, n);
            break;
        }
        const qsizetype q = kleiner2.finde(l + 1);
        if (q >= 0 && q < c) {
            if (QStringView(text).mid(l).startsWith(u"<!--")) {
                const qsizetype e = kommentarEnde.finde(l + 4);
                if (e >= 0) {
                    const qsizetype innen = kommentarAnfang.finde(l + 4);
                    if (innen < 0 || innen >= e) {
                        D(p, l);
                        p = e + 3;
                        continue;
                    }
                }
            }
            D(p, l);
            b += QLatin1String("\r\n");
            b += marker;
            b.append(QStringView(text).mid(l, c - l + 1));
            b += marker;
            b += QLatin1String("\r\n");
            p = c + 1;
            continue;
        }
        if (p < l)
            D(p, l);
        p = c + 1;
    }
    return b;
}

// Cleans one chunk's line breaks: a break with all whitespace after it becomes one CR LF.
QString Zeilen_bereinigen(QStringView block)
{
    if (block.size() <= 1)
        return block.toString();
    QString out;
    out.reserve(block.size() + 8);
    qsizetype i = 0;
    const qsizetype n = block.size();
    for (;;) {
        qsizetype e = i;
        while (e < n && !istZeilenende(block[e]))
            ++e;
        if (e >= n) {
            out.append(block.mid(i));
            break;
        }
        out.append(block.mid(i, e - i));
        out += QLatin1String("\r\n");
        qsizetype j = e + 1;
        while (j < n && istLeerraum(block[j]))
            ++j;
        i = j;
        if (n - i <= 1) {
            out.append(block.mid(i));
            break;
        }
    }
    return out;
}

} // namespace

DeTagResult DeTag(DeTagParameter &parameter)
{
    DeTagResult ergebnis;
    if (Beschaeftigt)
        return ergebnis;
    Beschaeftigt = true;
    struct Frei {
        ~Frei() { Beschaeftigt = false; }
    } frei;

    const int32_t n = parameter.ChunkSize;
    if (n < 1 || n > 500000)
        return ergebnis;
    parameter.Text = Titel_entfernen(parameter.Text, parameter.StripTags);
    if (!parameter.StripTags)
        return ergebnis;

    const QString strom = Tags_entfernen(parameter.Text, parameter.Marker);
    QString &res = ergebnis.Text;
    res.reserve(strom.size() + strom.size() / 8 + 16);
    // Chunks of n characters; the last holds the rest (1 to n), an empty stream one empty chunk.
    QString vorher;
    bool erster = true;
    for (qsizetype start = 0; erster || start < strom.size(); start += n) {
        QStringView block = QStringView(strom).mid(start, std::min<qsizetype>(n, strom.size() - start));
        qsizetype lead = 0;
        while (lead < block.size() && istLeerraum(block[lead]))
            ++lead;
        if (erster) {
            block = block.mid(lead);
        } else if (vorher.size() >= 2 && istZeilenende(vorher.back())) {
            block = block.mid(lead);
        } else {
            qsizetype b = 0;
            while (b < block.size() && block[b].unicode() == 32)
                ++b;
            if (b < block.size() && istZeilenende(block[b])) {
                res += QLatin1String("\r\n");
                block = block.mid(lead);
            }
        }
        vorher = Zeilen_bereinigen(block);
        res += vorher;
        erster = false;
    }
    return ergebnis;
}

} // namespace dokumente
