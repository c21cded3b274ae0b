/*
 * Decodes HTML character references. entschluesseln finds each "&" and hands the rest of the text
 * to lesen. lesen sends "&#" references to zahl and looks names up with a binary search of
 * kTabelle through finden. When lesen returns 0, the "&" is copied as text and the scan resumes
 * one character later.
 */
#include "documents/HtmlZeichen.h"

#include "platform/files/Textkodierung.h"

#include <algorithm>
#include <string_view>

namespace dokumente::htmlzeichen {

namespace {

// ASCII letters and digits only; a name run stops at the first other character.
bool istAlnum(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'); }

// The entry of exactly this name, or nullptr.
const Eintrag *finden(const char *name, std::size_t laenge)
{
    const std::string_view gesucht(name, laenge);
    const Eintrag *ende = kTabelle + kTabellenGroesse;
    // lower_bound relies on kTabelle being sorted in byte order by name; in an unsorted table,
    // names would be missed.
    const Eintrag *e = std::lower_bound(kTabelle, ende, gesucht,
                                        [](const Eintrag &a, std::string_view b) { return std::string_view(a.name) < b; });
    // Exact matches only: "am" does not find "amp".
    return e != ende && std::string_view(e->name) == gesucht ? e : nullptr;
}

void anhaengen(QString &ziel, char32_t c)
{
    // Code points above U+FFFF take two UTF-16 units, for example U+1F600 becomes D83D DE00.
    if (QChar::requiresSurrogates(c)) {
        ziel += QChar(QChar::highSurrogate(c));
        ziel += QChar(QChar::lowSurrogate(c));
    } else {
        ziel += QChar(char16_t(c));
    }
}

qsizetype zahl(QStringView text, QString &zeichen)
{
    // text starts with "&#"
    qsizetype i = 2;
    const bool hex = i < text.size() && (text[i] == u'x' || text[i] == u'X');
    if (hex)
        ++i;
    const qsizetype anfang = i;
    char32_t wert = 0;
    bool zuGross = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int ziffer;
        if (c >= u'0' && c <= u'9')
            ziffer = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            ziffer = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            ziffer = c - u'A' + 10;
        else
            break;
        // Once the value passes 0x10FFFF it stops growing, so long digit runs cannot overflow. The
        // loop still consumes every digit: "&#99999999;" is taken whole and gives U+FFFD.
        if (!zuGross) {
            wert = wert * (hex ? 16 : 10) + char32_t(ziffer);
            zuGross = wert > 0x10FFFF;
        }
    }
    if (i == anfang)
        return 0; // "&#" or "&#x" without digits stays text
    // The ";" is optional: "&#228x" gives "ä", takes 5 characters and leaves the "x".
    if (i < text.size() && text[i] == u';')
        ++i;
    zeichen.clear();
    if (zuGross || wert == 0 || (wert >= 0xD800 && wert <= 0xDFFF))
        zeichen += QChar(QChar::ReplacementCharacter);
    else if (wert >= 0x80 && wert <= 0x9F)
        zeichen += textkodierung::zeichen1252(uchar(wert));
    else
        anhaengen(zeichen, wert);
    // A trace of "&#xE4;": the digits start at 3, i stops at 5, the ";" moves i to 6, and the
    // value 0xE4 gives "ä".
    return i;
}

} // namespace

qsizetype lesen(QStringView text, QString &zeichen)
{
    if (text.size() < 2 || text[0] != u'&')
        return 0;
    if (text[1] == u'#')
        return zahl(text, zeichen);
    // The longest name in the table has 31 characters.
    char name[33];
    qsizetype n = 0;
    // At most 32 characters are copied, and name is never NUL-terminated; finden is always given
    // the length.
    while (n < 32 && 1 + n < text.size() && istAlnum(text[1 + n].unicode())) {
        name[n] = char(text[1 + n].unicode());
        ++n;
    }
    if (n == 0)
        return 0;
    const Eintrag *e = nullptr;
    qsizetype laenge = 0;
    // With ";" the whole run is looked up, and the length counts "&" and ";": "&amp;" has n = 3
    // and takes 5.
    if (1 + n < text.size() && text[1 + n] == u';') {
        e = finden(name, std::size_t(n));
        laenge = n + 2;
    }
    if (!e) {
        // Without ";" (or unknown with it): the longest older name that begins the run, as in
        // "&copy 2026" or "&auml;x" written "&aumlx".
        for (qsizetype k = std::min<qsizetype>(n, 6); k >= 2 && !e; --k) {
            const Eintrag *p = finden(name, std::size_t(k));
            if (p && p->ohneSemikolon) {
                e = p;
                laenge = k + 1;
            }
        }
    }
    if (!e)
        return 0;
    zeichen.clear();
    anhaengen(zeichen, e->zeichen[0]);
    // A second character of 0 means the entry has only one.
    if (e->zeichen[1])
        anhaengen(zeichen, e->zeichen[1]);
    return laenge;
}

QString entschluesseln(QStringView text)
{
    qsizetype j = text.indexOf(u'&');
    // Without any "&", the text is returned unchanged.
    if (j < 0)
        return text.toString();
    QString aus;
    aus.reserve(text.size());
    qsizetype i = 0;
    QString zeichen;
    while (j >= 0) {
        aus += text.mid(i, j - i);
        const qsizetype n = lesen(text.mid(j), zeichen);
        if (n > 0) {
            aus += zeichen;
            i = j + n;
        } else {
            aus += QLatin1Char('&');
            // For "&&amp;", the first "&" reads as nothing and is copied, then "&amp;" decodes,
            // giving "&&".
            i = j + 1;
        }
        j = text.indexOf(u'&', i);
    }
    aus += text.mid(i);
    return aus;
}

} // namespace dokumente::htmlzeichen
