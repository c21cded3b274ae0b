#include "documents/PdfText.h"

#include "common/FastReplace.h"

#include <QStringList>
#include <algorithm>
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
