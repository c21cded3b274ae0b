/*
 * Cuts one piece off a string at a delimiter: the part before the first one, or with fromEnd the
 * part after the last one. With cut, the caller's string is shortened to what remains.
 */
#include "common/GetStringPart.h"

namespace gemeinsam {

QString GetStringPart(QString &text, const QString &delimiter, bool fromEnd, bool cut)
{
    if (text.isEmpty())
        return QString();
    const qsizetype pos = fromEnd ? text.lastIndexOf(delimiter) : text.indexOf(delimiter);
    if (pos < 0) {
        QString ganz = text;
        if (cut)
            text.clear();
        return ganz;
    }
    QString teil;
    if (!fromEnd) {
        teil = text.left(pos);
        if (cut)
            text = text.mid(pos + delimiter.size());
    } else {
        // With "a,b,c", "," and fromEnd, pos is 3, the part is "c", and cut leaves "a,b".
        teil = text.mid(pos + delimiter.size());
        if (cut)
            text = text.left(pos);
    }
    return teil;
}

} // namespace gemeinsam
