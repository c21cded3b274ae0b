#pragma once
#include "platform/richtext/RichTextError.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <memory>

namespace richtext {

class LineIndex;
class TextModel;

// The program's rich-text box (`txtAnzeige` and friends): a QTextEdit with the text model the
// reading modes count in.
//
// Text model: Text() gives every paragraph end as CR LF and a soft line break as a lone LF; every
// character of that string, CR and LF each, is one position (0-based for SelStart). Positions set
// by code are kept exactly, also one between a CR and its LF. Deleting a range that takes a CR but
// leaves its LF turns that LF into a soft line break. Text handed in may use CR LF, CR (paragraph)
// or LF (soft break).
//
// Events: Change() after every real change of the text (not on a format change, not when the same
// text is set again); SelChange() after every real change of SelStart/SelLength, by the user or
// by code. Key and mouse signals follow the original control: KeyDown runs before the key is
// handled (set keyCode to 0 to swallow it), KeyPress with the typed character (set keyAscii to 0
// to swallow it), KeyUp after. Buttons: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt;
// x, y in pixels of the text area. A middle press never pastes; there is no built-in context menu.
// While the field is disabled, mouse presses go on to its parent widget (the picture box behind).
// The reference-argument signals need direct connections (the default within one thread).
class TextField : public QTextEdit
{
    Q_OBJECT
public:
    // File types of LoadFile and SaveFile.
    enum FileType { rtfRTF = 0, rtfText = 1 };

    explicit TextField(QWidget *parent = nullptr);
    ~TextField() override;

    // Whole text.
    QString Text() const;                 // CR LF line ends; cached, built once per change
    void setText(const QString &text);    // plain text; the character format at position 0 is kept
    int TextLength() const;               // == Text().size(), without building the string
    QString TextRTF() const;              // the whole document as RTF
    void setTextRTF(const QString &rtf);  // RTF; text that is not RTF is taken as plain text
    QString SelRTF() const;               // the selection as RTF
    // Takes a document built elsewhere as the field's whole text (the field owns it from now on;
    // the old one goes): one Change, the caret at the start. The document keeps its own fonts.
    // text: the document's whole text as Text() gives it, when it was built beside the window
    // (TextModel::modelText), so that the first Text() after the swap costs nothing.
    void setTextDocument(std::unique_ptr<QTextDocument> doc, QString text = QString());

    // Selection in the text model (see above). Values are clamped to the text; negatives become 0.
    int SelStart() const;
    void setSelStart(int pos);            // also sets SelLength to 0
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString &text); // replaces the selection; the caret follows the new text

    // Character format of the selection (read: at its first character).
    QColor SelColor() const;
    void setSelColor(const QColor &color);
    bool SelBold() const;
    void setSelBold(bool on);
    bool SelItalic() const;
    void setSelItalic(bool on);
    bool SelUnderline() const;
    void setSelUnderline(bool on);
    bool SelStrikeThru() const;
    void setSelStrikeThru(bool on);
    QString SelFontName() const;
    void setSelFontName(const QString &name);
    double SelFontSize() const;           // points
    void setSelFontSize(double points);

    // The control's font: setting one property applies it to the whole text and to new text.
    QString FontName() const;
    void setFontName(const QString &name);
    double FontSize() const;
    void setFontSize(double points);
    bool FontBold() const;
    void setFontBold(bool on);
    bool FontItalic() const;
    void setFontItalic(bool on);
    bool FontUnderline() const;
    void setFontUnderline(bool on);
    bool FontStrikethru() const;
    void setFontStrikethru(bool on);
    QFont Font() const;
    void setFont(const QFont &font);      // all properties at once

    // The colour of the whole text, at no cost per character: the field's text colour (ForeColor)
    // takes it, and characters with a colour of their own lose theirs. Where there are such
    // characters in a large text, they lose it in steps from the event loop, the field painting
    // meanwhile; formatStepsPending() is true until the last step is done.
    void setAllColor(const QColor &color);
    bool formatStepsPending() const;

    QColor BackColor() const;
    void setBackColor(const QColor &color);
    QColor ForeColor() const;             // colour of new text
    void setForeColor(const QColor &color);

    // Locked: the user can move the caret and select but not change the text; code still can.
    bool Locked() const;
    void setLocked(bool locked);

    // RTF (0) or plain text (1). Plain text is read as UTF-8 when valid, else Windows-1252, with
    // CR LF, LF or CR line ends; it is written as UTF-8 with CR LF. Loading replaces the text; a
    // file that is not RTF fails with InvalidFormat. Saving goes through SafeFile: a failure
    // (number 75, the reason as description) leaves the old file as it was.
    RichTextError LoadFile(const QString &path, int type = rtfRTF);
    RichTextError SaveFile(const QString &path, int type = rtfRTF) const;

    // 0-based number of the displayed line that holds the character at pos (as laid out).
    int GetLineFromChar(int pos) const;
    int LineCount() const;                // displayed lines

    // The speaker's picture at the caret: it stands in a margin left of the text, level with the
    // caret's line, so that it covers no character; the caret itself is a bar two pixels wide.
    // A null pixmap takes picture and margin away again.
    void setCaretPicture(const QPixmap &picture);
    QPixmap caretPicture() const { return m_caretPicture; }
    // Where the picture stands now, in the field's coordinates (empty without one).
    QRect caretPictureRect() const;

    // Windows virtual-key code (as KeyDown/KeyUp give it) for a Qt key.
    static int keyCodeFromQt(int qtKey);

    TextModel &model() const;

signals:
    void Change();
    void SelChange();
    void KeyDown(int &keyCode, int shift);
    void KeyPress(int &keyAscii);
    void KeyUp(int keyCode, int shift);
    void MouseDown(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void Click();
    void DblClick();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    void loadRtf(const QByteArray &data);
    // Runs a change that reaches that many characters; a large one has its layout redone
    // afterwards, step by step from the event loop, rather than at once inside the change.
    void layoutLater(qsizetype reach, const std::function<void()> &change);
    void applyToAll(const std::function<void(QTextCharFormat &)> &change);
    void applyToSelection(const std::function<void(QTextCharFormat &)> &change);

    // One step of setAllColor's work on the characters with a colour of their own.
    void colourStep();

    class CaretMargin;
    void placeCaretMargin();
    // Gives the document the field's own page height again (see TextField.cpp) after the text
    // edit has set its "unlimited" one.
    void keepPageHeight();

    std::unique_ptr<TextModel> m_model;
    std::unique_ptr<LineIndex> m_lines;
    QPixmap m_caretPicture;
    CaretMargin *m_caretMargin = nullptr;
    bool m_dblClick = false;
    // setAllColor's steps: the timer that runs them and the paragraph to go on with.
    QTimer *m_colourSteps = nullptr;
    int m_colourBlock = 0;
};

} // namespace richtext
