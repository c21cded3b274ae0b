#include "mail/Verschluesselung.h"

#include "platform/files/SafeFile.h"
#include "platform/files/Textkodierung.h"
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

using dateien::SafeFile;

using einstellungsspeicher::SettingsStore;

namespace mail {

namespace {
// The code of a text character: its Windows-1252 byte ("?" when it has none). The five bytes
// 1252 leaves free come back as the C1 characters they were read as.
int code(QChar c)
{
    const int b = textkodierung::encode1252(c.unicode());
    if (b >= 0)
        return b;
    const char16_t u = c.unicode();
    return (u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D) ? int(u) : '?';
}
} // namespace

QString Verschluesseln(const QString &text, const QString &schluessel)
{
    if (text.isEmpty() || schluessel.isEmpty())
        return {};
    QString aus(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        int s = code(text[i]) + code(schluessel[i % schluessel.size()]);
        if (s > 255)
            s -= 255;
        aus[i] = QChar(s);
    }
    return aus;
}

QString Entschluesseln(const QString &text, const QString &schluessel)
{
    if (text.isEmpty() || schluessel.isEmpty())
        return {};
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        int d = (text[i].unicode() & 0xFF) - code(schluessel[i % schluessel.size()]);
        if (d < 0)
            d += 255;
        bytes[i] = char(d);
    }
    return textkodierung::decode1252(bytes);
}

QString Schluesseldatei() { return SettingsStore::folder() + QStringLiteral("/Mailschluessel"); }

namespace {
QString zufallsbuchstaben(int n)
{
    QString s;
    auto *z = QRandomGenerator::system();
    for (int i = 0; i < n; ++i) {
        const int b = int(z->bounded(52));
        s += QChar(b < 26 ? 'A' + b : 'a' + b - 26);
    }
    return s;
}

bool nurBuchstaben(const QString &s, int n)
{
    if (s.size() != n)
        return false;
    for (QChar c : s)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    return true;
}

// Line 1 key 1, line 2 key 2. Made when missing; a second process that made its own at the same
// time loses, and both use what is in the file.
QStringList schluessel()
{
    const QString datei = Schluesseldatei();
    auto lesen = [&] {
        QFile f(datei);
        if (!f.open(QIODevice::ReadOnly))
            return QStringList();
        const QStringList z = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
        if (z.size() >= 2 && nurBuchstaben(z[0], 10) && nurBuchstaben(z[1], 7))
            return QStringList{z[0], z[1]};
        return QStringList();
    };
    QStringList k = lesen();
    if (!k.isEmpty())
        return k;
    // Without a writable settings folder the keys hold for this run only.
    static QStringList nurDieserLauf;
    k = {zufallsbuchstaben(10), zufallsbuchstaben(7)};
    QDir().mkpath(SettingsStore::folder());
    if (SafeFile::writeAll(datei, (k[0] + QLatin1Char('\n') + k[1] + QLatin1Char('\n')).toLatin1(), nullptr, 0600)) {
        QFile::setPermissions(datei, QFile::ReadOwner | QFile::WriteOwner);
        const QStringList gelesen = lesen();
        if (!gelesen.isEmpty())
            return gelesen;
    }
    if (nurDieserLauf.isEmpty())
        nurDieserLauf = k;
    return nurDieserLauf;
}
} // namespace

QString Schluessel1() { return schluessel().value(0); }
QString Schluessel2() { return schluessel().value(1); }

} // namespace mail
