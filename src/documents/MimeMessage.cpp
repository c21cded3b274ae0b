#include "documents/MimeMessage.h"

#include "documents/HtmlZeichen.h"
#include "documents/MailKodierung.h"
#include "platform/files/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace dokumente {

using dateien::SafeFile;

namespace {

void gmimeStarten()
{
    static std::once_flag einmal;
    std::call_once(einmal, [] { g_mime_init(); });
}

// A header text as one line: folds undone, control characters but the tab dropped, so
// nothing from outside can end a line where the text is used again.
QString einzeilig(const QString &text)
{
    QString r;
    r.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\t') || (c.category() != QChar::Other_Control && c != QChar(0x2028) && c != QChar(0x2029)))
            r += c;
    }
    return r;
}


} // namespace

QString MimeMessage::Einzeilig(const QString &text) { return einzeilig(text); }

namespace {

QByteArray streamBytes(GMimeStream *strom)
{
    GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(strom));
    return QByteArray(reinterpret_cast<const char *>(bytes->data), qsizetype(bytes->len));
}

// The content of a part without its transfer encoding; an attached message as a message file.
QByteArray entschluesselt(GMimeObject *teil)
{
    GMimeStream *strom = g_mime_stream_mem_new();
    if (GMIME_IS_MESSAGE_PART(teil)) {
        if (GMimeMessage *m = g_mime_message_part_get_message(GMIME_MESSAGE_PART(teil)))
            g_mime_object_write_to_stream(GMIME_OBJECT(m), nullptr, strom);
    } else if (GMIME_IS_PART(teil)) {
        if (GMimeDataWrapper *inhalt = g_mime_part_get_content(GMIME_PART(teil)))
            g_mime_data_wrapper_write_to_stream(inhalt, strom);
    }
    const QByteArray r = streamBytes(strom);
    g_object_unref(strom);
    return r;
}

// A header's value as the message holds it (the first of that name); null when absent.
QByteArray rohKopf(GMimeObject *objekt, const char *name)
{
    GMimeHeaderList *liste = g_mime_object_get_header_list(objekt);
    GMimeHeader *kopf = liste ? g_mime_header_list_get_header(liste, name) : nullptr;
    const char *roh = kopf ? g_mime_header_get_raw_value(kopf) : nullptr;
    return roh ? QByteArray(roh) : QByteArray();
}

// A name as an address list shows it: quoted when it holds a character that ends a name.
QString anzeigeName(const QString &name)
{
    static const QString besondere = QStringLiteral("()<>[]:;@\\,.\"");
    if (!std::any_of(name.begin(), name.end(), [](QChar c) { return besondere.contains(c); }))
        return name;
    QString q = name;
    q.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

void adressenText(InternetAddressList *liste, QStringList &teile)
{
    for (int i = 0, n = internet_address_list_length(liste); i < n; ++i) {
        InternetAddress *a = internet_address_list_get_address(liste, i);
        const QString name = QString::fromUtf8(internet_address_get_name(a)).trimmed();
        if (INTERNET_ADDRESS_IS_GROUP(a)) {
            QStringList mitglieder;
            adressenText(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(a)), mitglieder);
            teile << anzeigeName(name) + QStringLiteral(": ") + mitglieder.join(QStringLiteral(", ")) + QLatin1Char(';');
        } else if (INTERNET_ADDRESS_IS_MAILBOX(a)) {
            // the address as written, not in its ASCII form ("müller.de", not "xn--mller-kva.de")
            const QString adresse = QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)));
            if (name.isEmpty())
                teile << adresse;
            else if (adresse.isEmpty())
                teile << anzeigeName(name);
            else
                teile << anzeigeName(name) + QStringLiteral(" <") + adresse + QLatin1Char('>');
        }
    }
}

// An address header as one line: names decoded, addresses as the mail writes them.
QString adressen(GMimeObject *nachricht, const char *kopf)
{
    const QByteArray roh = rohKopf(nachricht, kopf);
    if (roh.trimmed().isEmpty())
        return QString();
    const QByteArray wert = mailkodierung::kopfFuerAdressen(roh);
    InternetAddressList *liste = internet_address_list_parse(nullptr, wert.constData());
    if (!liste)
        return QString();
    QStringList teile;
    adressenText(liste, teile);
    g_object_unref(liste);
    return einzeilig(teile.join(QStringLiteral(", ")));
}

// The file name a part carries (Content-Disposition's "filename", else Content-Type's "name");
// null when it has none.
QString dateiname(GMimeObject *teil)
{
    QString name = mailkodierung::parameter(rohKopf(teil, "Content-Disposition"), "filename");
    if (name.isNull())
        name = mailkodierung::parameter(rohKopf(teil, "Content-Type"), "name");
    if (name.isNull() && GMIME_IS_PART(teil))
        if (const char *g = g_mime_part_get_filename(GMIME_PART(teil)))
            name = QString::fromUtf8(g);
    return name.isNull() ? name : einzeilig(name);
}

// A Content-Type without "/" names no type; such a part is plain text (RFC 2045).
bool ohneTyp(GMimeObject *teil)
{
    const QByteArray roh = rohKopf(teil, "Content-Type");
    return !roh.isNull() && !roh.left(roh.indexOf(';') < 0 ? roh.size() : roh.indexOf(';')).contains('/');
}

// The text of a text part in its charset; bytes its charset does not hold are read as Windows-1252.
QString teilText(GMimeObject *teil)
{
    const char *zeichensatz = g_mime_object_get_content_type_parameter(teil, "charset");
    return mailkodierung::text(entschluesselt(teil), zeichensatz ? QByteArray(zeichensatz) : QByteArray());
}

// Deepest nesting of multiparts and attached messages, counted without recursion; the count
// stops as soon as it passes `grenze`.
int verschachtelung(GMimeObject *wurzel, int grenze)
{
    std::vector<std::pair<GMimeObject *, int>> offen{{wurzel, 1}};
    int tiefste = 0;
    while (!offen.empty() && tiefste <= grenze) {
        const auto oben = offen.back();
        offen.pop_back();
        GMimeObject *teil = oben.first;
        const int tiefe = oben.second;
        if (!teil)
            continue;
        tiefste = std::max(tiefste, tiefe);
        if (GMIME_IS_MULTIPART(teil)) {
            GMimeMultipart *mp = GMIME_MULTIPART(teil);
            for (int i = 0, n = g_mime_multipart_get_count(mp); i < n; ++i)
                offen.emplace_back(g_mime_multipart_get_part(mp, i), tiefe + 1);
        } else if (GMIME_IS_MESSAGE_PART(teil)) {
            if (GMimeMessage *m = g_mime_message_part_get_message(GMIME_MESSAGE_PART(teil)))
                offen.emplace_back(g_mime_message_get_mime_part(m), tiefe + 1);
        }
    }
    return tiefste;
}

// Whether anything but blanks follows the header block.
bool hatRumpf(const QByteArray &data)
{
    qsizetype ende = data.indexOf("\n\n");
    const qsizetype crlf = data.indexOf("\r\n\r\n");
    if (crlf >= 0 && (ende < 0 || crlf < ende))
        ende = crlf;
    if (ende < 0)
        return false;
    return !data.mid(ende).trimmed().isEmpty();
}

// The mail as the parser gets it. Lines of blanks before the headers go (the parser finds no
// message behind them). Of two or more Content-Type headers of the mail one stays: the first
// multipart whose boundary the body uses, else the first (the others would hide the body's
// structure or its text); `zeichensatz` then gets the charset a text type among them names.
QByteArray vorbereitet(const QByteArray &data, bool &mehrereTypen, QByteArray &zeichensatz)
{
    mehrereTypen = false;
    qsizetype start = 0;
    for (qsizetype e = data.indexOf('\n'); e >= 0; e = data.indexOf('\n', start)) {
        const QByteArrayView zeile = QByteArrayView(data).sliced(start, e - start);
        // a line of blanks goes; an empty one stays (it ends a header block that is empty)
        if (!zeile.trimmed().isEmpty() || (zeile.front() != ' ' && zeile.front() != '\t'))
            break;
        start = e + 1;
    }
    const QByteArrayView mail = QByteArrayView(data).sliced(start);
    // the header block's lines: [begin, end) of each header with its continuation lines
    struct Kopf { qsizetype anfang, ende; };
    std::vector<Kopf> typen;
    qsizetype i = 0, kopfEnde = mail.size();
    while (i < mail.size()) {
        qsizetype e = mail.indexOf('\n', i);
        e = e < 0 ? mail.size() : e + 1;
        const QByteArrayView zeile = mail.sliced(i, e - i);
        if (zeile.trimmed().isEmpty()) {
            kopfEnde = e;
            break;
        }
        if (zeile.size() > 13 && zeile.first(13).compare("content-type:", Qt::CaseInsensitive) == 0)
            typen.push_back({i, e});
        else if ((zeile[0] == ' ' || zeile[0] == '\t') && !typen.empty() && typen.back().ende == i)
            typen.back().ende = e;
        i = e;
    }
    if (typen.size() < 2)
        return start == 0 ? data : mail.toByteArray();
    mehrereTypen = true;
    const QByteArrayView rumpf = mail.sliced(std::min(kopfEnde, mail.size()));
    size_t bleibt = 0;
    for (size_t k = 0; k < typen.size(); ++k) {
        const QByteArray wert = mail.sliced(typen[k].anfang + 13, typen[k].ende - typen[k].anfang - 13).toByteArray();
        if (wert.trimmed().toLower().startsWith("multipart/")) {
            const QString grenze = mailkodierung::parameter(wert, "boundary");
            const QByteArray trenner = "--" + grenze.toUtf8();
            if (!grenze.isEmpty() && (rumpf.startsWith(trenner) || rumpf.indexOf("\n" + trenner) >= 0)) {
                bleibt = k;
                break;
            }
        }
    }
    QByteArray r;
    r.reserve(mail.size());
    qsizetype bis = 0;
    for (size_t k = 0; k < typen.size(); ++k) {
        if (k == bleibt)
            continue;
        const QByteArray wert = mail.sliced(typen[k].anfang + 13, typen[k].ende - typen[k].anfang - 13).toByteArray();
        if (wert.trimmed().toLower().startsWith("text/") && zeichensatz.isEmpty())
            zeichensatz = mailkodierung::parameter(wert, "charset").toLatin1();
        r += mail.sliced(bis, typen[k].anfang - bis);
        bis = typen[k].ende;
    }
    r += mail.sliced(bis);
    return r;
}

QString zeilenendenCrLf(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

} // namespace

struct MimeMessage::Daten {
    GMimeMessage *nachricht = nullptr;
    QString text, html;
    struct Anhang {
        GMimeObject *teil;
        QString name;
        qint64 groesse = -1; // counted when first asked
    };
    std::vector<Anhang> anhaenge;
    QString speicherfehler;
    ~Daten()
    {
        if (nachricht)
            g_object_unref(nachricht);
    }
};

MimeMessage::MimeMessage() : d(std::make_unique<Daten>()) { gmimeStarten(); }
MimeMessage::~MimeMessage() = default;

bool MimeMessage::LoadFromFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return LoadFromData(f.readAll());
}

bool MimeMessage::LoadFromData(const QByteArray &data)
{
    d = std::make_unique<Daten>();
    if (data.trimmed().isEmpty())
        return false;
    bool mehrereTypen = false;
    QByteArray zeichensatz;
    const QByteArray mail = vorbereitet(data, mehrereTypen, zeichensatz);
    GMimeStream *strom = g_mime_stream_mem_new_with_buffer(mail.constData(), size_t(mail.size()));
    GMimeParser *parser = g_mime_parser_new_with_stream(strom);
    g_object_unref(strom);
    GMimeMessage *m = g_mime_parser_construct_message(parser, nullptr);
    g_object_unref(parser);
    if (!m)
        return false;
    d->nachricht = m;

    GMimeObject *wurzel = g_mime_message_get_mime_part(m);
    if (!wurzel) {
        // Headers only: no body.
        return true;
    }
    // Nesting this deep is no real mail; further down the parser gives up, and the text in
    // there would be lost without a word.
    if (verschachtelung(wurzel, MaxVerschachtelung) > MaxVerschachtelung) {
        d = std::make_unique<Daten>();
        return false;
    }
    // The mail's own parts in order; an attached message is an attachment, and its text is read
    // only when the mail has none of its own (a mail forwarded as it is).
    int teile = 0;
    std::vector<GMimeMessage *> angehaengt;
    auto ansehen = [this, &teile, &angehaengt](GMimeObject *teil) {
        if (GMIME_IS_MESSAGE_PART(teil)) {
            ++teile;
            GMimeMessage *innen = g_mime_message_part_get_message(GMIME_MESSAGE_PART(teil));
            QString name = dateiname(teil);
            if (name.isEmpty() && innen)
                name = einzeilig(mailkodierung::kopfText(rohKopf(GMIME_OBJECT(innen), "Subject"))).trimmed();
            if (name.isEmpty())
                name = QStringLiteral("Nachricht");
            if (!name.endsWith(QLatin1String(".eml"), Qt::CaseInsensitive))
                name += QStringLiteral(".eml");
            d->anhaenge.push_back({teil, SichererName(name)});
            if (innen)
                angehaengt.push_back(innen);
            return;
        }
        if (!GMIME_IS_PART(teil))
            return;
        ++teile;
        GMimePart *p = GMIME_PART(teil);
        if (g_mime_part_is_attachment(p)) {
            d->anhaenge.push_back({teil, SichererName(dateiname(teil))});
            return;
        }
        GMimeContentType *typ = g_mime_object_get_content_type(teil);
        const bool klartext = g_mime_content_type_is_type(typ, "text", "plain") || ohneTyp(teil);
        if (klartext && d->text.isEmpty())
            d->text = teilText(teil);
        else if (g_mime_content_type_is_type(typ, "text", "html") && d->html.isEmpty())
            d->html = teilText(teil);
        else if (const QString name = dateiname(teil); !name.isNull())
            d->anhaenge.push_back({teil, SichererName(name)});
    };
    const auto gehen = [&ansehen](GMimeObject *wurzel) {
        std::vector<GMimeObject *> offen{wurzel};
        while (!offen.empty()) {
            GMimeObject *teil = offen.back();
            offen.pop_back();
            if (GMIME_IS_MULTIPART(teil)) {
                GMimeMultipart *mp = GMIME_MULTIPART(teil);
                for (int i = g_mime_multipart_get_count(mp) - 1; i >= 0; --i)
                    offen.push_back(g_mime_multipart_get_part(mp, i));
            } else if (teil) {
                ansehen(teil);
            }
        }
    };
    gehen(wurzel);
    // A mail with two Content-Type headers whose text stands before its first part (where
    // mailers put what no part holds): that text is its own.
    if (mehrereTypen && d->text.isEmpty() && d->html.isEmpty() && GMIME_IS_MULTIPART(wurzel))
        if (const char *vorn = g_mime_multipart_get_prologue(GMIME_MULTIPART(wurzel)))
            if (!QByteArray(vorn).trimmed().isEmpty())
                d->text = mailkodierung::text(QByteArray(vorn).trimmed(), zeichensatz);
    // No text of its own: the text of the first attached message that has one.
    for (size_t k = 0; k < angehaengt.size() && d->text.isEmpty() && d->html.isEmpty(); ++k) {
        GMimeObject *innen = g_mime_message_get_mime_part(angehaengt[k]);
        if (!innen)
            continue;
        const size_t anhaenge = d->anhaenge.size();
        gehen(innen);
        d->anhaenge.resize(anhaenge); // the list shows the mail's own attachments
    }
    if (teile == 0 && hatRumpf(mail)) {
        // A body came in, but no part of it could be told apart (a multipart without its
        // boundary, or with another one than its parts use): broken.
        d = std::make_unique<Daten>();
        return false;
    }
    return true;
}

bool MimeMessage::isLoaded() const { return d->nachricht != nullptr; }

QString MimeMessage::Subject() const
{
    return d->nachricht ? einzeilig(mailkodierung::kopfText(rohKopf(GMIME_OBJECT(d->nachricht), "Subject"))) : QString();
}
QString MimeMessage::From() const
{
    if (!d->nachricht)
        return {};
    const QString von = adressen(GMIME_OBJECT(d->nachricht), "From");
    // a sender that cannot be read as addresses is shown as the header holds it
    return von.isEmpty() ? einzeilig(Header(QStringLiteral("From"))).trimmed() : von;
}
QString MimeMessage::To() const
{
    return d->nachricht ? adressen(GMIME_OBJECT(d->nachricht), "To") : QString();
}
QString MimeMessage::Cc() const
{
    return d->nachricht ? adressen(GMIME_OBJECT(d->nachricht), "Cc") : QString();
}
QString MimeMessage::ReplyTo() const
{
    return d->nachricht ? adressen(GMIME_OBJECT(d->nachricht), "Reply-To") : QString();
}
QDateTime MimeMessage::Date() const
{
    if (!d->nachricht)
        return {};
    GDateTime *dt = g_mime_message_get_date(d->nachricht);
    if (!dt)
        return {};
    return QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(dt));
}
QString MimeMessage::Header(const QString &name) const
{
    if (!d->nachricht)
        return {};
    const QByteArray roh = rohKopf(GMIME_OBJECT(d->nachricht), name.toUtf8().constData());
    return roh.isNull() ? QString() : einzeilig(mailkodierung::kopfText(roh));
}

QString MimeMessage::TextBody() const { return zeilenendenCrLf(d->text); }
QString MimeMessage::HtmlBody() const { return d->html; }
QStringList MimeMessage::AttachmentNames() const
{
    QStringList r;
    for (const auto &a : d->anhaenge)
        r << a.name;
    return r;
}

int MimeMessage::AttachmentCount() const { return int(d->anhaenge.size()); }

QString MimeMessage::AttachmentName(int i) const
{
    return i >= 0 && i < AttachmentCount() ? d->anhaenge[size_t(i)].name : QString();
}

qint64 MimeMessage::AttachmentSize(int i) const
{
    if (i < 0 || i >= AttachmentCount())
        return -1;
    auto &a = d->anhaenge[size_t(i)];
    if (a.groesse < 0)
        a.groesse = entschluesselt(a.teil).size();
    return a.groesse;
}

QString MimeMessage::SaveError() const { return d->speicherfehler; }

bool MimeMessage::SaveAttachment(int i, const QString &path, const Fortschritt &fortschritt)
{
    d->speicherfehler.clear();
    if (i < 0 || i >= AttachmentCount()) {
        d->speicherfehler = QStringLiteral("Diese Anlage gibt es nicht.");
        return false;
    }
    const QByteArray inhalt = entschluesselt(d->anhaenge[size_t(i)].teil);
    // Written beside the target and renamed at the end: a cancel or a failure leaves no part of
    // it. What a killed save left in that folder (its owner surely gone) goes first.
    SafeFile::removeAllLeftovers(QFileInfo(path).absolutePath());
    SafeFile datei(path);
    auto fehler = [&] {
        d->speicherfehler =
            QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(path, datei.error());
        return false;
    };
    if (!datei.open())
        return fehler();
    constexpr qint64 Stueck = 64 * 1024;
    const qint64 groesse = inhalt.size();
    qint64 pos = 0;
    do {
        const qint64 n = std::min(Stueck, groesse - pos);
        if (n > 0 && !datei.write(inhalt.constData() + pos, n))
            return fehler();
        pos += n;
        if (fortschritt && fortschritt(pos, groesse)) {
            d->speicherfehler = QStringLiteral("Abgebrochen.");
            datei.discard();
            return false;
        }
    } while (pos < groesse);
    if (!datei.commit())
        return fehler();
    return true;
}

QString MimeMessage::SichererName(const QString &name)
{
    QString basis = name;
    const qsizetype schnitt = std::max(basis.lastIndexOf(QLatin1Char('/')), basis.lastIndexOf(QLatin1Char('\\')));
    if (schnitt >= 0)
        basis = basis.mid(schnitt + 1);
    static const QString reserviert = QStringLiteral("<>:\"|?*");
    QString r;
    for (QChar c : basis) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || reserviert.contains(c))
            continue;
        r += c;
    }
    r = r.trimmed();
    while (r.endsWith(QLatin1Char('.')))
        r.chop(1);
    while (r.startsWith(QLatin1Char('.')))
        r.remove(0, 1);
    // Room for the rename's suffix in a file system's 255 bytes; a shortened name keeps its
    // extension (the save dialog offers its type by it).
    if (r.toUtf8().size() > 200) {
        const qsizetype punkt = r.lastIndexOf(QLatin1Char('.'));
        const QString endung = punkt > 0 && r.size() - punkt <= 17 ? r.mid(punkt) : QString();
        QString stamm = endung.isEmpty() ? r : r.left(punkt);
        while (!stamm.isEmpty() && (stamm + endung).toUtf8().size() > 200)
            stamm.chop(stamm.size() > 1 && stamm.back().isLowSurrogate() ? 2 : 1);
        r = stamm.trimmed() + endung;
    }
    r = r.trimmed();
    return r.isEmpty() ? QStringLiteral("Anlage") : r;
}

QString MimeMessage::TextToHtml(const QString &text, const QString &schrift)
{
    const QByteArray ein = zeilenendenCrLf(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).toUtf8();
    GMimeStream *ziel = g_mime_stream_mem_new();
    GMimeStream *filter = g_mime_stream_filter_new(ziel);
    GMimeFilter *html = g_mime_filter_html_new(GMIME_FILTER_HTML_CONVERT_NL | GMIME_FILTER_HTML_CONVERT_SPACES, 0);
    g_mime_stream_filter_add(GMIME_STREAM_FILTER(filter), html);
    g_object_unref(html);
    g_mime_stream_write(filter, ein.constData(), size_t(ein.size()));
    g_mime_stream_flush(filter);
    g_object_unref(filter);
    GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(ziel));
    const QString rumpf = QString::fromUtf8(reinterpret_cast<const char *>(bytes->data), qsizetype(bytes->len));
    g_object_unref(ziel);
    return QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body style=\"font-family: '%1'\">%2</body></html>")
        .arg(schrift.toHtmlEscaped().remove(QLatin1Char('\'')), rumpf);
}

namespace {

bool istBlock(QStringView name)
{
    static const QStringList bloecke = {
        QStringLiteral("p"), QStringLiteral("div"), QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"),
        QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("li"), QStringLiteral("ul"),
        QStringLiteral("ol"), QStringLiteral("dl"), QStringLiteral("dt"), QStringLiteral("dd"), QStringLiteral("tr"),
        QStringLiteral("table"), QStringLiteral("blockquote"), QStringLiteral("hr"), QStringLiteral("address"),
        QStringLiteral("center"), QStringLiteral("form"), QStringLiteral("section"), QStringLiteral("article"),
        QStringLiteral("header"), QStringLiteral("footer"), QStringLiteral("nav"), QStringLiteral("aside"),
        QStringLiteral("main"), QStringLiteral("figure"), QStringLiteral("figcaption"), QStringLiteral("caption"),
        QStringLiteral("body"), QStringLiteral("html"), QStringLiteral("thead"), QStringLiteral("tbody"),
        QStringLiteral("tfoot"), QStringLiteral("fieldset"), QStringLiteral("legend"), QStringLiteral("details"),
        QStringLiteral("summary")};
    for (const QString &b : bloecke)
        if (name == b)
            return true;
    return false;
}

} // namespace

// One pass over the text, no tree and no stack: the time grows with the length only, and no
// nesting can make it deeper. Blocks and <br> make line breaks, cells a tab; script, style, title,
// template and noscript are left out; white space is collapsed outside <pre>; character
// references are decoded as browsers do (HtmlZeichen).
QString MimeMessage::HtmlToText(const QString &html)
{
    const qsizetype n = html.size();
    const QChar *h = html.constData();
    QString aus;
    aus.reserve(qMin<qsizetype>(n, 1 << 20));
    bool leerraum = false; // a blank is due before the next text
    int pre = 0;
    const auto umbruch = [&](bool immer) {
        while (aus.endsWith(QLatin1Char(' ')) || aus.endsWith(QLatin1Char('\t')))
            aus.chop(1);
        if (immer || (!aus.isEmpty() && !aus.endsWith(QLatin1Char('\n'))))
            aus += QLatin1Char('\n');
        leerraum = false;
    };
    const auto istLeer = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
               || c == QLatin1Char('\f');
    };
    const auto text = [&](QChar c) {
        if (pre == 0 && istLeer(c)) {
            leerraum = true;
            return;
        }
        if (pre > 0 && c == QLatin1Char('\r'))
            return;
        if (leerraum && !aus.isEmpty() && !aus.endsWith(QLatin1Char('\n')) && !aus.endsWith(QLatin1Char('\t')))
            aus += QLatin1Char(' ');
        leerraum = false;
        aus += c == QChar::Nbsp ? QChar(QLatin1Char(' ')) : c; // a fixed blank: never collapsed
    };
    const auto istBuchstabe = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
               || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    };
    // Where the next tag begins ("<" and a letter, "</" or "<!") at or after `ab`; n when none.
    const auto naechsterTag = [&](qsizetype ab) {
        for (qsizetype k = html.indexOf(QLatin1Char('<'), ab); k >= 0 && k + 1 < n;
             k = html.indexOf(QLatin1Char('<'), k + 1))
            if (h[k + 1].isLetter() || h[k + 1] == QLatin1Char('/') || h[k + 1] == QLatin1Char('!'))
                return k;
        return n;
    };
    // Searches whose starting points only grow: the last answer per text searched is kept while
    // it still holds, so many unclosed elements do not each search the rest of the mail again.
    QHash<QString, std::pair<qsizetype, qsizetype>> gesucht; // text -> (from, found or -1)
    const auto finden = [&](const QString &such, qsizetype ab, bool tagName) {
        const auto it = gesucht.constFind(such);
        if (it != gesucht.constEnd() && ab >= it->first && (it->second < 0 || ab <= it->second))
            return it->second;
        qsizetype k = html.indexOf(such, ab, Qt::CaseInsensitive);
        // "</name" followed by a letter is another tag ("</names")
        while (tagName && k >= 0 && k + such.size() < n && istBuchstabe(h[k + such.size()]))
            k = html.indexOf(such, k + 1, Qt::CaseInsensitive);
        gesucht.insert(such, {ab, k});
        return k;
    };
    const auto endTag = [&](const QString &name, qsizetype ab) { return finden(QStringLiteral("</") + name, ab, true); };
    const qsizetype letztesZitat[2] = {html.lastIndexOf(QLatin1Char('"')), html.lastIndexOf(QLatin1Char('\''))};
    const qsizetype letztesGroesser = html.lastIndexOf(QLatin1Char('>'));
    QString zeichen;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = h[i];
        if (c == QLatin1Char('&')) {
            const qsizetype k = htmlzeichen::lesen(QStringView(h + i, n - i), zeichen);
            if (k == 0) {
                text(c);
                ++i;
                continue;
            }
            for (QChar z : zeichen) {
                if (z == QLatin1Char('\n'))
                    umbruch(true);
                else if (z.unicode() < 0x20 && z != QLatin1Char('\t'))
                    text(QLatin1Char(' '));
                else
                    text(z);
            }
            i += k;
            continue;
        }
        if (c != QLatin1Char('<')) {
            text(c);
            ++i;
            continue;
        }
        // A comment, a declaration or a processing instruction: skipped whole.
        if (QStringView(h + i, n - i).startsWith(u"<!--")) {
            const qsizetype ende = html.indexOf(QLatin1String("-->"), i + 4);
            i = ende < 0 ? n : ende + 3;
            continue;
        }
        if (i + 1 < n && (h[i + 1] == QLatin1Char('!') || h[i + 1] == QLatin1Char('?'))) {
            const qsizetype ende = html.indexOf(QLatin1Char('>'), i + 2);
            i = ende < 0 ? n : ende + 1;
            continue;
        }
        qsizetype j = i + 1;
        const bool schliessend = j < n && h[j] == QLatin1Char('/');
        if (schliessend)
            ++j;
        const qsizetype nameAnfang = j;
        while (j < n && istBuchstabe(h[j]) && j - nameAnfang < 32)
            ++j;
        if (j == nameAnfang || !(h[nameAnfang].isLetter())) {
            text(c); // "<" as text: "a < b", "<3"
            ++i;
            continue;
        }
        const QString name = QStringView(h + nameAnfang, j - nameAnfang).toString().toLower();
        // The attributes up to ">". As browsers read them, a quote opens a value only right after
        // "=" ('<a href=x" title=y>' and '<td width="5"">' hold no quoted value); a value whose quote
        // is never closed, or whose closing quote lies past the start of another tag, was a slip:
        // the tag then ends at its first ">", so the rest of the mail stays text.
        bool nachGleich = false;
        while (j < n) {
            const QChar d = h[j];
            if (d == QLatin1Char('>'))
                break;
            if (d == QLatin1Char('=')) {
                nachGleich = true;
                ++j;
                continue;
            }
            if (nachGleich && (d == QLatin1Char('"') || d == QLatin1Char('\''))) {
                const qsizetype zu = j < letztesZitat[d == QLatin1Char('"') ? 0 : 1] ? html.indexOf(d, j + 1) : -1;
                if (zu < 0 || QStringView(h + j + 1, zu - j - 1).contains(QLatin1Char('<'))) {
                    const qsizetype gt = j < letztesGroesser ? html.indexOf(QLatin1Char('>'), j + 1) : -1;
                    j = gt < 0 ? n : gt;
                    break;
                }
                j = zu + 1;
                nachGleich = false;
                continue;
            }
            if (!istLeer(d))
                nachGleich = false;
            ++j;
        }
        i = j < n ? j + 1 : n;
        if (!schliessend && (name == u"script" || name == u"style" || name == u"title" || name == u"template"
                             || name == u"noscript")) {
            // Left out up to the closing tag. A title or style that is never closed ends where the
            // next tag begins, a script at the end of the head (or else there too); a template or
            // noscript that is never closed is read.
            const qsizetype ende = endTag(name, i);
            if (ende >= 0) {
                const qsizetype zu = html.indexOf(QLatin1Char('>'), ende);
                i = zu < 0 ? n : zu + 1;
            } else if (name == u"script") {
                qsizetype kopfEnde = endTag(QStringLiteral("head"), i);
                const qsizetype rumpf = finden(QStringLiteral("<body"), i, false);
                if (kopfEnde < 0 || (rumpf >= 0 && rumpf < kopfEnde))
                    kopfEnde = rumpf;
                i = kopfEnde >= 0 ? kopfEnde : naechsterTag(i);
            } else if (name == u"title" || name == u"style") {
                i = naechsterTag(i);
            }
            continue;
        }
        if (name == u"br") {
            umbruch(true);
        } else if (name == u"pre") {
            umbruch(false);
            pre = schliessend ? qMax(0, pre - 1) : qMin(pre + 1, 1000);
        } else if (name == u"td" || name == u"th") {
            if (!schliessend && !aus.isEmpty() && !aus.endsWith(QLatin1Char('\n'))) {
                while (aus.endsWith(QLatin1Char(' ')))
                    aus.chop(1);
                aus += QLatin1Char('\t');
                leerraum = false;
            }
        } else if (istBlock(name)) {
            umbruch(false);
        }
    }
    return zeilenendenCrLf(aus.trimmed());
}

} // namespace dokumente
