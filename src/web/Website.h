#pragma once
#include <QString>

namespace web {

// Opens an address in the user's default browser ("www.x.de" as https). Returns 0 when the address
// is empty or refused (javascript:, data:) or the desktop could not open it, else a number above 32;
// the callers ignore it.
int Website_aufrufen(const QString &adresse);

} // namespace web
