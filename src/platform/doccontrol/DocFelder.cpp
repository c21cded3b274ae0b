// Fields of the document control: the text of a field's result carries the field's id.
#include "platform/doccontrol/DocControl.h"

#include "platform/richtext/Rtf.h"

#include <QTextBlock>
#include <QTextDocument>
#include <functional>

namespace wp {

namespace {
// Runs through the fields in the order of the text: number (from 1), id, and each piece of the
// field's text with its place; stops when the visitor says so.
void felder(const QTextDocument *doc, const std::function<bool(int, const QTextFragment &)> &besuch)
{
    int nummer = 0, voriges = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int id = f.charFormat().intProperty(rtf::FieldIdProperty);
            if (id != 0 && id != voriges)
                ++nummer;
            voriges = id;
            if (id != 0 && !besuch(nummer, f))
                return;
        }
}
} // namespace

int DocControl::FieldAtPosition(int docPos) const
{
    // the character behind the position, else the one in front of it (a click right of a field's
    // last letter)
    int gefunden = 0;
    for (const int pos : {docPos, docPos - 1}) {
        felder(document(), [&](int n, const QTextFragment &f) {
            if (pos >= f.position() && pos < f.position() + f.length())
                gefunden = n;
            return gefunden == 0 && f.position() <= pos;
        });
        if (gefunden > 0)
            return gefunden;
    }
    return 0;
}

QString DocControl::FieldText(int number) const
{
    QString text;
    felder(document(), [&](int n, const QTextFragment &f) {
        if (n == number)
            text += f.text();
        return n <= number;
    });
    return text;
}

} // namespace wp
