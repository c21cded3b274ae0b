#pragma once
// The structure of a document in one string: each paragraph of the top level as a line, each table
// as "[cell|cell / cell|cell]" with its rows, "^" for a paragraph end inside a cell.
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

inline QString dokumentAufbau(const QTextDocument &d)
{
    QStringList teile;
    for (auto it = d.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto *t = qobject_cast<QTextTable *>(it.currentFrame())) {
            QStringList zeilen;
            for (int r = 0; r < t->rows(); ++r) {
                QStringList zellen;
                for (int c = 0; c < t->columns(); ++c) {
                    QTextCursor cur(const_cast<QTextDocument *>(&d));
                    cur.setPosition(t->cellAt(r, c).firstPosition());
                    cur.setPosition(t->cellAt(r, c).lastPosition(), QTextCursor::KeepAnchor);
                    zellen << cur.selectedText().replace(QChar::ParagraphSeparator, u'^');
                }
                zeilen << zellen.join(u'|');
            }
            teile << u'[' + zeilen.join(QStringLiteral(" / ")) + u']';
        } else if (it.currentBlock().isValid()) {
            teile << it.currentBlock().text();
        }
    }
    return teile.join(u'\n');
}
