/*
 * Turns the client's fields into a MIME message with GMime and delivers it over SMTP with libcurl,
 * or only logs in to test the account. buildMessage checks every address, builds the body tree
 * (text, optional HTML, attachments zipped above a size) and returns the bytes, the envelope
 * sender and the envelope recipients. sitzung sets up one libcurl transfer whose callbacks share a
 * Lesen record. That transfer may be repeated once in the clear when the account's rule allows it.
 * send runs the two in this order, then writes the optional copy. The atomic m_stand is shared
 * with whoever cancels: the callbacks stop when it reads 1, and 2 marks that the last line may go
 * out.
 */
#include "mail/smtp/SmtpClient.h"

#include "documents/MimeMessage.h"

#include "mail/tls/Verbindungsschutz.h"
#include "platform/files/SafeFile.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QTemporaryDir>
#include <curl/curl.h>
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")
#include <zip.h>
#include <linux/sockios.h>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace mail {

namespace {

// The port that selects "smtps" (TLS from the first byte) instead of "smtp"; atomic because
// setTlsPort may run while a session in another thread reads it.
std::atomic<int> tlsPort{465};

void bibliothekenStarten()
{
    static std::once_flag einmal;
    // call_once lets every client's constructor call this from any thread while the library setup
    // still runs a single time.
    std::call_once(einmal, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        g_mime_init();
    });
}

// A header text as one line without control characters; a line break counts as a blank.
QString einzeilig(QString text)
{
    // Breaks become blanks before Einzeilig, and simplified then collapses runs of blanks, so
    // "a\r\nb" ends up as "a b".
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return dokumente::MimeMessage::Einzeilig(text).simplified();
}

// libcurl's reasons in German.
QString deutscherFehler(int rc, const QString &server, int port)
{
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST: return QStringLiteral("Der Server %1 wurde nicht gefunden.").arg(server);
    case CURLE_COULDNT_CONNECT: return QStringLiteral("Keine Verbindung zu %1 (Port %2).").arg(server).arg(port);
    case CURLE_LOGIN_DENIED: return QStringLiteral("Die Anmeldung an %1 wurde abgelehnt.").arg(server);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Die verschlüsselte Verbindung zu %1 kam nicht zustande (das Zertifikat des Servers "
                              "wurde nicht anerkannt).").arg(server);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return QStringLiteral("Die Verbindung zu %1 wurde unterbrochen.").arg(server);
    default: return QStringLiteral("Das Senden über %1 ist fehlgeschlagen (Fehler %2).").arg(server).arg(rc);
    }
}

// Plain addresses are ASCII without blanks, angle brackets or control characters, with one "@".
bool adresseSicher(const QByteArray &a)
{
    // Exactly one "@", not at either end: "a@b" passes, "a@@b", "@b" and "a b@c" fail.
    if (a.isEmpty() || a.count('@') != 1 || a.startsWith('@') || a.endsWith('@'))
        return false;
    for (char c : a)
        if (uchar(c) <= 0x20 || uchar(c) >= 0x7f || c == '<' || c == '>' || c == ',' || c == ';')
            return false;
    return true;
}

// Parses a comma-separated address text; false with the text in `falsch` when a part is no
// plain mailbox. The list is added to `liste` when not null.
bool adressenLesen(const QString &text, InternetAddressList *liste, QList<QByteArray> &adressen,
                   QString &falsch)
{
    // An empty field is no error and adds nothing, so blank Cc, Bcc and Reply-To pass; a required
    // field must be checked by the caller.
    const QString t = einzeilig(text);
    if (t.isEmpty())
        return true;
    GMimeParserOptions *opt = g_mime_parser_options_new();
    g_mime_parser_options_set_address_compliance_mode(opt, GMIME_RFC_COMPLIANCE_STRICT);
    InternetAddressList *gelesen = internet_address_list_parse(opt, t.toUtf8().constData());
    g_mime_parser_options_free(opt);
    // A text that does not parse, or parses to no address at all, fails.
    bool ok = gelesen && internet_address_list_length(gelesen) > 0;
    for (int i = 0; ok && i < internet_address_list_length(gelesen); ++i) {
        InternetAddress *a = internet_address_list_get_address(gelesen, i);
        // Groups ("Team: a@b;") are refused; only single mailboxes go on.
        if (!INTERNET_ADDRESS_IS_MAILBOX(a)) {
            ok = false;
            break;
        }
        // The IDN form has the domain in ASCII, so an internationalised domain can still pass the
        // ASCII-only test below.
        const QByteArray adr = internet_address_mailbox_get_idn_addr(INTERNET_ADDRESS_MAILBOX(a));
        if (!adresseSicher(adr)) {
            ok = false;
            break;
        }
        adressen << adr;
    }
    // The list is only filled when every part passed; on failure `adressen` may already hold the
    // parts read before the bad one, and callers give up then.
    if (ok && liste)
        internet_address_list_append(liste, gelesen);
    if (gelesen)
        g_object_unref(gelesen);
    // The whole one-line field is reported, not just the part that failed.
    if (!ok)
        falsch = t;
    return ok;
}

// The archive is written to a file in a temporary directory and read back; the directory goes away
// when `ordner` leaves scope. An empty result means failure.
QByteArray gezippt(const QString &name, const QByteArray &inhalt, QString &fehler)
{
    QTemporaryDir ordner;
    const QByteArray pfad = (ordner.path() + QStringLiteral("/a.zip")).toLocal8Bit();
    int fehlerNr = 0;
    zip_t *z = ordner.isValid() ? zip_open(pfad.constData(), ZIP_CREATE | ZIP_TRUNCATE, &fehlerNr) : nullptr;
    if (!z) {
        fehler = QStringLiteral("Die Anlage \"%1\" kann nicht gepackt werden.").arg(name);
        return {};
    }
    // With the last argument 0 libzip does not free the buffer; `inhalt` lives in the caller until
    // after zip_close.
    zip_source_t *q = zip_source_buffer(z, inhalt.constData(), zip_uint64_t(inhalt.size()), 0);
    if (!q || zip_file_add(z, name.toUtf8().constData(), q, ZIP_FL_ENC_UTF_8) < 0) {
        // Only a source that was not added is freed here; once zip_file_add succeeds the archive
        // owns it.
        if (q)
            zip_source_free(q);
        zip_discard(z);
        fehler = QStringLiteral("Die Anlage \"%1\" kann nicht gepackt werden.").arg(name);
        return {};
    }
    if (zip_close(z) != 0) {
        // A failed zip_close leaves the archive open, so it is discarded to release it.
        zip_discard(z);
        fehler = QStringLiteral("Die Anlage \"%1\" kann nicht gepackt werden.").arg(name);
        return {};
    }
    QFile f(QString::fromLocal8Bit(pfad));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

GMimePart *anhangTeil(const QString &name, const QByteArray &inhalt, const QByteArray &typ)
{
    // The MIME type string is split into media type and subtype for the new part.
    GMimeContentType *ct = g_mime_content_type_parse(nullptr, typ.constData());
    GMimePart *teil = g_mime_part_new_with_type(g_mime_content_type_get_media_type(ct),
                                                g_mime_content_type_get_media_subtype(ct));
    g_object_unref(ct);
    GMimeStream *strom = g_mime_stream_mem_new_with_buffer(inhalt.constData(), size_t(inhalt.size()));
    GMimeDataWrapper *daten = g_mime_data_wrapper_new_with_stream(strom, GMIME_CONTENT_ENCODING_DEFAULT);
    g_object_unref(strom);
    g_mime_part_set_content(teil, daten);
    g_object_unref(daten);
    // A file name is a header value like any other: no line break of it reaches the message.
    g_mime_part_set_filename(teil, einzeilig(name).toUtf8().constData());
    // Attachments always go out as Base64, whatever their content.
    g_mime_part_set_content_encoding(teil, GMIME_CONTENT_ENCODING_BASE64);
    return teil;
}

GMimeTextPart *textTeil(const char *art, const QString &text)
{
    QString t = text;
    // Line ends become LF here and CRLF again when the message is written with DOS newlines:
    // "a\r\nb\rc" becomes "a\nb\nc".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    GMimeTextPart *teil = g_mime_text_part_new_with_subtype(art);
    g_mime_text_part_set_text(teil, t.toUtf8().constData());
    // GMime picks the encoding for a 7-bit path: pure ASCII text stays as it is, other text gets a
    // transfer encoding.
    g_mime_part_set_content_encoding(GMIME_PART(teil),
                                     g_mime_part_get_best_content_encoding(GMIME_PART(teil), GMIME_ENCODING_CONSTRAINT_7BIT));
    return teil;
}

// State shared by the read, socket, close and progress callbacks of one transfer: `pos` counts
// bytes handed to libcurl, `gemeldet` makes the "DATA" signal fire once, `prozent` is the last
// percentage reported and `sock` is the socket libcurl opened.
struct Lesen {
    SmtpClient *client;
    const QByteArray *daten;
    std::atomic<int> *stand;
    long frist = 60;             // seconds the server may take no byte
    qsizetype pos = 0;
    bool gemeldet = false;
    int prozent = -1;
    bool zeit = false;           // the server stopped taking the data
    curl_socket_t sock = CURL_SOCKET_BAD;
};

} // namespace

void SmtpClient::setTlsPort(int p) { tlsPort = p; }

SmtpClient::SmtpClient(QObject *parent) : QObject(parent) { bibliothekenStarten(); }
SmtpClient::~SmtpClient() = default;

bool SmtpClient::buildMessage(QByteArray &nachricht, QByteArray &absender, QList<QByteArray> &empfaenger)
{
    // All outputs are cleared first so nothing from an earlier call is left; the message bytes are
    // only set at the very end.
    m_fehler.clear();
    nachricht.clear();
    absender.clear();
    empfaenger.clear();

    QList<QByteArray> von;
    QString falsch;
    InternetAddressList *nurListe = internet_address_list_new();
    const bool vonOk = adressenLesen(senderEMail, nurListe, von, falsch);
    g_object_unref(nurListe);
    if (!vonOk || von.size() != 1) {
        m_fehler = QStringLiteral("Die Absenderadresse \"%1\" ist ungültig.").arg(einzeilig(senderEMail));
        return false;
    }
    absender = von.first();

    GMimeMessage *m = g_mime_message_new(TRUE);
    // Releases the message on every return below, early ones included.
    struct Freigabe {
        GMimeMessage *m;
        ~Freigabe() { g_object_unref(m); }
    } freigabe{m};

    const QString name = einzeilig(senderName);
    // An empty name gives a From header with the bare address.
    g_mime_message_add_mailbox(m, GMIME_ADDRESS_TYPE_FROM, name.isEmpty() ? nullptr : name.toUtf8().constData(),
                               absender.constData());
    // Bcc gets no header list (null target below), so its addresses reach only the envelope list
    // `empfaenger`.
    const struct {
        const QString &text;
        GMimeAddressType art; // GMIME_ADDRESS_TYPE_BCC: envelope only
        const char *feld;
    } listen[] = {
        {recipients, GMIME_ADDRESS_TYPE_TO, "Empfänger"},
        {cc, GMIME_ADDRESS_TYPE_CC, "Kopie"},
        {bcc, GMIME_ADDRESS_TYPE_BCC, "Blind-Kopie"},
    };
    for (const auto &l : listen) {
        // To and Cc addresses are parsed straight into the message's own header lists.
        InternetAddressList *ziel = l.art == GMIME_ADDRESS_TYPE_BCC ? nullptr : g_mime_message_get_addresses(m, l.art);
        if (!adressenLesen(l.text, ziel, empfaenger, falsch)) {
            m_fehler = QStringLiteral("Die Adresse \"%1\" (%2) ist ungültig.").arg(falsch, QString::fromUtf8(l.feld));
            return false;
        }
    }
    // At least one recipient in To, Cc or Bcc together.
    if (empfaenger.isEmpty()) {
        m_fehler = QStringLiteral("Es ist keine Empfängeradresse angegeben.");
        return false;
    }
    QList<QByteArray> antwort;
    // Reply-To addresses go only into the header, never into the envelope.
    if (!adressenLesen(replyTo, g_mime_message_get_reply_to(m), antwort, falsch)) {
        m_fehler = QStringLiteral("Die Rückantwort-Adresse \"%1\" ist ungültig.").arg(falsch);
        return false;
    }

    g_mime_message_set_subject(m, einzeilig(subject).toUtf8().constData(), "utf-8");
    GDateTime *jetzt = g_date_time_new_now_local();
    g_mime_message_set_date(m, jetzt);
    g_date_time_unref(jetzt);
    // The sender has exactly one "@", not at the end, so the domain for the Message-ID is never
    // empty.
    const QByteArray domaene = absender.mid(absender.indexOf('@') + 1);
    char *id = g_mime_utils_generate_message_id(domaene.constData());
    g_mime_message_set_message_id(m, id);
    g_free(id);
    GMimeObject *kopf = GMIME_OBJECT(m);
    const QString org = einzeilig(organization);
    if (!org.isEmpty())
        g_mime_object_set_header(kopf, "Organization", org.toUtf8().constData(), "utf-8");
    // Priority 2 or lower (0 and negatives too) maps to 1, 4 or higher to 5, and 3 stays 3;
    // priority 0 therefore gives "1 (Highest)" and "high".
    const int prio = priority <= 2 ? 1 : priority >= 4 ? 5 : 3;
    g_mime_object_set_header(kopf, "X-Priority",
                             prio == 1 ? "1 (Highest)" : prio == 5 ? "5 (Lowest)" : "3 (Normal)", nullptr);
    g_mime_object_set_header(kopf, "Importance", prio == 1 ? "high" : prio == 5 ? "low" : "normal", nullptr);
    if (readReceipt) {
        // Read receipts go back to the envelope sender.
        g_mime_object_set_header(kopf, "Disposition-Notification-To", ("<" + absender + ">").constData(), nullptr);
    }

    // Plain text alone, or multipart/alternative with plain then HTML, and all of it wrapped in
    // multipart/mixed when there are attachments; after each add the container holds its own
    // reference, so the local one is dropped.
    GMimeObject *rumpf = GMIME_OBJECT(textTeil("plain", bodyText));
    if (!htmlText.isEmpty()) {
        GMimeMultipart *alt = g_mime_multipart_new_with_subtype("alternative");
        g_mime_multipart_add(alt, rumpf);
        g_object_unref(rumpf);
        GMimeTextPart *html = textTeil("html", htmlText);
        g_mime_multipart_add(alt, GMIME_OBJECT(html));
        g_object_unref(html);
        rumpf = GMIME_OBJECT(alt);
    }
    if (!m_anhaenge.isEmpty()) {
        GMimeMultipart *gemischt = g_mime_multipart_new_with_subtype("mixed");
        g_mime_multipart_add(gemischt, rumpf);
        g_object_unref(rumpf);
        rumpf = GMIME_OBJECT(gemischt);
        QMimeDatabase typen;
        for (const QString &pfad : m_anhaenge) {
            const QFileInfo info(pfad);
            // Announced per attachment, before the file is read or packed.
            emit encoding(info.fileName());
            QFile f(pfad);
            if (!f.open(QIODevice::ReadOnly)) {
                m_fehler = QStringLiteral("Die Anlage \"%1\" kann nicht gelesen werden: %2").arg(pfad, f.errorString());
                // Releasing `rumpf` frees the body tree built so far; the guard above releases the
                // message.
                g_object_unref(rumpf);
                return false;
            }
            QByteArray inhalt = f.readAll();
            QString anhangName = info.fileName();
            QByteArray typ = typen.mimeTypeForFile(info).name().toLatin1();
            // The threshold is in KB and 0 or less turns packing off: with 100, a file of 150000
            // bytes (more than 102400) is sent as "name.zip" of type application/zip.
            if (zipThresholdKB > 0 && inhalt.size() > qint64(zipThresholdKB) * 1024) {
                inhalt = gezippt(anhangName, inhalt, m_fehler);
                if (inhalt.isEmpty()) {
                    g_object_unref(rumpf);
                    return false;
                }
                anhangName += QStringLiteral(".zip");
                typ = "application/zip";
            }
            // A file whose type comes back empty goes out as application/octet-stream.
            GMimePart *teil = anhangTeil(anhangName, inhalt, typ.isEmpty() ? QByteArray("application/octet-stream") : typ);
            g_mime_multipart_add(gemischt, GMIME_OBJECT(teil));
            g_object_unref(teil);
        }
    }
    g_mime_message_set_mime_part(m, rumpf);
    g_object_unref(rumpf);

    // A copy of the default options, so the CRLF line ends asked for by SMTP do not change GMime's
    // defaults elsewhere.
    GMimeFormatOptions *format = g_mime_format_options_clone(g_mime_format_options_get_default());
    g_mime_format_options_set_newline_format(format, GMIME_NEWLINE_FORMAT_DOS);
    GMimeStream *strom = g_mime_stream_mem_new();
    g_mime_object_write_to_stream(GMIME_OBJECT(m), format, strom);
    g_mime_format_options_free(format);
    GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(strom));
    // The bytes are copied out before the stream, which owns them, is released.
    nachricht = QByteArray(reinterpret_cast<const char *>(bytes->data), qsizetype(bytes->len));
    g_object_unref(strom);
    return true;
}

// Runs one libcurl transfer: with `nurAnmelden` only the connection to the server, otherwise the
// whole mail transaction. It returns false with m_fehler set, and with m_klartextFrage set when
// the user must decide about sending in the clear. The loop runs a second time at most,
// unencrypted, and only when `schutz` allows it.
bool SmtpClient::sitzung(bool nurAnmelden, const QByteArray &nachricht, const QByteArray &absender,
                         const QList<QByteArray> &empfaenger)
{
    m_fehler.clear();
    const QString server = serverName.trimmed();
    if (server.isEmpty()) {
        m_fehler = QStringLiteral("Es ist kein SMTP-Server angegeben.");
        return false;
    }
    // Checked here because libcurl would otherwise turn a bad port into a less clear error.
    if (port < 1 || port > 65535) {
        m_fehler = QStringLiteral("Der Port %1 ist ungültig (1 bis 65535).").arg(port);
        return false;
    }
    // A CR, LF or NUL in these is refused before anything reaches libcurl.
    for (const QString &s : {server, userName, password})
        for (QChar c : s)
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0)) {
                m_fehler = QStringLiteral("Server, Benutzername oder Kennwort ist ungültig.");
                return false;
            }

    // The address is put together part by part, so a server name cannot change the request.
    CURLU *url = curl_url();
    // Any other port uses "smtp", and encryption there is left to schutz.einrichten below.
    const QByteArray schema = port == tlsPort ? "smtps" : "smtp";
    const bool urlOk = curl_url_set(url, CURLUPART_SCHEME, schema.constData(), 0) == CURLUE_OK
                       && curl_url_set(url, CURLUPART_HOST, server.toUtf8().constData(), 0) == CURLUE_OK
                       && curl_url_set(url, CURLUPART_PORT, QByteArray::number(port).constData(), 0) == CURLUE_OK;
    if (!urlOk) {
        curl_url_cleanup(url);
        m_fehler = QStringLiteral("Der Servername \"%1\" ist ungültig.").arg(server);
        return false;
    }
    // Built from service, server, port and user, it decides about sending in the clear after a TLS
    // failure and is told when TLS worked.
    const Verbindungsschutz schutz(Dienst::Smtp, server, port, userName);
    bool ohneTls = false;
    m_hinweis.clear();
    m_klartextFrage = false;
    // `continue` happens only in the Klartext case, which also sets `ohneTls`; the check
    // `!ohneTls` then keeps a second failure from looping again.
    for (;;) {
        CURL *c = curl_easy_init();
        curl_easy_setopt(c, CURLOPT_CURLU, url);
        const QByteArray user = userName.toUtf8(), pass = password.toUtf8();
        if (useAuthentication) {
            curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(c, CURLOPT_PASSWORD, pass.constData());
        }
        // TLS or nothing; in the clear only as the account's rule allows (below).
        schutz.einrichten(c, ohneTls);
        // At least one second, used for connecting, for each server answer and as the time the
        // transfer may move less than one byte per second.
        const long frist = std::max(1, timeoutSeconds);
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, frist);
        curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, frist);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, frist);
        // An overall limit besides: a server that takes a byte now and then still ends, later for a
        // larger message.
        curl_easy_setopt(c, CURLOPT_TIMEOUT, long(2 * frist + 60 + nachricht.size() / 4096));

        struct Antworten {
            QByteArray letzte;
            QByteArray abgelehnt;  // the server's last 4xx or 5xx answer
            bool starttls = false; // offered in the answer to EHLO
        } antworten;
        curl_easy_setopt(c, CURLOPT_HEADERDATA, &antworten);
        // Called for every line the server answers with; at most 2000 bytes are kept.
        // "250-STARTTLS" or "250 STARTTLS" counts as an offer, skipping the code and its
        // separator. Returning `n` tells libcurl the line was taken.
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, +[](char *p, size_t, size_t n, void *u) -> size_t {
            auto *a = static_cast<Antworten *>(u);
            a->letzte = QByteArray(p, qsizetype(qMin<size_t>(n, 2000))).trimmed();
            if (a->letzte.startsWith('4') || a->letzte.startsWith('5'))
                a->abgelehnt = a->letzte;
            if (a->letzte.size() > 4 && a->letzte.startsWith("250") && a->letzte.mid(4).toUpper().startsWith("STARTTLS"))
                a->starttls = true;
            return n;
        });

        curl_slist *rcpt = nullptr;
        // The same `frist` is how long the server may leave the send queue unchanged before the
        // last line.
        Lesen lesen{this, &nachricht, &m_stand, frist};
        // The socket, to see what the server has not taken yet, and to take the line down at a
        // cancel without a word more.
        curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, &lesen);
        // Keeps the socket so the read callback can ask the kernel how much is still unsent.
        curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, +[](void *u, curl_socket_t fd, curlsocktype) -> int {
            static_cast<Lesen *>(u)->sock = fd;
            return CURL_SOCKOPT_OK;
        });
        curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, &lesen);
        curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, +[](void *u, curl_socket_t fd) -> int {
            auto *l = static_cast<Lesen *>(u);
            // SO_LINGER on with a zero time makes close() reset the connection and drop what is
            // queued instead of still delivering it.
            if (l->stand->load() == 1) {
                // Cancelled: what the server has not read yet is thrown away, not sent on.
                linger weg = {};
                weg.l_onoff = 1;
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &weg, sizeof weg);
            }
            // Forgetting the closed descriptor stops the read callback from polling it.
            if (fd == l->sock)
                l->sock = CURL_SOCKET_BAD;
            return ::close(fd);
        });
        if (nurAnmelden) {
            // No mail transaction follows; the session ends once the connection to the server is
            // set up.
            curl_easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
        } else {
            curl_easy_setopt(c, CURLOPT_MAIL_FROM, ("<" + absender + ">").constData());
            // The envelope takes every recipient, Bcc included, as "<address>".
            for (const QByteArray &e : empfaenger)
                rcpt = curl_slist_append(rcpt, ("<" + e + ">").constData());
            curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
            curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
            // libcurl sends its end mark right after exactly this many bytes, so the size must
            // match `nachricht`.
            curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(nachricht.size()));
            curl_easy_setopt(c, CURLOPT_READDATA, &lesen);
            curl_easy_setopt(c, CURLOPT_READFUNCTION, +[](char *p, size_t g, size_t n, void *u) -> size_t {
                auto *l = static_cast<Lesen *>(u);
                if (l->stand->load() == 1)
                    return CURL_READFUNC_ABORT;
                if (!l->gemeldet) {
                    l->gemeldet = true;
                    // Emitted once, when libcurl first asks for message data.
                    emit l->client->sending(QStringLiteral("DATA"));
                }
                size_t rest = size_t(l->daten->size() - l->pos);
                // The last line is held back (libcurl sends the end mark right after the size it
                // was given): before it, everything sent must have reached the server, and until
                // then a cancel still keeps the message from being delivered.
                const qsizetype grenze = l->daten->lastIndexOf('\n', l->daten->size() - 3) + 1;
                if (l->pos < grenze)
                    rest = size_t(grenze - l->pos);
                else if (rest > 0 && l->stand->load() != 2) {
                    QElapsedTimer still;
                    still.start();
                    int offen = -1;
                    for (;;) {
                        int jetzt = 0;
                        // With no known socket, or if ioctl fails, the wait is skipped rather than
                        // blocking.
                        if (l->sock == CURL_SOCKET_BAD || ::ioctl(l->sock, SIOCOUTQ, &jetzt) != 0 || jetzt == 0)
                            break;
                        if (l->stand->load() == 1)
                            return CURL_READFUNC_ABORT;
                        if (jetzt != offen) {
                            offen = jetzt;
                            still.restart();
                        } else if (still.elapsed() > l->frist * 1000) {
                            l->zeit = true;
                            return CURL_READFUNC_ABORT;
                        }
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                    int laeuft = 0;
                    // The last line goes out only when the state was still 0; a 1 set by a cancel
                    // in the meantime makes the swap fail and the transfer abort instead.
                    if (!l->stand->compare_exchange_strong(laeuft, 2))
                        return CURL_READFUNC_ABORT; // cancelled just now
                }
                // At most what libcurl's buffer holds (`g * n`) is copied per call.
                const size_t k = std::min(rest, g * n);
                memcpy(p, l->daten->constData() + l->pos, k);
                l->pos += qsizetype(k);
                return k;
            });
        }
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &lesen);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION,
                         +[](void *u, curl_off_t, curl_off_t, curl_off_t gesamt, curl_off_t jetzt) -> int {
                             auto *l = static_cast<Lesen *>(u);
                             if (gesamt > 0) {
                                 // For example 5000 of 20000 bytes gives 25; only a change is
                                 // signalled.
                                 const int p = int(jetzt * 100 / gesamt);
                                 if (p != l->prozent) {
                                     l->prozent = p;
                                     emit l->client->progress(p);
                                 }
                             }
                             // After the end mark the message is the server's: its answer is awaited.
                             return l->stand->load() == 1 ? 1 : 0;
                         });
        char fehlerPuffer[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, fehlerPuffer);

        const CURLcode rc = curl_easy_perform(c);
        if (rc != CURLE_OK) {
            // Broken off: the line goes down before libcurl's farewell, which would wait for an
            // answer; a message without its end mark is not delivered.
            curl_socket_t sock = CURL_SOCKET_BAD;
            // Shutting the socket down makes libcurl's farewell in cleanup fail at once instead of
            // waiting for an answer; the 1-second response limit caps any wait that is left.
            if (curl_easy_getinfo(c, CURLINFO_ACTIVESOCKET, &sock) == CURLE_OK && sock != CURL_SOCKET_BAD)
                ::shutdown(sock, SHUT_RDWR);
            else if (lesen.sock != CURL_SOCKET_BAD)
                ::shutdown(lesen.sock, SHUT_RDWR);
            curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, 1L);
        }
        curl_easy_cleanup(c);
        curl_slist_free_all(rcpt);
        if (rc == CURLE_OK) {
            curl_url_cleanup(url);
            // Only a session that used TLS is remembered as such for this account.
            if (!ohneTls)
                schutz.tlsMerken();
            if (ohneTls)
                m_hinweis = QStringLiteral("Hinweis: Der Server %1 bietet keine Verschlüsselung an; die Nachricht%2 wurde "
                                           "unverschlüsselt gesendet.")
                                .arg(server, useAuthentication ? QStringLiteral(" und das Kennwort") : QString());
            return true;
        }
        // An EHLO that offered STARTTLS, or an error text with "denied", counts as TLS offered by
        // the server.
        const bool angeboten = antworten.starttls || QByteArray(fehlerPuffer).contains("denied");
        if (rc == CURLE_USE_SSL_FAILED && !ohneTls) {
            // Only a TLS failure on the first, encrypted pass is put to `schutz`; its answer
            // decides whether to retry in the clear, ask the user or refuse.
            switch (schutz.ohneTls(angeboten, port == tlsPort, useAuthentication)) {
            case Verbindungsschutz::Weiter::Klartext:
                // A server that never offered TLS, and no password or the user's yes: once more, in the clear.
                ohneTls = true;
                continue;
            case Verbindungsschutz::Weiter::Fragen:
                curl_url_cleanup(url);
                // The caller sees m_klartextFrage and can ask the user before trying again.
                m_klartextFrage = true;
                m_fehler = schutz.offenText();
                return false;
            case Verbindungsschutz::Weiter::Abgelehnt:
                curl_url_cleanup(url);
                m_fehler = schutz.abgelehntText();
                return false;
            case Verbindungsschutz::Weiter::Nein:
                // Falls through to the error messages below.
                break;
            }
        }
        curl_url_cleanup(url);
        // The last 4xx or 5xx answer is used, not simply the last line, because the farewell may
        // follow it.
        const QByteArray letzteAntwort = antworten.abgelehnt;
        // The order matters: a TLS failure first, then a stall seen by the read callback (`zeit`),
        // then a cancel, then libcurl's own timeout, then a refusal by the server, and libcurl's
        // code last.
        if (rc == CURLE_USE_SSL_FAILED)
            m_fehler = angeboten
                ? QStringLiteral("Der Server %1 bietet eine verschlüsselte Verbindung (STARTTLS) an, hat sie aber verweigert. "
                                 "Es wurde nichts gesendet.").arg(server)
                      + (letzteAntwort.isEmpty() ? QString() : QStringLiteral(" Der Server sagt: ") + QString::fromUtf8(letzteAntwort))
                : QStringLiteral("Der Server %1 bietet keine verschlüsselte Verbindung mehr an, obwohl er sie diesem Konto "
                                 "früher gegeben hat. Es wurde nichts gesendet.").arg(server);
        else if (rc == CURLE_ABORTED_BY_CALLBACK && lesen.zeit)
            m_fehler = QStringLiteral("Der Server antwortet nicht (Zeitüberschreitung nach %1 Sekunden).").arg(frist);
        else if (rc == CURLE_ABORTED_BY_CALLBACK)
            m_fehler = QStringLiteral("Der Vorgang wurde abgebrochen.");
        else if (rc == CURLE_OPERATION_TIMEDOUT)
            m_fehler = QStringLiteral("Der Server antwortet nicht (Zeitüberschreitung nach %1 Sekunden).").arg(frist);
        else if (!letzteAntwort.isEmpty() && (letzteAntwort.startsWith('4') || letzteAntwort.startsWith('5')))
            m_fehler = QStringLiteral("Der Server hat abgelehnt: ") + QString::fromUtf8(letzteAntwort);
        else
            m_fehler = deutscherFehler(int(rc), server, port);
        return false;
    }
}


bool SmtpClient::connect()
{
    // Sets the state back to running, then only tests the connection; the result is kept in
    // m_verbunden.
    m_stand = Laeuft;
    m_verbunden = sitzung(true, {}, {}, {});
    return m_verbunden;
}

// Only the flag is reset; each session already closes its connection when it ends.
void SmtpClient::disconnect() { m_verbunden = false; }

// Returns the message size in bytes, or -1 with m_fehler set; an error writing the copy goes into
// m_kopieFehler and does not change the result.
int SmtpClient::send()
{
    m_stand = Laeuft;
    m_kopieFehler.clear();
    emit sendStart();
    QByteArray nachricht, absender;
    QList<QByteArray> empfaenger;
    if (!buildMessage(nachricht, absender, empfaenger))
        return -1;
    // A cancel while the message was being built, for example during packing, stops before
    // anything goes over the network.
    if (m_stand == Abgebrochen) {
        m_fehler = QStringLiteral("Der Vorgang wurde abgebrochen.");
        return -1;
    }
    if (!sitzung(false, nachricht, absender, empfaenger))
        return -1;
    emit progress(100);
    // The copy exists only for a message the server took; written aside, then renamed.
    if (!copyFile.isEmpty()) {
        // Mail is for its user only, like the inbox.
        QString grund;
        // Written only after the server took the message, readable by its owner alone (0600).
        if (!dateien::SafeFile::writeAll(copyFile, nachricht, &grund, 0600))
            m_kopieFehler = QStringLiteral("Die Kopie \"%1\" kann nicht geschrieben werden: %2").arg(copyFile, grund);
    }
    // The size is capped at INT_MAX so it fits the int result.
    return int(std::min<qsizetype>(nachricht.size(), INT_MAX));
}

} // namespace mail
