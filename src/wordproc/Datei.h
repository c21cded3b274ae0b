#pragma once
// The word processor's file commands: open into a new document window, save under the file's
// name or a new one in the format its ending names, export, insert a file at the caret, print.
// Every command works on the frame's active document window and does nothing without one.
#include <QString>

namespace wp {

class frmMDIParent;
class frmMDIChild;

// The name chosen in the last "Speichern unter", empty when that was cancelled or failed.
QString &LastSaveAsName();

void FileOpen(frmMDIParent &f, QString &pfad);
// The new window, or nullptr when the file could not be opened (no window is left then).
frmMDIChild *OpenDocument(frmMDIParent &f, const QString &pfad, int streamType);
void FileSave(frmMDIParent &f);
void FileSaveAs(frmMDIParent &f);
QString SaveAsDialog(frmMDIParent &f);
// Writes the document of window w (or the active one) to pfad; false after an error, which is
// shown, and the window's caption and changed flag stay as they were.
bool SaveDocument(frmMDIParent &f, const QString &pfad);
bool SaveDocument(frmMDIChild &w, const QString &pfad);
void FileExport(frmMDIParent &f);
QString ExportDialog(frmMDIParent &f);
bool ExportDocument(frmMDIParent &f, const QString &pfad);
void InsertTextFile(frmMDIParent &f);
void FilePrint(frmMDIParent &f);
void ShowPreview(frmMDIParent &f);

} // namespace wp
