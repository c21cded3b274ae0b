#include "documents/MimeMessage.h"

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

QString ausUtf8(const char *s) { return s ? einzeilig(QString::fromUtf8(s)) : QString(); }

} // namespace

QString MimeMessage::Einzeilig(const QString &text) { return einzeilig(text); }

namespace {

QByteArray entschluesselt(GMimePart *teil)
{
    GMimeDataWrapper *inhalt = g_mime_part_get_content(teil);
    if (!inhalt)
        return {};
    GMimeStream *strom = g_mime_stream_mem_new();
    g_mime_data_wrapper_write_to_stream(inhalt, strom);
    GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(strom));
    QByteArray r(reinterpret_cast<const char *>(bytes->data), qsizetype(bytes->len));
    g_object_unref(strom);
    return r;
}

QString adressen(InternetAddressList *liste)
{
    if (!liste || internet_address_list_length(liste) == 0)
        return QString();
    char *s = internet_address_list_to_string(liste, nullptr, FALSE);
    QString r = ausUtf8(s);
    g_free(s);
    return r;
}

QString teilText(GMimeObject *teil)
{
    if (!GMIME_IS_TEXT_PART(teil))
        return QString();
    char *s = g_mime_text_part_get_text(GMIME_TEXT_PART(teil));
    QString r = s ? QString::fromUtf8(s) : QString();
    g_free(s);
    return r;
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
        GMimePart *teil;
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
    GMimeStream *strom = g_mime_stream_mem_new_with_buffer(data.constData(), size_t(data.size()));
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
    GMimePartIter *iter = g_mime_part_iter_new(wurzel);
    int teile = 0;
    auto ansehen = [this, &teile](GMimeObject *teil) {
        if (!GMIME_IS_PART(teil))
            return;
        ++teile;
        GMimePart *p = GMIME_PART(teil);
        if (g_mime_part_is_attachment(p)) {
            d->anhaenge.push_back({p, SichererName(ausUtf8(g_mime_part_get_filename(p)))});
            return;
        }
        GMimeContentType *typ = g_mime_object_get_content_type(teil);
        if (g_mime_content_type_is_type(typ, "text", "plain") && d->text.isEmpty())
            d->text = teilText(teil);
        else if (g_mime_content_type_is_type(typ, "text", "html") && d->html.isEmpty())
            d->html = teilText(teil);
        else if (const char *name = g_mime_part_get_filename(p))
            d->anhaenge.push_back({p, SichererName(ausUtf8(name))});
    };
    if (!GMIME_IS_MULTIPART(wurzel) && !GMIME_IS_MESSAGE_PART(wurzel)) {
        ansehen(wurzel);
    } else {
        do {
            ansehen(g_mime_part_iter_get_current(iter));
        } while (g_mime_part_iter_next(iter));
    }
    g_mime_part_iter_free(iter);
    if (teile == 0 && hatRumpf(data)) {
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
    return d->nachricht ? ausUtf8(g_mime_message_get_subject(d->nachricht)) : QString();
}
QString MimeMessage::From() const
{
    if (!d->nachricht)
        return {};
    const QString von = adressen(g_mime_message_get_from(d->nachricht));
    // a sender that cannot be read as addresses is shown as the header holds it
    return von.isEmpty() ? einzeilig(Header(QStringLiteral("From"))).trimmed() : von;
}
QString MimeMessage::To() const
{
    return d->nachricht ? adressen(g_mime_message_get_to(d->nachricht)) : QString();
}
QString MimeMessage::Cc() const
{
    return d->nachricht ? adressen(g_mime_message_get_cc(d->nachricht)) : QString();
}
QString MimeMessage::ReplyTo() const
{
    return d->nachricht ? adressen(g_mime_message_get_reply_to(d->nachricht)) : QString();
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
    const char *wert = g_mime_object_get_header(GMIME_OBJECT(d->nachricht), name.toUtf8().constData());
    if (!wert)
        return {};
    char *dekodiert = g_mime_utils_header_decode_text(nullptr, wert);
    QString r = ausUtf8(dekodiert);
    g_free(dekodiert);
    return r;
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

// The named entities mails use; the others stay as they stand.
const QHash<QString, char16_t> &entitaeten()
{
    static const QHash<QString, char16_t> tabelle = [] {
        QHash<QString, char16_t> t;
        const struct { const char *name; char16_t zeichen; } liste[] = {
            {"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u'\u00a0'},
            {"auml", u'ä'}, {"ouml", u'ö'}, {"uuml", u'ü'}, {"Auml", u'Ä'}, {"Ouml", u'Ö'}, {"Uuml", u'Ü'},
            {"szlig", u'ß'}, {"euro", u'€'}, {"copy", u'©'}, {"reg", u'®'}, {"trade", u'™'}, {"shy", 0},
            {"ndash", u'–'}, {"mdash", u'—'}, {"hellip", u'…'}, {"laquo", u'«'}, {"raquo", u'»'},
            {"bdquo", u'„'}, {"ldquo", u'“'}, {"rdquo", u'”'}, {"lsquo", u'‘'}, {"rsquo", u'’'},
            {"sbquo", u'‚'}, {"bull", u'•'}, {"middot", u'·'}, {"deg", u'°'}, {"sect", u'§'}, {"para", u'¶'},
            {"times", u'×'}, {"divide", u'÷'}, {"plusmn", u'±'}, {"micro", u'µ'}, {"cent", u'¢'},
            {"pound", u'£'}, {"yen", u'¥'}, {"frac12", u'½'}, {"frac14", u'¼'}, {"frac34", u'¾'},
            {"sup2", u'²'}, {"sup3", u'³'}, {"iexcl", u'¡'}, {"iquest", u'¿'}, {"ordf", u'ª'}, {"ordm", u'º'},
            {"agrave", u'à'}, {"aacute", u'á'}, {"acirc", u'â'}, {"atilde", u'ã'}, {"aring", u'å'},
            {"aelig", u'æ'}, {"ccedil", u'ç'}, {"egrave", u'è'}, {"eacute", u'é'}, {"ecirc", u'ê'},
            {"euml", u'ë'}, {"igrave", u'ì'}, {"iacute", u'í'}, {"icirc", u'î'}, {"iuml", u'ï'},
            {"ntilde", u'ñ'}, {"ograve", u'ò'}, {"oacute", u'ó'}, {"ocirc", u'ô'}, {"otilde", u'õ'},
            {"oslash", u'ø'}, {"ugrave", u'ù'}, {"uacute", u'ú'}, {"ucirc", u'û'}, {"yacute", u'ý'},
            {"yuml", u'ÿ'}, {"Agrave", u'À'}, {"Aacute", u'Á'}, {"Acirc", u'Â'}, {"Atilde", u'Ã'},
            {"Aring", u'Å'}, {"AElig", u'Æ'}, {"Ccedil", u'Ç'}, {"Egrave", u'È'}, {"Eacute", u'É'},
            {"Ecirc", u'Ê'}, {"Euml", u'Ë'}, {"Igrave", u'Ì'}, {"Iacute", u'Í'}, {"Icirc", u'Î'},
            {"Iuml", u'Ï'}, {"Ntilde", u'Ñ'}, {"Ograve", u'Ò'}, {"Oacute", u'Ó'}, {"Ocirc", u'Ô'},
            {"Otilde", u'Õ'}, {"Oslash", u'Ø'}, {"Ugrave", u'Ù'}, {"Uacute", u'Ú'}, {"Ucirc", u'Û'},
            {"Yacute", u'Ý'}, {"thinsp", u' '}, {"ensp", u' '}, {"emsp", u' '}, {"zwnj", 0}, {"zwj", 0},
        };
        for (const auto &e : liste)
            t.insert(QString::fromLatin1(e.name), e.zeichen);
        return t;
    }();
    return tabelle;
}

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
// nesting can make it deeper. Blocks and <br> make line breaks, cells a tab; script, style, head
// and title are left out; white space is collapsed outside <pre>; entities are decoded.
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
    const auto text = [&](QChar c) {
        if (pre == 0 && (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
                         || c == QLatin1Char('\r') || c == QLatin1Char('\f'))) {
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
    qsizetype i = 0;
    while (i < n) {
        const QChar c = h[i];
        if (c == QLatin1Char('&')) {
            // &name; &#123; &#x1F;  (at most 32 characters to the semicolon)
            qsizetype e = i + 1;
            while (e < n && e - i < 32 && h[e] != QLatin1Char(';') && (istBuchstabe(h[e]) || h[e] == QLatin1Char('#')))
                ++e;
            if (e < n && h[e] == QLatin1Char(';') && e > i + 1) {
                const QStringView name(h + i + 1, e - i - 1);
                char32_t z = 0;
                bool gefunden = false;
                if (name.startsWith(QLatin1Char('#'))) {
                    bool ok = false;
                    const uint wert = (name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X')))
                                          ? name.mid(2).toUInt(&ok, 16)
                                          : name.mid(1).toUInt(&ok, 10);
                    if (ok && wert > 0 && wert <= 0x10FFFF && !(wert >= 0xD800 && wert <= 0xDFFF)) {
                        z = char32_t(wert);
                        gefunden = true;
                    }
                } else {
                    const auto it = entitaeten().constFind(name.toString());
                    if (it != entitaeten().constEnd()) {
                        z = *it;
                        gefunden = true;
                    }
                }
                if (gefunden) {
                    if (z != 0) {
                        if (z < 0x20 && z != U'\t' && z != U'\n')
                            z = U' ';
                        if (z == U'\n') {
                            umbruch(true);
                        } else if (QChar::requiresSurrogates(z)) {
                            text(QChar(QChar::highSurrogate(z)));
                            aus += QChar(QChar::lowSurrogate(z));
                        } else {
                            text(QChar(char16_t(z)));
                        }
                    }
                    i = e + 1;
                    continue;
                }
            }
            text(c);
            ++i;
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
        // The attributes up to ">", quotes respected.
        QChar zitat;
        while (j < n) {
            const QChar d = h[j];
            if (!zitat.isNull()) {
                if (d == zitat)
                    zitat = QChar();
            } else if (d == QLatin1Char('"') || d == QLatin1Char('\'')) {
                zitat = d;
            } else if (d == QLatin1Char('>')) {
                break;
            }
            ++j;
        }
        i = j < n ? j + 1 : n;
        if (!schliessend && (name == u"script" || name == u"style" || name == u"head" || name == u"title"
                             || name == u"template" || name == u"noscript")) {
            // Left out up to the closing tag (not found: the rest).
            const qsizetype ende = html.indexOf(QStringLiteral("</") + name, i, Qt::CaseInsensitive);
            if (ende < 0) {
                i = n;
            } else {
                const qsizetype zu = html.indexOf(QLatin1Char('>'), ende);
                i = zu < 0 ? n : zu + 1;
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
