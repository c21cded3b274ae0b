#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace dokumente {

// A saved e-mail (.eml, RFC 5322 with MIME) read through GMime: headers decoded, text and HTML
// bodies in their own charsets, attachments by name. The reading window imports the body; the
// mail client reads its stored messages with it. Header values, names and file names are decoded
// from the raw bytes (MailKodierung), bodies in their label's charset with Windows-1252 for bytes
// the label does not hold, so mail from careless mailers loses no character.
class MimeMessage
{
public:
    MimeMessage();
    ~MimeMessage();
    MimeMessage(const MimeMessage &) = delete;
    MimeMessage &operator=(const MimeMessage &) = delete;

    // False when the file cannot be read or holds no message, when its parts are nested deeper
    // than MaxVerschachtelung, or when it has a body in which no part can be found.
    bool LoadFromFile(const QString &path);
    bool LoadFromData(const QByteArray &data);
    bool isLoaded() const;

    // Multiparts and attached messages inside each other; real mail stays far below.
    static constexpr int MaxVerschachtelung = 100;

    QString Subject() const;
    QString From() const;
    QString To() const;
    QString Cc() const;
    QString ReplyTo() const;
    QDateTime Date() const;            // invalid when the message has none
    // A header value decoded (RFC 2047, also several words and 8-bit bytes), unfolded and without
    // control characters; empty when absent. Addresses show as the mail writes them (no punycode).
    QString Header(const QString &name) const;

    // The first text/plain and text/html parts of the mail's own that are not attachments (a part
    // whose Content-Type names no type counts as plain text); empty when absent. A mail with no
    // text of its own has the text of the first mail it carries.
    QString TextBody() const;
    QString HtmlBody() const;
    QStringList AttachmentNames() const;

    // Attachments, i from 0: parts marked so or carrying a file name, and attached mails (named
    // by their file name, else their subject, with ".eml"; saved as a mail file). The name is a
    // safe base name (SichererName); the size counts the decoded bytes.
    int AttachmentCount() const;
    QString AttachmentName(int i) const;
    qint64 AttachmentSize(int i) const;
    // Called while saving with the bytes written and the whole size; true cancels.
    using Fortschritt = std::function<bool(qint64 position, qint64 groesse)>;
    // Writes attachment i decoded to `path`. A cancelled or failed save leaves no partial file
    // (an older file of that name stays as it was); false then, with SaveError().
    bool SaveAttachment(int i, const QString &path, const Fortschritt &fortschritt = {});
    QString SaveError() const;

    // Plain text of an HTML text, with CR LF line ends.
    static QString HtmlToText(const QString &html);
    // A plain text as an HTML page in `schrift`, escaped, line breaks kept.
    static QString TextToHtml(const QString &text, const QString &schrift = QStringLiteral("Verdana"));
    // A header text as one line: line breaks and other control characters but the tab dropped.
    static QString Einzeilig(const QString &text);
    // A file name from outside as a base name that picks no folder: no path, no control or
    // reserved characters, not "." or ".."; "Anlage" when nothing is left.
    static QString SichererName(const QString &name);

private:
    struct Daten;
    std::unique_ptr<Daten> d;
};

} // namespace dokumente
