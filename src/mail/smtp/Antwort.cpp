/*
 * Works out where a reply goes and fills the fields the send window starts with for a reply or a
 * forward, using the message's text part or else its HTML turned into text; Val reads a leading
 * number.
 */
#include "mail/smtp/Antwort.h"

#include "documents/MimeMessage.h"

namespace mail {

namespace {
// The text between the first "<" and the first ">" after it; empty when there is none.
QString inKlammern(const QString &t)
{
    const qsizetype auf = t.indexOf(QLatin1Char('<'));
    const qsizetype zu = t.indexOf(QLatin1Char('>'));
    if (auf < 0 || zu < 0 || zu < auf)
        return {};
    return t.mid(auf + 1, zu - auf - 1);
}
} // namespace

QString Antwort_senden(const QString &replyTo, const QString &from)
{
    if (!replyTo.isEmpty()) {
        const QString a = inKlammern(replyTo);
        return a.trimmed().isEmpty() ? replyTo : a;
    }
    if (from.contains(QLatin1Char('<')) && from.contains(QLatin1Char('>')))
        return inKlammern(from);
    const qsizetype klammer = from.indexOf(QLatin1Char('('));
    return klammer >= 0 ? from.left(klammer).trimmed() : from;
}

QString Nurtext(const dokumente::MimeMessage &m)
{
    const QString t = m.TextBody();
    return t.isEmpty() && !m.HtmlBody().isEmpty() ? dokumente::MimeMessage::HtmlToText(m.HtmlBody()) : t;
}

Vorlage Antwortvorlage(const dokumente::MimeMessage &m)
{
    return {Antwort_senden(m.ReplyTo(), m.From()), QStringLiteral("Re: ") + m.Subject(),
            QStringLiteral("ANTWORT ZU FOLGENDER NACHRICHT:\r\n") + QString(26, QLatin1Char('=')) + QStringLiteral("\r\n")
                + Nurtext(m)};
}

Vorlage Weiterleitungsvorlage(const dokumente::MimeMessage &m)
{
    return {QString(), QStringLiteral("FW: ") + m.Subject(), Nurtext(m)};
}

int Val(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype n = 0;
    // At most nine ASCII digits are taken, so toInt cannot overflow and digits of other scripts
    // end the number; no sign is read, so "-5" gives 0 and "  42abc" gives 42.
    while (n < t.size() && n < 9 && t.at(n).isDigit() && t.at(n).unicode() < 128)
        ++n;
    return t.left(n).toInt();
}

} // namespace mail
