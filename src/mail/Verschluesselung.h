#pragma once
#include <QString>

// The scrambler for the mail secrets (the account list, the SMTP user name and password, the
// signature). Texts are taken as Windows-1252 codes; the scrambled text holds one character per
// code (U+0001 to U+00FF), so it passes the settings store unchanged.
namespace mail {

// Empty text or empty key: the empty text. Never fails.
QString Verschluesseln(const QString &text, const QString &schluessel);
QString Entschluesseln(const QString &text, const QString &schluessel);

// The installation's two keys: 10 and 7 random letters, made at first use and kept in a file of
// their own (mode 0600) in the settings folder, never in a settings file.
QString Schluessel1();   // account list, SMTP user name and password
QString Schluessel2();   // signature
QString Schluesseldatei();

} // namespace mail
