#pragma once
#include "platform/richtext/RichTextError.h"

#include <QByteArray>
#include <QString>
#include <QTextCharFormat>
#include <atomic>

class QTextCursor;
class QTextDocument;

// Our own RTF reader and writer over QTextDocument.
//
// Read: groups, skipped destinations (\*, font/colour tables, style sheet, info, headers...),
// \ansicpg and the font table's \fcharset/\cpg code pages for \'hh, \uN with \ucN, bold, italic,
// underline, strike, sizes, fonts, colours (text and highlight), alignment, indents, spacing,
// tabs and their alignment, outline levels, \par \line \tab \page, tables (\trowd \cell \row; the
// cells' lines \clbrdrt ... and their widths by \cellx, both written as well), fields (\field: the
// result's text keeps the field's id and instruction, and is written back as a field),
// lists ({\pn}, or \ls and \ilvl with the list table) and pictures (\pngblip, \jpegblip). Lists
// are written both ways ({\pn}, and \ls with a list table), the mark as {\pntext} for readers
// without lists.
// Unknown control words are skipped. Nesting deeper than maxDepth groups and text beyond the
// input's size never grow memory: the reader keeps at most maxDepth states.
namespace rtf {

// Page size and margins in twips, 0 where the file gives none.
struct PageSetup
{
    int paperWidth = 0, paperHeight = 0;
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    bool operator==(const PageSetup &) const = default;
};

struct ReadOptions
{
    int maxDepth = 256;               // deeper groups are read flat
    qint64 maxPictureBytes = 64 << 20; // larger pictures are dropped
    // Looked at every 64 KiB of input: bytes read so far, and a request to stop (what was read
    // stays in the document).
    std::atomic<qint64> *progress = nullptr;
    const std::atomic<bool> *cancel = nullptr;
    // Text only: every character in plainFormat, paragraphs without formats, each table cell a
    // paragraph of its own, no pictures.
    bool plain = false;
    QTextCharFormat plainFormat;
};

// The gap between a list's mark and its text in twips, a property of the list format.
inline constexpr int ListGapProperty = QTextFormat::UserProperty + 0x1151;
// Lists move their text by this much per level (the document's indent width).
inline constexpr int ListLevelTwips = 600;

// Fields (\field): the text of the field's result carries the field's id (one per field, unique
// in the program's run) and its instruction (\fldinst).
inline constexpr int FieldIdProperty = QTextFormat::UserProperty + 0x1152;
inline constexpr int FieldInstructionProperty = QTextFormat::UserProperty + 0x1153;
int newFieldId();

// True when the data starts (after blanks) with "{\rtf".
bool isRtf(const QByteArray &data);

// Reads RTF into the document at the cursor (its selection is replaced). Fails with
// InvalidFormat when the data is not RTF; malformed RTF after a valid start is read as far as it
// goes. page, when given, receives \paperw, \paperh, \margl, \margt, \margr, \margb.
richtext::RichTextError read(const QByteArray &data, QTextCursor &cursor, PageSetup *page = nullptr,
                   const ReadOptions &options = {});
// Replaces the document's content.
richtext::RichTextError read(const QByteArray &data, QTextDocument *doc, PageSetup *page = nullptr,
                   const ReadOptions &options = {});

// A header or footer: its own text, written as a group of the destination before the body.
struct SectionPart
{
    QByteArray destination; // "header", "headerf", "footer" or "footerf"
    const QTextDocument *doc = nullptr;
};

struct WriteOptions
{
    PageSetup page;          // written when not 0
    int from = 0, to = -1;   // document positions; -1: to the end
    QByteArray section;      // control words of the section (\titlepg, \headeryN ...)
    QList<SectionPart> parts; // written with the body's fonts and colours
};

// The document (or the range) as RTF: \ansi\ansicpg1252 with font and colour tables, \'hh for
// characters of code page 1252 and \uN? for the others, 7-bit output.
QByteArray write(const QTextDocument *doc, const WriteOptions &options = {});

} // namespace rtf

// Plain-text files.
namespace plaintext {
// UTF-8 when valid (a BOM is dropped), otherwise Windows-1252. Line ends stay as they are.
QString decode(const QByteArray &data);
// UTF-8 without a BOM, the system's own encoding.
QByteArray encode(const QString &text);
// The document as a text file shows it: paragraphs and line breaks end in CR LF, list items begin
// with their mark and a tab, the cells of a table row stand on one line apart by tabs, pictures
// are left out.
QString text(const QTextDocument *doc);
} // namespace plaintext
