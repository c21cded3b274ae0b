#pragma once
#include <QObject>
#include <QString>
#include <QTextBlock>

class QTextDocument;
class QTextEdit;
class QTextCursor;

// The text model of the text controls over a QTextEdit: paragraph ends count as CR LF (two
// positions), a soft line break (U+2028 in the document) as a lone LF, every other character as
// itself. Selections set by code are remembered exactly, also a position between CR and LF,
// as long as the caret stays where they put it; otherwise they come from the edit's cursor.
// The CR LF text is cached and rebuilt once after each change; a change drops the old one.
class TextModel : public QObject
{
    Q_OBJECT
public:
    explicit TextModel(QTextEdit *edit);

    QTextEdit *edit() const { return m_edit; }
    QTextDocument *document() const;

    QString text() const;
    int length() const;
    void setText(const QString &text);

    int selStart() const;
    int selLength() const;
    void setSelStart(int pos);
    void setSelLength(int length);
    void setSelection(int start, int length);
    QString selText() const;
    void setSelText(const QString &text);

    // Position mapping. toInternal gives the document position of model position pos (clamped);
    // betweenCrLf is set when pos lies between a CR and its LF (the document position is then the
    // end of that paragraph). toExternal maps back.
    int toInternal(int pos, bool *betweenCrLf = nullptr) const;
    int toExternal(int docPos) const;

    // Text handed in -> document text: CR LF and CR become U+2029, a lone LF U+2028 (or U+2029
    // with lfIsParagraph). Document text -> model text: the reverse (U+2029 -> CR LF).
    static QString toDocumentText(const QString &text, bool lfIsParagraph = false);
    static QString toModelText(const QString &docText);

    // Formatting done inside a FormatGuard does not count as a text change.
    struct FormatGuard
    {
        explicit FormatGuard(TextModel &m) : m(m) { ++m.m_formatOnly; }
        ~FormatGuard() { --m.m_formatOnly; }
        TextModel &m;
    };
    // Operations by code inside an OpGuard report Change/SelChange once, at the end.
    struct OpGuard
    {
        explicit OpGuard(TextModel &m);
        ~OpGuard();
        TextModel &m;
    };

signals:
    void changed();
    void selectionChanged();

private:
    void onContentsChange(int from, int removed, int added);
    void onCursorMoved();
    void checkSelection();
    void placeCursor(int start, int length);
    void currentSelection(int &start, int &length) const;

    // Blocks found last and where they start: positions near them are found by walking from them
    // (reading moves on paragraph by paragraph). Forgotten at every change of the document.
    struct BlockHint
    {
        const QTextDocument *doc = nullptr;
        QTextBlock block;
        int number = -1;
        int start = 0; // document position
    };
    bool nearHint(const QTextDocument *doc, int pos, bool model, BlockHint &out) const;
    void remember(const BlockHint &h) const;

    QTextEdit *m_edit;
    mutable QString m_cache;
    mutable bool m_cacheValid = false;
    mutable BlockHint m_hints[2];
    int m_formatOnly = 0;
    int m_ops = 0;
    bool m_pendingChange = false;

    // Selection set by code, valid while the cursor still has anchor/position as placed.
    bool m_codeSel = false;
    int m_codeAnchor = 0, m_codePos = 0;
    int m_codeStart = 0, m_codeLength = 0;

    int m_lastStart = 0, m_lastLength = 0;
};
