/*
 * Builds the error values of the text controls' file calls and reads or rewrites whole files.
 * readFile checks the path before it opens the file and returns the bytes from an offset on.
 * writeFile keeps the old file's leading bytes and hands them to SafeFile together with the new
 * data.
 */
#include "platform/richtext/FileIo.h"

#include <QFile>
#include <QFileInfo>

#include "platform/files/SafeFile.h"

using dateien::SafeFile;

using richtext::RichTextError;

namespace richtext {

// The path is not used: every error of one kind carries the same fixed German description.
RichTextError RichTextError::fileNotFound(const QString &)
{
    return make(FileNotFound, QStringLiteral("Datei nicht gefunden"));
}

RichTextError RichTextError::access(const QString &)
{
    return make(PathFileAccess, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei"));
}

RichTextError RichTextError::invalidFormat()
{
    return make(InvalidFormat, QStringLiteral("Ungültiges Dateiformat"));
}

} // namespace richtext

namespace richtextio {

RichTextError readFile(const QString &path, qint64 offset, QByteArray &data)
{
    // Cleared first, so every return before the read leaves data empty.
    data.clear();
    if (path.isEmpty())
        return RichTextError::fileNotFound(path);
    QFileInfo fi(path);
    if (!fi.exists())
        return RichTextError::fileNotFound(path);
    if (fi.isDir())
        return RichTextError::access(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return RichTextError::access(path);
    // A negative offset reads from the start of the file.
    if (offset < 0)
        offset = 0;
    if (offset > 0 && !f.seek(offset))
        return RichTextError::access(path);
    data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return RichTextError::access(path);
    return {};
}

RichTextError writeFile(const QString &path, qint64 offset, const QByteArray &data)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return RichTextError::access(path);
    QByteArray head;
    // The old file's first offset bytes are kept. Example: offset 10 on a 4-byte file keeps those
    // 4 bytes and adds 6 zero bytes, so data starts at byte 10. A file that cannot be opened gives
    // 10 zero bytes.
    if (offset > 0) {
        QFile old(path);
        if (old.open(QIODevice::ReadOnly))
            head = old.read(offset);
        if (head.size() < offset)
            head.append(QByteArray(offset - head.size(), '\0'));
    }
    SafeFile f(path);
    // The head, then the data, then the commit; the first failure stops the chain, and SafeFile's
    // own error text becomes the description.
    if (!f.write(head) || !f.write(data) || !f.commit())
        return RichTextError::make(RichTextError::PathFileAccess, f.error());
    return {};
}

} // namespace richtextio
