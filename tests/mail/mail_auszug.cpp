// What the mail readers make of files, as JSON lines, for scripts/mail_vergleich.py:
//   mail_auszug eml DATEI...    subject, sender, attachment names, texts of each saved mail
//   mail_auszug html DATEI...   the texts of both HTML converters (the import's DeTag and the mail's)
#include "documents/DeTag.h"
#include "documents/MailText.h"
#include "documents/MimeMessage.h"
#include "platform/files/Textkodierung.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {

QByteArray lesen(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The name of "Name <adresse>" without its quotes; empty for a bare address.
QString anzeigename(const QString &von)
{
    const qsizetype klammer = von.lastIndexOf(QLatin1Char('<'));
    if (klammer < 0)
        return QString();
    QString name = von.left(klammer).trimmed();
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) {
        name = name.mid(1, name.size() - 2);
        name.replace(QLatin1String("\\\""), QLatin1String("\"")).replace(QLatin1String("\\\\"), QLatin1String("\\"));
    }
    return name;
}

QJsonObject eml(const QString &pfad)
{
    dokumente::MimeMessage m;
    QJsonObject o{{"datei", pfad}};
    const bool ok = m.LoadFromFile(pfad);
    o["ok"] = ok;
    if (!ok)
        return o;
    o["subject"] = m.Subject();
    o["from"] = m.From();
    o["fromName"] = anzeigename(m.From());
    o["attachments"] = QJsonArray::fromStringList(m.AttachmentNames());
    o["text"] = m.TextBody();
    o["html"] = m.HtmlBody();
    o["klartext"] = dokumente::Mail_Klartext(m);
    return o;
}

QJsonObject html(const QString &pfad)
{
    const QString text = textkodierung::utf8Oder1252(lesen(pfad));
    dokumente::DeTagParameter p;
    p.Text = text;
    p.Marker = QStringLiteral("###");
    return {{"datei", pfad}, {"detag", dokumente::DeTag(p).Text}, {"htmltotext", dokumente::MimeMessage::HtmlToText(text)}};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2 || (args[0] != QLatin1String("eml") && args[0] != QLatin1String("html"))) {
        std::fputs("mail_auszug eml|html DATEI...\n", stderr);
        return 2;
    }
    for (const QString &pfad : args.mid(1)) {
        const QJsonObject o = args[0] == QLatin1String("eml") ? eml(pfad) : html(pfad);
        std::fputs(QJsonDocument(o).toJson(QJsonDocument::Compact).constData(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
