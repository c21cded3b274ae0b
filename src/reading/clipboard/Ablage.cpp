/*
 * Wraps the system clipboard for the reading window and converts line ends on the way in and out.
 */
#include "reading/clipboard/Ablage.h"

#include "platform/system/Zwischenablage.h"

using systemnah::Zwischenablage;

namespace lesen::Ablage {

bool hatText() { return Zwischenablage::hatText(); }

QString text()
{
    return hatText() ? Zwischenablage::text() : QString();
}

QString textFuerFeld()
{
    // Every end is first made LF so that CR LF is not doubled: "a\r\nb\rc" becomes "a\nb\nc", then
    // "a\r\nb\r\nc".
    QString t = text();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void setText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Zwischenablage::setText(t);
}

void leeren() { Zwischenablage::leeren(); }

} // namespace lesen::Ablage
