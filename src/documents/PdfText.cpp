#include "documents/PdfText.h"

#include "common/FastReplace.h"

using gemeinsam::FastReplace;

namespace dokumente {

QString Pdf_Text_bereinigen(const QString &text)
{
    const QString crlf = QStringLiteral("\r\n");
    QString t = FastReplace(text, QStringLiteral("-\r\n"), QString());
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
