#include "reading/clipboard/Ablage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
QClipboard *cb() { return QGuiApplication::clipboard(); }

bool dateien(const QMimeData *d)
{
    return d->hasUrls() || d->hasFormat(QStringLiteral("x-special/gnome-copied-files"))
           || d->hasFormat(QStringLiteral("text/uri-list"));
}
} // namespace

namespace Ablage {

bool hatText()
{
    QClipboard *c = cb();
    const QMimeData *d = c ? c->mimeData(QClipboard::Clipboard) : nullptr;
    if (!d || dateien(d))
        return false;
    return d->hasText() && !d->text().isEmpty();
}

QString text()
{
    return hatText() ? cb()->mimeData(QClipboard::Clipboard)->text() : QString();
}

QString textFuerFeld()
{
    QString t = text();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void setText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (QClipboard *c = cb())
        c->setText(t, QClipboard::Clipboard);
}

void leeren()
{
    if (QClipboard *c = cb())
        c->clear(QClipboard::Clipboard);
}

} // namespace Ablage
