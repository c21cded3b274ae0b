#pragma once
// Web addresses as the web window and the default browser take them.
#include <QString>
#include <QUrl>

namespace web {

// True only for valid http, https, ftp and file addresses: no other scheme (one that runs code,
// carries a page in itself or reaches inside the browser) is opened or kept as a favourite.
bool Adresse_erlaubt(const QUrl &url);

// Text typed into the address box, by Qt's rules for user input ("www.x.de" becomes an http
// address, "/tmp/a.html" a file). Empty when nothing usable was typed or the address is refused.
QUrl Adresse_aus_Eingabe(const QString &text);

// An address on the net (http, https, ftp): the online check runs before it is visited.
bool Netzadresse(const QUrl &url);

// Home and search page of the web window: settings "Web"/"Startseite" and "Web"/"Suchseite" of the
// program, with a web search engine's pages as defaults.
inline const QString StandardStartseite = QStringLiteral("https://duckduckgo.com/");
inline const QString StandardSuchseite = QStringLiteral("https://html.duckduckgo.com/html/");
QUrl Startseite();
QUrl Suchseite();

} // namespace web
