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
    // the character behind the position
    int gefunden = 0;
    felder(document(), [&](int n, const QTextFragment &f) {
        if (docPos >= f.position() && docPos < f.position() + f.length())
            gefunden = n;
        return gefunden == 0 && f.position() <= docPos;
    });
    return gefunden;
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
