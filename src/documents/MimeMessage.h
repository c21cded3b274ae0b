#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

// A saved e-mail (.eml, RFC 5322 with MIME) read through GMime: headers decoded, text and HTML
// bodies in their own charsets, attachments by name. The reading window imports the body; the
// mail client reads its stored messages with it.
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
    QDateTime Date() const;            // invalid when the message has none
    QString Header(const QString &name) const; // raw header value, decoded; empty when absent

    // The first text/plain and text/html parts that are not attachments; empty when absent.
    QString TextBody() const;
    QString HtmlBody() const;
    QStringList AttachmentNames() const;

    // Plain text of an HTML text, with CR LF line ends.
    static QString HtmlToText(const QString &html);

private:
    struct Daten;
    std::unique_ptr<Daten> d;
};
