/*
 * Keeps a kind (1 typing, 2 deleting, 3 formatting) for each step of the document's undo stack and
 * redo stack. Each undoCommandAdded opens a step marked 3, and the contentsChange that follows
 * sets its real kind. undo and redo move one kind from one list to the other, and abgleichen
 * empties a list once the document reports no steps on that side.
 */
#include "wordproc/UndoArten.h"

namespace wp {

UndoArten::UndoArten(QTextDocument *doc, QObject *parent) : QObject(parent), m_doc(doc)
{
    connect(doc, &QTextDocument::undoCommandAdded, this, &UndoArten::neuerSchritt);
    connect(doc, &QTextDocument::contentsChange, this,
            [this](int, int entfernt, int eingefuegt) { geaendert(entfernt, eingefuegt); });
}

void UndoArten::neuerSchritt()
{
    // The document tells of a new step before the change it makes; typing over a selection
    // adds two steps (removal and insertion) for one change.
    if (m_offen == 0)
        m_undo.append(3);
    ++m_offen;
    // A new edit drops everything that could be redone, as the document's own stack does.
    m_redo.clear();
}

void UndoArten::geaendert(int entfernt, int eingefuegt)
{
    if (m_offen == 0 || m_undo.isEmpty())
        return;
    int art = 3;
    // Typing "a" over 3 selected characters gives m_offen 2, so kind 1. Removing 3 and inserting 0
    // gives kind 2. A format change reports equal counts, so it keeps kind 3.
    if (m_offen > 1 || (eingefuegt > 0 && eingefuegt != entfernt))
        art = 1;
    else if (entfernt > eingefuegt)
        art = 2;
    m_undo.last() = art;
    m_offen = 0;
}

void UndoArten::abgleichen() const
{
    if (!m_doc)
        return;
    if (m_doc->availableUndoSteps() == 0)
        m_undo.clear();
    if (m_doc->availableRedoSteps() == 0)
        m_redo.clear();
}

int UndoArten::undoArt() const
{
    abgleichen();
    if (!m_doc || !m_doc->isUndoAvailable())
        return 0;
    // An empty list with an undo still available counts as formatting.
    return m_undo.isEmpty() ? 3 : m_undo.last();
}

int UndoArten::redoArt() const
{
    abgleichen();
    if (!m_doc || !m_doc->isRedoAvailable())
        return 0;
    // The +9 turns kinds 1..3 into 10..12.
    return (m_redo.isEmpty() ? 3 : m_redo.last()) + 9;
}

void UndoArten::undo()
{
    if (!m_doc || !m_doc->isUndoAvailable())
        return;
    m_offen = 0;
    const int art = m_undo.isEmpty() ? 3 : m_undo.takeLast();
    // The lists are copied and put back around the document's own call, so no signal it fires can
    // change them.
    const QVector<int> redo = m_redo;
    m_doc->undo();
    m_redo = redo;
    m_redo.append(art);
}

void UndoArten::redo()
{
    if (!m_doc || !m_doc->isRedoAvailable())
        return;
    m_offen = 0;
    const int art = m_redo.isEmpty() ? 3 : m_redo.takeLast();
    const QVector<int> redo = m_redo;
    const QVector<int> undo = m_undo;
    m_doc->redo();
    m_redo = redo;
    m_undo = undo;
    m_undo.append(art);
}

} // namespace wp
