#pragma once
#include <QFont>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QTextOption>

class QTextDocument;

namespace richtext {

// Displayed line numbers of a laid-out document without walking the document: each paragraph's count of
// laid-out lines is kept in the document's block map (QTextBlock::setLineCount), whose running
// sums give a paragraph's first line in logarithmic time. Paragraphs changed since they were
// counted, and all of them after a change of width, font or wrapping, are counted again when a
// line number is asked for, and only those in front of the position asked for.
class LineIndex : public QObject
{
public:
    explicit LineIndex(QTextDocument *doc, QObject *parent = nullptr);
    // Follows another document (all its paragraphs are counted again).
    void setDocument(QTextDocument *doc);

    // 0-based displayed line holding the document position docPos (lays the text out up to there).
    int lineOf(int docPos);

private:
    // What the line breaks of every paragraph depend on besides its own text.
    struct Settings
    {
        QSizeF pageSize;
        QFont font;
        qreal margin = 0, indentWidth = 0, textWidth = 0;
        QTextOption option;
        bool designMetrics = false;
        const void *layout = nullptr;
        bool operator==(const Settings &o) const;
    };
    Settings current() const;
    void onContentsChange(int from, int removed, int added);
    void markStale(int from, int to);
    void countUpTo(int blockEnd);

    QTextDocument *m_doc = nullptr;
    QMetaObject::Connection m_docConnection;
    Settings m_settings;
    // Document ranges [first, last] whose paragraphs are to be counted again, sorted, apart.
    QList<std::pair<int, int>> m_stale;
};

} // namespace richtext
