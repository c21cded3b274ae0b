#pragma once
// The editing commands on a document control: clipboard, colours, lists, page break, pictures
// and the table selections.
namespace wp { class DocControl; }
class QString;
class QWidget;

namespace wp {

void EditCut(DocControl &tx);
void EditCopy(DocControl &tx);
void EditPaste(DocControl &tx);
void EditDelete(DocControl &tx);
void EditSelectAll(DocControl &tx);

// Text colour (kind 1) or background (kind 2) through the colour dialog; "Abbrechen" changes
// nothing.
void ChooseColor(DocControl &tx, int kind, QWidget *parent = nullptr);
// "&Zeichen...": font, size, effects and colour of the selection through the font dialog.
void FormatCharacter(DocControl &tx, QWidget *parent = nullptr);
// "Bullets" (2) or a numbering 3..7 ("1, 2, 3" ... "i, ii, iii, iv") for the selected paragraphs.
void SetList(DocControl &tx, int index);
// "Einzug ver&größern" (raise) and "Einzug ver&kleinern": a list's level by one, its text and
// mark by the gap between them; other paragraphs only get their list type again.
void ChangeListIndent(DocControl &tx, bool raise);
// A page break in place of the selection: the form feed as the selection's text.
void InsertPageBreak(DocControl &tx);
// A picture file chosen in the open dialog: as a character at the input position, or as an
// object beside the text. A file that is no picture is reported.
void InsertImage(DocControl &tx, bool asCharacter, QWidget *parent = nullptr);
// The file of a picture at the input position; false for a file that is no picture.
bool InsertImageFile(DocControl &tx, const QString &file, bool asCharacter);

// Selections inside the table at the input position.
void SelectTableCell(DocControl &tx);
void SelectTableRow(DocControl &tx);
void SelectTable(DocControl &tx);

} // namespace wp
