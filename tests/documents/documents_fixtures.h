/*
 * Builds raw mail messages as byte arrays for the document tests, all with CR LF line ends. One is
 * a nested multipart with quoted-printable Latin-1 text, a UTF-8 HTML part and a base64
 * attachment. One is a single-part mail that is only HTML. The third is generated with its text
 * part a chosen number of levels deep. Each function returns a new QByteArray, so a test can
 * change its copy without touching the others.
 */
#pragma once
// Small sample documents made in the tests.
#include <QByteArray>

namespace fixtures {

// The outer boundary "aussen" holds the alternative part "innen" and the attachment. Each
// multipart is closed by its boundary with "--" appended.
inline QByteArray emlMultipart()
{
    // The HTML line is split into two literals after \x9f because a hex escape takes every hex
    // digit that follows, and the next "e" would otherwise be read as part of the escape.
    return QByteArray(
        "From: Anna Beispiel <anna@example.org>\r\n"
        "To: bert@example.org\r\n"
        "Subject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe_aus_K=C3=B6ln?=\r\n"
        "Date: Mon, 14 Dec 2026 09:30:00 +0100\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"aussen\"\r\n"
        "\r\n"
        "--aussen\r\n"
        "Content-Type: multipart/alternative; boundary=\"innen\"\r\n"
        "\r\n"
        "--innen\r\n"
        "Content-Type: text/plain; charset=ISO-8859-1\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\n"
        "\r\n"
        "Liebe Gr=FC=DFe,\r\n"
        "die Stra=DFe ist na=DF.\r\n"
        "--innen\r\n"
        "Content-Type: text/html; charset=UTF-8\r\n"
        "\r\n"
        "<p><b>Liebe Gr\xc3\xbc\xc3\x9f" "e</b></p>\r\n"
        "--innen--\r\n"
        "--aussen\r\n"
        "Content-Type: text/plain; name=\"liste.txt\"\r\n"
        "Content-Disposition: attachment; filename=\"liste.txt\"\r\n"
        "Content-Transfer-Encoding: base64\r\n"
        "\r\n"
        "RWlucwpad2VpCg==\r\n"
        "--aussen--\r\n");
}

inline QByteArray emlNurHtml()
{
    // Split after \x9c for the same reason: "b" is a hex digit and would join the escape.
    return QByteArray(
        "From: info@example.org\r\n"
        "Subject: Nur HTML\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: text/html; charset=UTF-8\r\n"
        "Content-Transfer-Encoding: 8bit\r\n"
        "\r\n"
        "<html><body><h1>\xc3\x9c" "berschrift</h1><p>Nur HTML &amp; mehr</p></body></html>\r\n");
}

// A mail whose text sits `tiefe` levels down: in multiparts inside each other, or in attached
// messages (message/rfc822) inside each other.
inline QByteArray emlVerschachtelt(int tiefe, bool nachrichten)
{
    // Top-level headers only; each pass of the loop adds the Content-Type of one further level.
    QByteArray m = "From: a@example.org\r\nSubject: tief\r\nMIME-Version: 1.0\r\n";
    for (int i = 0; i < tiefe; ++i) {
        // With nachrichten each level is a message/rfc822 body that starts a new header block with
        // its own Subject. Otherwise each level opens a multipart with boundary g0, g1, … and
        // writes its first delimiter line.
        if (nachrichten)
            m += "Content-Type: message/rfc822\r\n\r\nSubject: weitergeleitet " + QByteArray::number(i) + "\r\n";
        else
            m += "Content-Type: multipart/mixed; boundary=\"g" + QByteArray::number(i) + "\"\r\n\r\n--g"
                 + QByteArray::number(i) + "\r\n";
    }
    // The innermost text part finishes the header block of the last level opened.
    m += "Content-Type: text/plain; charset=UTF-8\r\n\r\nGanz innen\r\n";
    // Only multiparts get closing delimiters, innermost first: with tiefe 2 this appends "--g1--"
    // and then "--g0--". With tiefe 0 nothing is added, and the text part's headers follow the top
    // headers directly.
    for (int i = tiefe - 1; i >= 0 && !nachrichten; --i)
        m += "--g" + QByteArray::number(i) + "--\r\n";
    return m;
}

} // namespace fixtures
