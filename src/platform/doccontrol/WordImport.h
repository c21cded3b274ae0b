#pragma once
#include "platform/richtext/RichTextError.h"
#include "platform/richtext/Rtf.h"
#include "platform/system/Prozess.h"

#include <QByteArray>
#include <QString>

class QTextDocument;

// Word documents, told apart by their content: the binary format (an OLE2 compound file) through
// the antiword program, the XML format (.docx, a zip package) by our own reader, and RTF saved
// under a Word name by the RTF reader. A file that cannot be read fails with a German description.
namespace wordimport {
enum class Kind { Binary, Xml, Rtf, Unknown };
Kind detect(const QByteArray &data);

// file: the path the data came from (antiword reads it); may be empty, then a temporary copy is used.
richtext::RichTextError read(const QByteArray &data, const QString &file, QTextDocument *doc, rtf::PageSetup *page);

// The parts, for tests.
richtext::RichTextError readDocx(const QByteArray &data, QTextDocument *doc, rtf::PageSetup *page);
// The main part (word/document.xml) alone, with the numberings of word/numbering.xml, the styles
// of word/styles.xml and the theme (word/theme/theme1.xml, its fonts); each may be empty.
richtext::RichTextError readDocumentXml(const QByteArray &xml, QTextDocument *doc, rtf::PageSetup *page,
                                        const QByteArray &numberingXml = {}, const QByteArray &stylesXml = {},
                                        const QByteArray &themeXml = {});
// The text of a .docx (of its main part) alone, as the document readDocx() makes has it with
// page breaks shown (TextModel with page breaks): paragraphs and table cells ended by CR LF, or by
// a form feed before a paragraph that begins a page; a line break as LF. No document is made.
richtext::RichTextError readDocxText(const QByteArray &data, QString *text);
richtext::RichTextError readDocumentXmlText(const QByteArray &xml, QString *text, const QByteArray &stylesXml = {});
// Runs antiword and waits for it (no event loop; a window uses antiwordCall() and a ProzessLauf).
richtext::RichTextError readBinary(const QByteArray &data, const QString &file, QTextDocument *doc);

// How antiword is run on a binary Word file, and what its run gave.
struct AntiwordCall {
    QString program;
    QStringList arguments;
    systemnah::ProzessOptionen options;
};
AntiwordCall antiwordCall(const QString &file);
// Where antiword refuses a file (it ended with an error), catdoc is run on it; its output is read
// as antiword's is.
AntiwordCall catdocCall(const QString &file);
bool needsSecondConverter(const systemnah::ProzessErgebnis &antiword);
// The converter's text (antiword's or catdoc's) as a document: paragraphs by line, pages by form
// feed; antiword's picture marks are left out.
richtext::RichTextError readAntiwordResult(const systemnah::ProzessErgebnis &result, QTextDocument *doc);
// The antiword program and its time limit, the catdoc program (tests may point them elsewhere).
void setAntiwordProgram(const QString &program, int timeoutMs = 30000);
void setCatdocProgram(const QString &program);
} // namespace wordimport
