#pragma once
#include <QObject>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QVector>
#include <memory>
#include <utility>

class QTextDocument;

namespace richtext {

// The text model of the text controls over a QTextDocument: paragraph ends count as CR LF (two
// positions), a soft line break (U+2028 in the document) as a lone LF, every other character as
// itself. Selections set by code are remembered exactly, also a position between CR and LF,
// as long as the caret stays where they put it; otherwise they come from the cursor.
// The caret lives in a view's cursor when a view is bound (a text edit), else in the model.
// The CR LF text is cached and rebuilt once after each change; a change drops the old one.
// With page breaks on, a paragraph that starts a new page is ended by a form feed (one position)
// in place of CR LF, and a form feed handed in makes such a paragraph.
class TextModel : public QObject
{
    Q_OBJECT
public:
    // Where the caret and the selection live.
    class CursorHost
    {
    public:
        virtual ~CursorHost() = default;
        virtual QTextCursor textCursor() const = 0;
        virtual void setTextCursor(const QTextCursor &cursor) = 0;
    };

    // A model of its own over doc, with its own caret.
    explicit TextModel(QTextDocument *doc, QObject *parent = nullptr);
    // A model over a text edit's document whose caret is the edit's cursor (the edit's type is
    // only needed where this is called).
    template <class Edit, class = decltype(std::declval<Edit *>()->setTextCursor(QTextCursor()))>
    explicit TextModel(Edit *edit);

    QTextDocument *document() const { return m_doc; }
    bool pageBreaks() const { return m_pageBreaks; }
    void setPageBreaks(bool on);
    // Follows another document (a view swapped its document): the text counts as changed.
    void setDocument(QTextDocument *doc);
    // The view's cursor; null: the model's own again. The view calls cursorMoved() whenever its
    // cursor or selection moves.
    void setCursorHost(std::unique_ptr<CursorHost> host);
    void cursorMoved();
    QTextCursor cursor() const;

    QString text() const;
    // The text built block by block, the slow way text() checks itself against; for tests.
    QString textByBlocks() const;
    // The text text() gives for doc (page breaks as form feeds when pageBreaks); any thread, the
    // document untouched.
    static QString modelText(const QTextDocument &doc, bool pageBreaks = false);
    // The document's text as text() gives it (page breaks off), built beforehand (beside the
    // window): kept until the next change. Ignored when it cannot be that text.
    void takeText(QString text);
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
    void checkSelection();
    void setCursor(const QTextCursor &c);
    void placeCursor(int start, int length);
    void currentSelection(int &start, int &length) const;
    QString wholeText() const;

    // Blocks found last and where they start: positions near them are found by walking from them
    // (reading moves on paragraph by paragraph). Forgotten at every change of the document.
    struct BlockHint
    {
        const QTextDocument *doc = nullptr;
        QTextBlock block;
        int number = -1;
        int start = 0; // document position
        int extra = 0; // CR LF paragraph ends in front of the block (their LFs)
    };
    // Blocks that start a page (with page breaks on): their numbers, in order.
    const QVector<int> &breakBlocks() const;
    bool crLfBefore(const QTextBlock &b) const;
    int extraBefore(int blockNumber) const;
    // Paragraph ends of document text that were form feeds get their page breaks (from: where
    // the text went in); every other new paragraph loses one it took over.
    void markBreaks(int from, const QString &docText, const QVector<int> &feeds);
    bool nearHint(const QTextDocument *doc, int pos, bool model, BlockHint &out) const;
    void remember(const BlockHint &h) const;

    QTextDocument *m_doc = nullptr;
    QMetaObject::Connection m_docConnection;
    std::unique_ptr<CursorHost> m_host;
    QTextCursor m_ownCursor;
    mutable QString m_cache;
    mutable bool m_cacheValid = false;
    mutable BlockHint m_hints[2];
    bool m_pageBreaks = false;
    mutable QVector<int> m_breaks;
    mutable bool m_breaksValid = false;
    mutable int m_breaksBlockCount = 0; // the document's paragraphs when m_breaks was made
    int m_formatOnly = 0;
    int m_ops = 0;
    bool m_pendingChange = false;

    // Selection set by code, valid while the cursor still has anchor/position as placed.
    bool m_codeSel = false;
    int m_codeAnchor = 0, m_codePos = 0;
    int m_codeStart = 0, m_codeLength = 0;

    int m_lastStart = 0, m_lastLength = 0;
};

template <class Edit, class>
TextModel::TextModel(Edit *edit) : TextModel(edit->document(), edit)
{
    struct Host : CursorHost
    {
        Edit *e;
        explicit Host(Edit *e) : e(e) {}
        QTextCursor textCursor() const override { return e->textCursor(); }
        void setTextCursor(const QTextCursor &c) override { e->setTextCursor(c); }
    };
    setCursorHost(std::make_unique<Host>(edit));
    connect(edit, &Edit::cursorPositionChanged, this, &TextModel::cursorMoved);
    connect(edit, &Edit::selectionChanged, this, &TextModel::cursorMoved);
}

} // namespace richtext
