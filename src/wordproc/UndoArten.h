#pragma once
// The kind of the next undo and redo of a document: typing, deleting or formatting, as the edit
// menu names them. It watches the document's undo stack and the change that follows each new
// step; undo and redo go through it so that both lists move along.
#include <QObject>
#include <QPointer>
#include <QTextDocument>
#include <QVector>

namespace wp {

class UndoArten : public QObject
{
    Q_OBJECT
public:
    explicit UndoArten(QTextDocument *doc, QObject *parent = nullptr);

    // 0 nothing to undo, 1 typing, 2 deleting, 3 formatting.
    int undoArt() const;
    // 0 nothing to redo, 10 typing, 11 deleting, 12 formatting.
    int redoArt() const;

    void undo();
    void redo();

private:
    void neuerSchritt();
    void geaendert(int entfernt, int eingefuegt);
    void abgleichen() const;

    QPointer<QTextDocument> m_doc;
    mutable QVector<int> m_undo;   // kinds 1..3 of the steps, the last one on top
    mutable QVector<int> m_redo;
    int m_offen = 0;               // new steps whose change has not been seen yet
};

} // namespace wp
