/*
 * Derives what the message viewer shows and speaks from a parsed MimeMessage, without any widget.
 * Ansichtstexte_lesen fills whichever of the plain and HTML texts is missing from the other.
 * Ansichtsseite then rewrites the HTML for the view file: it strips the mail's own charset,
 * content-type, security-policy and refresh meta tags and inserts a UTF-8 declaration and a
 * restrictive Content-Security-Policy. The spoken texts, the attachment entries and the save
 * dialog's filter are built from plain strings.
 */
#include "mail/ansicht/Nachrichtenansicht.h"

#include "common/FastReplace.h"
#include "documents/MimeMessage.h"
#include "settings/OptionenKeys.h"
#include "settings/Sprachen.h"
#include "speech/Sprachsteuerung.h"

#include <QLocale>
#include <QRegularExpression>

namespace OptKey = optionen::OptKey;
namespace Optionen = optionen::Optionen;
using optionen::SprachIndex;
using optionen::Sprache;
using optionen::SpracheNachSchluessel;

using sprache::Ansage_sprechen;

using gemeinsam::FastReplace;

namespace mail {

Ansichtstexte Ansichtstexte_lesen(const dokumente::MimeMessage &m)
{
    Ansichtstexte t{m.TextBody(), m.HtmlBody()};
    // Only one branch can run; a message that has both texts keeps both unchanged.
    if (!t.text.isEmpty() && t.html.isEmpty())
        t.html = dokumente::MimeMessage::TextToHtml(t.text, QStringLiteral("Verdana"));
    else if (t.text.isEmpty() && !t.html.isEmpty())
        t.text = dokumente::MimeMessage::HtmlToText(t.html);
    else if (t.text.isEmpty() && t.html.isEmpty())
        t.text = t.html = OhneText;
    return t;
}

QStringList Anlageneintraege(const dokumente::MimeMessage &m)
{
    QStringList r;
    const QLocale ort;
    // Sizes are in units of 1024 bytes with two decimals in the default locale: 12645 bytes gives
    // 12.35, written "12,35" under a German locale.
    for (int i = 0; i < m.AttachmentCount(); ++i)
        r << m.AttachmentName(i) + QStringLiteral(" (") + ort.toString(double(m.AttachmentSize(i)) / 1024.0, 'f', 2)
                 + QStringLiteral(" KB)");
    if (r.isEmpty())
        r << QStringLiteral("(keine)");
    return r;
}

QString Ansichtsseite(const QString &html)
{
    // The placeholder comes back untouched, so it stays a bare text without the inserted header.
    if (html == OhneText)
        return html;
    static const QRegularExpression metaZeichensatz(
        QStringLiteral("<meta\\b[^>]*(charset|http-equiv\\s*=\\s*[\"']?(content-type|content-security-policy|refresh))[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    QString h = html;
    // The mail's own charset, content-type, policy and refresh declarations go first, so they
    // cannot contradict the inserted UTF-8 declaration and policy.
    h.remove(metaZeichensatz);
    const QString kopf = QStringLiteral(
        "<meta charset=\"utf-8\"><meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "img-src data:; style-src 'unsafe-inline' data:; font-src data:\">");
    static const QRegularExpression head(QStringLiteral("<head\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch treffer = head.match(h);
    // Placed right after the opening head tag when there is one, so it comes before the rest of
    // the head. Otherwise it goes at the very start of the text.
    if (treffer.hasMatch())
        h.insert(treffer.capturedEnd(), kopf);
    else
        h.prepend(kopf);
    return h;
}

QStringList Lies_eMail_Texte(const QString &von, const QString &betreff, const QString &text, const Sprache *sprache)
{
    if (!sprache)
        sprache = SpracheNachSchluessel(Optionen::Lesen(QString::fromLatin1(OptKey::Sprache)));
    QString name = von;
    // The search starts at index 1, so a leading '<' is not taken as the start of an address.
    // "Team <x>" becomes "Team " (trailing space kept), while "<x>" or a name of three characters
    // or fewer stays whole.
    const qsizetype klammer = name.indexOf(QLatin1Char('<'), 1);
    if (name.size() > 3 && klammer > 0)
        name = name.left(klammer);
    QString l1, l2, l3;
    // Any other language, or none found, leaves all three labels empty, so only the values are
    // spoken.
    if (sprache && sprache->index == SprachIndex::Deutsch) {
        l1 = QStringLiteral("Von: ");
        l2 = QStringLiteral("Betreff:");
        l3 = QStringLiteral("Inhalt der Nachricht: ");
    } else if (sprache && (sprache->index == SprachIndex::Englisch || sprache->index == SprachIndex::EnglischGB)) {
        l1 = QStringLiteral("From: ");
        l2 = QStringLiteral("Subjekt:");
        l3 = QStringLiteral("The Message: ");
    }
    QString rumpf = l3 + text;
    // Only the body is cleaned. Each marker becomes a space; the sender and subject keep theirs.
    for (const char *zeichen : {"**", "--", "|", "XX"})
        rumpf = FastReplace(rumpf, QString::fromLatin1(zeichen), QStringLiteral(" "));
    return {l1 + name, l2 + betreff, rumpf};
}

void Lies_eMail(const QString &von, const QString &betreff, const QString &text, const Sprache *sprache)
{
    for (const QString &t : Lies_eMail_Texte(von, betreff, text, sprache))
        Ansage_sprechen(t);
}

// The extension is whatever follows the last dot: "bericht.pdf" gives "pdf-Datei
// (*.pdf)|*.pdf|alle Dateien (*.*)|*.*". A name without a dot, or ending in one, gets only the
// all-files entry.
QString Anlagenfilter(const QString &name)
{
    const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
    const QString endung = punkt >= 0 ? name.mid(punkt + 1) : QString();
    const QString alle = QStringLiteral("alle Dateien (*.*)|*.*");
    if (endung.isEmpty())
        return alle;
    return endung + QStringLiteral("-Datei (*.") + endung + QStringLiteral(")|*.") + endung + QLatin1Char('|') + alle;
}

} // namespace mail
