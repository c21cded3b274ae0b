/*
 * Wraps QGuiApplication's clipboard in static functions that do nothing or read empty when the
 * application is not a QGuiApplication; the singleton forwards the clipboard's change signal.
 */
#include "platform/system/Zwischenablage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace systemnah {

namespace {
QClipboard *ablage()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

bool dateien(const QMimeData *d)
{
    // Any of these formats marks copied files.
    return d->hasUrls() || d->hasFormat(QStringLiteral("x-special/gnome-copied-files"))
           || d->hasFormat(QStringLiteral("text/uri-list"));
}
} // namespace

Zwischenablage::Zwischenablage()
{
    // Connected once, at the first instanz() call; without a GUI application then, geaendert is
    // never emitted.
    if (auto *cb = ablage())
        connect(cb, &QClipboard::dataChanged, this, &Zwischenablage::geaendert);
}

Zwischenablage &Zwischenablage::instanz()
{
    static Zwischenablage z;
    return z;
}

QString Zwischenablage::text()
{
    auto *cb = ablage();
    return cb ? cb->text(QClipboard::Clipboard) : QString();
}

void Zwischenablage::setText(const QString &text)
{
    if (auto *cb = ablage())
        cb->setText(text, QClipboard::Clipboard);
}

bool Zwischenablage::hatText()
{
    auto *cb = ablage();
    const QMimeData *d = cb ? cb->mimeData(QClipboard::Clipboard) : nullptr;
    // Copied files do not count as text even when their data also carries text.
    return d && !dateien(d) && d->hasText() && !d->text().isEmpty();
}

void Zwischenablage::leeren()
{
    if (auto *cb = ablage())
        cb->clear(QClipboard::Clipboard);
}

} // namespace systemnah
