#pragma once
#include "platform/richtext/RichTextError.h"

#include <QByteArray>
#include <QString>

// File access of the text controls.
namespace richtextio {
// Reads the file from offset on (the whole file for offset 0).
richtext::RichTextError readFile(const QString &path, qint64 offset, QByteArray &data);
// Replaces the file by its first offset bytes (as they are) followed by data, through SafeFile:
// nothing old stays behind the new data and a failure leaves the old file untouched; the error
// (number 75) then gives the reason as its description.
richtext::RichTextError writeFile(const QString &path, qint64 offset, const QByteArray &data);
} // namespace richtextio
