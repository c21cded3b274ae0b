#pragma once
#include <QString>

namespace gemeinsam {

// Identifiers of the user's special folders, with the numbers the program has always used.
enum SpecialFolder : int {
    CSIDL_DESKTOP = 0x00,
    CSIDL_PERSONAL = 0x05,          // documents
    CSIDL_FAVORITES = 0x06,
    CSIDL_MYMUSIC = 0x0D,
    CSIDL_MYVIDEO = 0x0E,
    CSIDL_DESKTOPDIRECTORY = 0x10,
    CSIDL_FONTS = 0x14,
    CSIDL_TEMPLATES = 0x15,
    CSIDL_APPDATA = 0x1A,
    CSIDL_LOCAL_APPDATA = 0x1C,
    CSIDL_MYPICTURES = 0x27,
    CSIDL_PROFILE = 0x28,
};

// The folder's path, or "" when the identifier is unknown or the folder cannot be found.
// The user folders follow the XDG user directories. Favourites live in the program's own folder
// $XDG_DATA_HOME/TormandPRO/Favoriten (default ~/.local/share/TormandPRO/Favoriten), made on
// first use; the favourites are ".url" files there.
QString GetSpecialFolder(int identifier);

} // namespace gemeinsam
