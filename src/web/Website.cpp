#include "web/Website.h"
#include "web/Adressen.h"

#include "platform/system/Plattform.h"

using systemnah::UrlOeffnen;
using systemnah::Webadresse;

namespace web {

int Website_aufrufen(const QString &adresse)
{
    const QUrl roh(adresse.trimmed());
    if (!roh.scheme().isEmpty() && !Adresse_erlaubt(roh))
        return 0;
    // "mailto:" as it stands; other text as a web address ("www.x.de" becomes https)
    const QUrl url = roh.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0 ? roh : Webadresse(adresse);
    if (!Adresse_erlaubt(url))
        return 0;
    return UrlOeffnen(url) ? 33 : 0;
}

} // namespace web
