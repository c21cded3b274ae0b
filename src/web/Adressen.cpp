#include "web/Adressen.h"

#include "common/ProgrammInfo.h"
#include "platform/settings/SettingsStore.h"

using einstellungsspeicher::SettingsStore;

using gemeinsam::ProgrammName;

namespace web {

bool Adresse_erlaubt(const QUrl &url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    // Pages on the net and local files only: no scheme that runs code, carries a page in itself
    // or reaches inside the browser (javascript:, data:, blob:, view-source:, qrc:, chrome:, ...).
    const QString schema = url.scheme().toLower();
    return schema == QLatin1String("http") || schema == QLatin1String("https") || schema == QLatin1String("ftp")
           || schema == QLatin1String("file");
}

QUrl Adresse_aus_Eingabe(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QUrl();
    // a scheme is taken as typed, so "javascript:..." is not read as a host name
    const QUrl roh(t);
    if (!roh.scheme().isEmpty() && !Adresse_erlaubt(roh))
        return QUrl();
    const QUrl url = QUrl::fromUserInput(t);
    return Adresse_erlaubt(url) ? url : QUrl();
}

bool Netzadresse(const QUrl &url)
{
    const QString schema = url.scheme().toLower();
    return schema == QLatin1String("http") || schema == QLatin1String("https") || schema == QLatin1String("ftp");
}

static QUrl seite(const char *key, const QString &standard)
{
    const QUrl url = Adresse_aus_Eingabe(SettingsStore::Read(ProgrammName(), QStringLiteral("Web"),
                                                             QLatin1String(key), standard));
    return url.isEmpty() ? QUrl(standard) : url;
}

QUrl Startseite() { return seite("Startseite", StandardStartseite); }
QUrl Suchseite() { return seite("Suchseite", StandardSuchseite); }

} // namespace web
