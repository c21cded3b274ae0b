#include "web/Website.h"
#include "web/Adressen.h"

#include "platform/system/Plattform.h"

using systemnah::UrlOeffnen;
using systemnah::Webadresse;

namespace web {

int Website_aufrufen(const QString &adresse)
{
    const QUrl roh(adresse.trimmed());
    // "mailto:" as it stands (a mail program opens it); other text as a web address ("www.x.de"
    // becomes https), and then only what the web window would open too.
    const bool mailto = roh.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
    if (!mailto && !roh.scheme().isEmpty() && !Adresse_erlaubt(roh))
        return 0;
    const QUrl url = mailto ? roh : Webadresse(adresse);
    if (!url.isValid() || (!mailto && !Adresse_erlaubt(url)))
        return 0;
    return UrlOeffnen(url) ? 33 : 0;
}

} // namespace web
