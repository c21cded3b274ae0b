/*
 * Translates the program's numeric special-folder identifiers into the platform layer's
 * Benutzerordner values and returns that layer's path for them.
 */
#include "common/Sonderordner.h"
#include "platform/system/Plattform.h"

using systemnah::Benutzerordner;
using systemnah::benutzerordner;

namespace gemeinsam {

QString GetSpecialFolder(int identifier)
{
    switch (identifier) {
    case CSIDL_DESKTOP:
    // Both desktop identifiers give the same folder.
    case CSIDL_DESKTOPDIRECTORY: return benutzerordner(Benutzerordner::Schreibtisch);
    case CSIDL_PERSONAL: return benutzerordner(Benutzerordner::Dokumente);
    case CSIDL_FAVORITES: return benutzerordner(Benutzerordner::Favoriten);
    case CSIDL_MYMUSIC: return benutzerordner(Benutzerordner::Musik);
    case CSIDL_MYVIDEO: return benutzerordner(Benutzerordner::Videos);
    case CSIDL_FONTS: return benutzerordner(Benutzerordner::Schriften);
    case CSIDL_TEMPLATES: return benutzerordner(Benutzerordner::Vorlagen);
    case CSIDL_APPDATA: return benutzerordner(Benutzerordner::Einstellungen);
    case CSIDL_LOCAL_APPDATA: return benutzerordner(Benutzerordner::Daten);
    case CSIDL_MYPICTURES: return benutzerordner(Benutzerordner::Bilder);
    case CSIDL_PROFILE: return benutzerordner(Benutzerordner::Persoenlich);
    // Any number not listed here gives an empty string.
    default: return QString();
    }
}

} // namespace gemeinsam
