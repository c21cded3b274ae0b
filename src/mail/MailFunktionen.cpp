/*
 * Number formatting, a file check and the progress-bar image for the mail windows.
 * Fortschritt_Bild builds on Fortschritt_Prozent, and both clamp the value the same way first.
 */
#include "mail/MailFunktionen.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace mail {

QString FormatKB(qint64 bytes)
{
    // Whole kilobytes by integer division: 4,999,999 bytes give 4882. Anything below 1024,
    // including a negative count, shows as 1.
    qint64 k = bytes / 1024;
    if (k <= 0)
        k = 1;
    // grouped by threes with ".", whatever the user's language
    const QString ziffern = QString::number(k);
    QString s;
    for (qsizetype i = 0; i < ziffern.size(); ++i) {
        // A dot goes before each digit with a multiple of three digits left, so "4882" becomes
        // "4.882".
        if (i > 0 && (ziffern.size() - i) % 3 == 0)
            s += QLatin1Char('.');
        s += ziffern[i];
    }
    return s + QStringLiteral(" KB");
}

bool FileExists(const QString &path)
{
    const QFileInfo f(path);
    return !path.isEmpty() && f.isFile() && f.isReadable();
}

namespace {
int geklemmt(int wert, int min, int max)
{
    // The minimum is applied first, so when min exceeds max the result is max.
    if (wert < min)
        wert = min;
    if (wert > max)
        wert = max;
    return wert;
}
} // namespace

int Fortschritt_Prozent(int wert, int min, int max)
{
    wert = geklemmt(wert, min, max);
    // A maximum of zero or less counts as complete.
    if (max <= 0)
        return 100;
    // Halves round up: 1 of 3 gives 33, and 1 of 8 (12.5) gives 13.
    return int(std::floor(double(wert) / max * 100 + 0.5));
}

QImage Fortschritt_Bild(QSize groesse, const QFont &schrift, int wert, int min, int max, bool prozentZeigen)
{
    // At least 1 × 1, so an empty label still gets a valid image.
    QImage bild(groesse.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    bild.fill(Qt::white);
    wert = geklemmt(wert, min, max);
    if (wert <= 0)
        return bild;
    const int p = Fortschritt_Prozent(wert, min, max);
    QPainter maler(&bild);
    const int breite = int(std::lround(double(bild.width()) / 100 * p));
    maler.fillRect(QRect(0, 0, breite, bild.height()), Fortschrittsfarbe);
    if (prozentZeigen) {
        const QString text = QString::number(p) + QStringLiteral(" %");
        maler.setFont(schrift);
        const QFontMetrics fm(schrift);
        const int links = (bild.width() - fm.horizontalAdvance(text)) / 2;
        const int oben = (bild.height() - fm.height()) / 2;
        // The text is white as soon as the filled part reaches its left edge, even if it covers
        // only part of the text.
        maler.setPen(breite >= links ? Qt::white : Qt::black);
        maler.drawText(QPoint(links, oben + fm.ascent()), text);
    }
    return bild;
}

} // namespace mail
