#include "wordproc/Bearbeiten.h"

#include "platform/doccontrol/DocControl.h"

#include <QTextCursor>

namespace wp {

void EditCut(DocControl &tx) { tx.cut(); }
void EditCopy(DocControl &tx) { tx.copy(); }
void EditPaste(DocControl &tx) { tx.paste(); }

void EditDelete(DocControl &tx)
{
    QTextCursor c = tx.textCursor();
    if (c.hasSelection())
        c.removeSelectedText();
    else
        c.deleteChar();
    tx.setTextCursor(c);
}

void EditSelectAll(DocControl &tx) { tx.selectAll(); }

} // namespace wp
