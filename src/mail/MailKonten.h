#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The stored POP3 accounts: application "TormandPRO", section "POP3", key "CheckMail", the list
// scrambled with key 1. Plain form: records "server|user|password|port" joined by "~||*".
namespace mail {

inline const QString MailApp = QStringLiteral("TormandPRO");
inline const QString KontenAbschnitt = QStringLiteral("POP3");
inline const QString KontenKey = QStringLiteral("CheckMail");
inline const QString Satztrenner = QStringLiteral("~||*");
inline const QString Feldtrenner = QStringLiteral("|");
inline constexpr int MaxKonten = 6;

struct Konto {
    QString server;
    QString benutzer;
    QString kennwort;
    QString port;
    bool leer() const { return server.isEmpty() && benutzer.isEmpty() && kennwort.isEmpty() && port.isEmpty(); }
    QString satz() const { return QStringList{server, benutzer, kennwort, port}.join(Feldtrenner); }
    // Missing fields stay empty, fields beyond the fourth are ignored.
    static Konto ausFeldern(const QStringList &felder);
};

// The plain list as stored (descrambled); empty when nothing is stored.
QString CheckMail_lesen();
// Scrambles and stores the plain list; false when the settings could not be written.
bool CheckMail_schreiben(const QString &klartext);

// The records of a plain list (none for the empty text) and the fields of one record.
QStringList Datensaetze(const QString &klartext);
QStringList Felder(const QString &datensatz);

// The stored accounts in order (none when nothing is stored or more than six records are).
QList<Konto> Konten_lesen();

// Why a typed text cannot be stored in an account or another scrambled value (a German message),
// or the empty text when it can: characters outside Windows-1252, "ÿ" and "|" are refused.
QString Eingabe_Fehler(const QString &text);

} // namespace mail
