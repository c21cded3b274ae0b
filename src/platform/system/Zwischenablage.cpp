#include "platform/system/Zwischenablage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

Zwischenablage::Zwischenablage()
{
    if (auto *cb = QGuiApplication::clipboard())
        connect(cb, &QClipboard::dataChanged, this, &Zwischenablage::geaendert);
}

Zwischenablage &Zwischenablage::instanz()
{
    static Zwischenablage z;
    return z;
}

QString Zwischenablage::text()
{
    auto *cb = QGuiApplication::clipboard();
    return cb ? cb->text() : QString();
}

void Zwischenablage::setText(const QString &text)
{
    if (auto *cb = QGuiApplication::clipboard())
        cb->setText(text);
}

bool Zwischenablage::hatText()
{
    auto *cb = QGuiApplication::clipboard();
    const QMimeData *d = cb ? cb->mimeData() : nullptr;
    return d && d->hasText() && !d->text().isEmpty();
}

void Zwischenablage::leeren()
{
    if (auto *cb = QGuiApplication::clipboard())
        cb->clear();
}
