#include "documents/PdfText.h"

#include "common/FastReplace.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

using gemeinsam::FastReplace;

namespace dokumente {

namespace {

bool satzende(const QString &zeile)
{
    qsizetype i = zeile.size() - 1;
    // a closing quote or bracket after the mark
    while (i >= 0 && QStringLiteral("\"')]»«“”’").contains(zeile[i]))
        --i;
    return i >= 0 && QStringLiteral(".!?:").contains(zeile[i]);
}

// The converter puts no empty line between paragraphs set without space between them (a letter,
// most word processors' PDFs): every line ends in a line break alike. Where a line ends well
// before the text's full line length (an address, a greeting, a paragraph's short last line), or
// ends a sentence with room left for the next line's first word (a paragraph's last line), the
// break is hard: it becomes an empty line, which the cleaning below turns into a paragraph. Lines
// that fill the width run on. Texts without long lines are left as they are.
QString absaetzeErkennen(const QString &text)
{
    const QString crlf = QStringLiteral("\r\n");
    QStringList zeilen = text.split(crlf);
    std::vector<qsizetype> laengen;
    for (const QString &z : zeilen) {
        const qsizetype n = z.trimmed().size();
        if (n > 0)
            laengen.push_back(n);
    }
    if (laengen.size() < 3)
        return text;
    std::sort(laengen.begin(), laengen.end());
    // the full line length: long lines of the text, one overlong line (an address on the web) aside
    const qsizetype voll = laengen[std::min(laengen.size() - 1, laengen.size() * 9 / 10)];
    if (voll < 30)
        return text;
    QString aus;
    aus.reserve(text.size() + text.size() / 20);
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        aus += zeilen[i];
        if (i + 1 == zeilen.size())
            break;
        aus += crlf;
        const QString z = zeilen[i].trimmed();
        const QString naechste = zeilen[i + 1].trimmed();
        if (z.isEmpty() || naechste.isEmpty() || zeilen[i + 1].startsWith(QLatin1Char('\f')) || z.endsWith(QLatin1Char('-')))
            continue;   // already apart, a page ends, or a word goes on in the next line
        // well short of the full lines, or a sentence ends and the next line's first word would
        // have fitted behind it (so the break was not made for want of room)
        const qsizetype wort = naechste.indexOf(QLatin1Char(' ')) < 0 ? naechste.size() : naechste.indexOf(QLatin1Char(' '));
        const bool kurz = z.size() * 10 < voll * 6;
        const bool absatzende = satzende(z) && (z.size() + 1 + wort) * 10 <= voll * 9;
        if (kurz || absatzende)
            aus += crlf;
    }
    return aus;
}

} // namespace

QString Pdf_Text_bereinigen(const QString &text)
{
    const QString crlf = QStringLiteral("\r\n");
    QString t = FastReplace(absaetzeErkennen(text), QStringLiteral("-\r\n"), QString());
    t = FastReplace(t, crlf, QStringLiteral(" "));
    qsizetype a = 0, e = t.size();
    while (a < e && t[a] == QLatin1Char(' '))
        ++a;
    while (e > a && t[e - 1] == QLatin1Char(' '))
        --e;
    t = t.mid(a, e - a);
    t = FastReplace(t, QStringLiteral("  "), crlf);
    for (int n : {6, 5, 4, 3})
        t = FastReplace(t, crlf.repeated(n), crlf.repeated(2));
    return FastReplace(t, QStringLiteral("\f"), crlf);
}

} // namespace dokumente

// ---- paragraphs from the converter's layout ----

namespace dokumente {

namespace {

float attribut(QByteArrayView z, const char *name)
{
    const qsizetype i = z.indexOf(QByteArrayView(name));
    if (i < 0)
        return 0;
    const char *a = z.data() + i + std::strlen(name);
    const char *e = z.data() + z.size();
    float v = 0;
    std::from_chars(a, e, v);
    return v;
}

// The text of a word as the converter escapes it in its markup.
void wortAnhaengen(QByteArray &ziel, QByteArrayView w)
{
    if (!w.contains('&')) {
        ziel.append(w);
        return;
    }
    for (qsizetype i = 0; i < w.size(); ++i) {
        if (w[i] != '&') {
            ziel.append(w[i]);
            continue;
        }
        const qsizetype semi = w.indexOf(';', i);
        if (semi < 0) {
            ziel.append(w.sliced(i));
            return;
        }
        const QByteArrayView name = w.sliced(i + 1, semi - i - 1);
        if (name == "amp") ziel.append('&');
        else if (name == "lt") ziel.append('<');
        else if (name == "gt") ziel.append('>');
        else if (name == "quot") ziel.append('"');
        else if (name == "apos") ziel.append('\'');
        else if (name.startsWith('#')) {
            bool ok = false;
            const uint c = name.startsWith("#x") || name.startsWith("#X") ? name.sliced(2).toByteArray().toUInt(&ok, 16)
                                                                          : name.sliced(1).toByteArray().toUInt(&ok, 10);
            if (ok && c > 0 && c <= 0x10FFFF)
                ziel.append(QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1).toUtf8());
            else
                ziel.append(w.sliced(i, semi - i + 1));
        } else {
            ziel.append(w.sliced(i, semi - i + 1));   // unknown: as it stands
        }
        i = semi;
    }
}

// A list item's mark: a number or letter with "." or ")", one in brackets, or a bullet sign.
bool istListenzeichen(QByteArrayView wort)
{
    const QString w = QString::fromUtf8(wort);
    if (w.size() == 1)
        return QStringLiteral("•◦▪▫●○■□–—‣⁃∙·*-➢►✓✔").contains(w[0]);
    if (w.size() > 6)
        return false;
    static const QRegularExpression marke(QStringLiteral(
        "^(\\d{1,3}(\\.\\d{1,3})*[.)]|[a-zA-Z][.)]|\\(\\d{1,3}\\)|\\([a-zA-Z]\\)|[ivxIVX]{1,4}[.)])$"));
    return marke.match(w).hasMatch();
}

} // namespace

int Pdf_Seitenzahl(QByteArrayView d)
{
    // The page tree may stand in a compressed object stream, or encrypted: not to be seen here.
    if (d.indexOf("/ObjStm") >= 0 || d.indexOf("/Encrypt") >= 0)
        return 0;
    auto leer = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; };
    int zahl = 0;
    for (qsizetype i = d.indexOf("/Type"); i >= 0; i = d.indexOf("/Type", i + 5)) {
        qsizetype j = i + 5;
        while (j < d.size() && leer(d[j]))
            ++j;
        if (!d.sliced(j).startsWith("/Pages"))
            continue;
        j += 6;
        if (j < d.size() && std::isalnum(static_cast<unsigned char>(d[j])))
            continue;   // another name that begins so
        // The object around it; the root of the tree has no parent. Every revision's root must
        // give the same count (a later revision that added or removed pages has its own).
        const qsizetype anfang = std::max<qsizetype>(0, d.lastIndexOf("obj", i));
        qsizetype ende = d.indexOf("endobj", i);
        if (ende < 0)
            ende = d.size();
        const QByteArrayView objekt = d.sliced(anfang, ende - anfang);
        if (objekt.indexOf("/Parent") >= 0)
            continue;
        qsizetype k = objekt.indexOf("/Count");
        if (k < 0)
            return 0;
        k += 6;
        while (k < objekt.size() && leer(objekt[k]))
            ++k;
        int n = 0;
        const auto [p, fehler] = std::from_chars(objekt.data() + k, objekt.data() + objekt.size(), n);
        if (fehler != std::errc() || p == objekt.data() + k || n <= 0 || (zahl != 0 && n != zahl))
            return 0;
        qsizetype nach = p - objekt.data();
        while (nach < objekt.size() && leer(objekt[nach]))
            ++nach;
        if (nach < objekt.size() && std::isdigit(static_cast<unsigned char>(objekt[nach])))
            return 0;   // "n 0 R": a reference, not the count itself
        zahl = n;
    }
    return zahl;
}

bool PdfLayoutText::istLayout(QByteArrayView anfang)
{
    qsizetype i = 0;
    if (anfang.startsWith("\xEF\xBB\xBF"))
        i = 3;
    const QByteArrayView a = anfang.sliced(i);
    return a.startsWith("<!DOCTYPE") || a.startsWith("<html") || a.startsWith("<?xml");
}

void PdfLayoutText::lesen(QByteArrayView stueck)
{
    qsizetype von = 0;
    if (!m_rest.isEmpty()) {
        const qsizetype nl = stueck.indexOf('\n');
        if (nl < 0) {
            m_rest.append(stueck);
            return;
        }
        m_rest.append(stueck.first(nl));
        zeileLesen(m_rest);
        m_rest.clear();
        von = nl + 1;
    }
    while (von < stueck.size()) {
        const qsizetype nl = stueck.indexOf('\n', von);
        if (nl < 0) {
            m_rest = stueck.sliced(von).toByteArray();
            return;
        }
        zeileLesen(stueck.sliced(von, nl - von));
        von = nl + 1;
    }
}

void PdfLayoutText::zeileLesen(QByteArrayView z)
{
    qsizetype i = 0;
    while (i < z.size() && (z[i] == ' ' || z[i] == '\t'))
        ++i;
    z = z.sliced(i);
    if (z.size() < 5 || z[0] != '<')
        return;
    // The converter writes its layout up to "</doc>" and then, in a second opening of its output,
    // the document's last lines: only "</html>" ends it.
    if (z.startsWith("</html>")) {
        m_vollstaendig = true;
        return;
    }
    if (z.startsWith("<word")) {
        if (!m_inZeile)
            return;
        const qsizetype a = z.indexOf('>');
        const qsizetype e = z.lastIndexOf("</word>");
        if (a < 0 || e < a)
            return;
        const float x0 = attribut(z, "xMin=\""), x1 = attribut(z, "xMax=\"");
        Zeile &l = m_zeile;
        // Words that touch (an index, a subscript set as a word of its own) stay together.
        if (l.woerter > 0 && x0 - m_letztesX1 > 0.1f * l.hoehe())
            m_utf8.append(' ');
        m_letztesX1 = x1;
        const qsizetype wortAnfang = m_utf8.size();
        wortAnhaengen(m_utf8, z.sliced(a + 1, e - a - 1));
        if (l.woerter == 0) {
            l.erstesWortBreite = x1 - x0;
            l.listenzeichen = m_utf8.size() - wortAnfang <= 24
                              && istListenzeichen(QByteArrayView(m_utf8).sliced(wortAnfang));
            l.lueckeNachErstem = -x1;
        } else if (l.woerter == 1) {
            l.zweitesWortX = x0;
            l.lueckeNachErstem += x0;
        }
        ++l.woerter;
        return;
    }
    if (z.startsWith("<line")) {
        m_zeile = Zeile();
        m_zeile.x0 = attribut(z, "xMin=\"");
        m_zeile.y0 = attribut(z, "yMin=\"");
        m_zeile.x1 = attribut(z, "xMax=\"");
        m_zeile.y1 = attribut(z, "yMax=\"");
        m_zeile.blockX1 = std::max(m_blockX1, m_zeile.x1);
        m_zeile.seite = m_seite;
        m_zeile.seitenHoehe = m_seitenHoehe;
        m_zeile.block = m_block;
        m_zeile.anfang = m_utf8.size();
        m_inZeile = true;
        return;
    }
    if (z.startsWith("</line>")) {
        if (!m_inZeile)
            return;
        m_inZeile = false;
        m_zeile.ende = m_utf8.size();
        if (m_zeile.woerter < 2)
            m_zeile.listenzeichen = false;
        if (m_zeile.woerter > 0)
            m_zeilen.push_back(m_zeile);
        return;
    }
    if (z.startsWith("<block")) {
        ++m_block;
        m_blockX1 = attribut(z, "xMax=\"");
        return;
    }
    if (z.startsWith("<page")) {
        ++m_seite;
        m_seitenHoehe = attribut(z, "height=\"");
    }
}

// Whether line n begins a new paragraph after line v (vErsteZeile: v began its paragraph).
bool PdfLayoutText::neuerAbsatz(const Zeile &v, const Zeile &n, bool vErsteZeile, float ueblicheLuecke) const
{
    const float h = std::min(v.hoehe(), n.hoehe());
    const float tol = std::max(2.0f, 0.25f * h);
    // another font size: a heading begins or ends
    if (std::abs(v.hoehe() - n.hoehe()) > 0.15f * std::max(v.hoehe(), n.hoehe()))
        return true;
    // beside the line before (a second column of the same row, a table's next cell)
    const bool daneben = n.block != v.block && n.x0 >= v.x1 - 1 && std::abs(n.y0 - v.y0) < 0.5f * h;
    if (daneben)
        return true;
    // a new page or column: the text goes on at its top
    const bool weiterOben = n.seite != v.seite || n.y0 < v.y0 - 0.5f * h;
    // a page that ends well above its foot was ended before it was full
    if (n.seite != v.seite && v.seitenHoehe > 0 && v.y1 < 0.75f * v.seitenHoehe)
        return true;
    if (!weiterOben) {
        // more room between the lines than the text has between its lines
        if (n.y0 - v.y1 > ueblicheLuecke + std::max(2.0f, 0.3f * h))
            return true;
    }
    // a list item begins: its mark stands apart from its text, or further left or right than the line before
    if (n.listenzeichen && (n.lueckeNachErstem > 0.45f * h || std::abs(n.x0 - v.x0) > tol))
        return true;
    if (!weiterOben && std::abs(n.x0 - v.x0) > tol) {
        const bool zentriert = std::abs((n.x0 + n.x1) - (v.x0 + v.x1)) < 2 * tol;
        if (n.x0 > v.x0) {
            // a list item's next line begins under its text
            if (!(v.listenzeichen && std::abs(n.x0 - v.zweitesWortX) <= tol) && !zentriert)
                return true;
        } else {
            // the first line of a paragraph may be indented (not by a quarter of the line or more)
            const bool einzug = vErsteZeile && !v.listenzeichen && v.x0 - n.x0 < 0.25f * (n.x1 - n.x0);
            if (!einzug && !zentriert)
                return true;
        }
    }
    // the line before ends short: the first word of this one would have fitted behind it
    const bool trennung = v.ende > v.anfang && m_utf8[v.ende - 1] == '-';
    if (!trennung && v.x1 + 0.3f * h + n.erstesWortBreite < v.rand - 1)
        return true;
    return false;
}

QString PdfLayoutText::text()
{
    if (!m_rest.isEmpty()) {
        zeileLesen(m_rest);
        m_rest.clear();
    }
    // The right edge of the text a line stands in: its block's, or further right where most lines
    // of the page that begin where it begins reach further (a block of short lines, such as an
    // address, is as wide as the letter's text; a column keeps its own edge).
    for (size_t a = 0; a < m_zeilen.size();) {
        size_t e = a;
        while (e < m_zeilen.size() && m_zeilen[e].seite == m_zeilen[a].seite)
            ++e;
        std::vector<size_t> nachX(e - a);
        for (size_t i = a; i < e; ++i)
            nachX[i - a] = i;
        std::sort(nachX.begin(), nachX.end(), [&](size_t i, size_t j) { return m_zeilen[i].x0 < m_zeilen[j].x0; });
        std::vector<float> raender;
        for (size_t k = 0; k < nachX.size();) {
            size_t m = k + 1;
            while (m < nachX.size() && m_zeilen[nachX[m]].x0 - m_zeilen[nachX[m - 1]].x0 <= 3)
                ++m;
            raender.clear();
            for (size_t j = k; j < m; ++j)
                raender.push_back(m_zeilen[nachX[j]].x1);
            std::sort(raender.begin(), raender.end());
            const float rand = raender[std::min(raender.size() - 1, raender.size() * 9 / 10)];
            for (size_t j = k; j < m; ++j)
                m_zeilen[nachX[j]].rand = std::max(m_zeilen[nachX[j]].blockX1, rand);
            k = m;
        }
        a = e;
    }

    // The room the text leaves between the lines of a paragraph: the median of the room between
    // neighbouring lines of one block, for each size of line.
    std::vector<std::pair<int, float>> luecken;   // line height in half points, room
    for (size_t i = 1; i < m_zeilen.size(); ++i) {
        const Zeile &v = m_zeilen[i - 1], &n = m_zeilen[i];
        if (n.block == v.block && n.y0 > v.y0 && std::abs(n.hoehe() - v.hoehe()) < 0.1f * v.hoehe())
            luecken.emplace_back(int(std::lround(n.hoehe() * 2)), n.y0 - v.y1);
    }
    std::sort(luecken.begin(), luecken.end());
    auto ueblich = [&](float hoehe) {
        const int k = int(std::lround(hoehe * 2));
        auto a = std::lower_bound(luecken.begin(), luecken.end(), std::make_pair(k, -1e30f));
        auto e = std::lower_bound(luecken.begin(), luecken.end(), std::make_pair(k + 1, -1e30f));
        if (a == e)
            return 0.2f * hoehe;
        return std::max(0.0f, (a + (e - a) / 2)->second);
    };

    QByteArray aus;
    aus.reserve(m_utf8.size() + qsizetype(m_zeilen.size()) * 2);
    bool ersteZeile = true;
    for (size_t i = 0; i < m_zeilen.size(); ++i) {
        const Zeile &n = m_zeilen[i];
        const QByteArrayView woerter = QByteArrayView(m_utf8).sliced(n.anfang, n.ende - n.anfang);
        if (i > 0) {
            const Zeile &v = m_zeilen[i - 1];
            if (neuerAbsatz(v, n, ersteZeile, ueblich(std::min(v.hoehe(), n.hoehe())))) {
                // a page that ends with its paragraph is set apart by an empty line
                aus.append(n.seite != v.seite ? "\r\n\r\n" : "\r\n");
                ersteZeile = true;
            } else {
                // A word hyphenated at the line end is joined when it goes on in small letters
                // (else the hyphen belongs to the word: "E-Mail-Adresse").
                const bool trennung = aus.endsWith('-') && aus.size() >= 2 && aus[aus.size() - 2] != ' ';
                const QString erstes = QString::fromUtf8(woerter.first(std::min<qsizetype>(4, woerter.size())));
                if (trennung && !erstes.isEmpty() && erstes[0].isLower())
                    aus.chop(1);
                else if (!trennung)
                    aus.append(' ');
                ersteZeile = false;
            }
        }
        aus.append(woerter);
    }
    m_zeilen.clear();
    m_utf8.clear();
    return QString::fromUtf8(aus);
}

} // namespace dokumente
