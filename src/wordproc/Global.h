#pragma once
// The window helpers every word-processor command uses.
class QWidget;

namespace wp {

class frmMDIParent;
class frmMDIChild;

// A new document window captioned "Namenlos", shown; the toolbar follows.
frmMDIChild *FileNew(frmMDIParent &f);
// The frame has an active document window and it is visible.
bool IsDocumentActive(const frmMDIParent &f);
// The nine document buttons by the active document's state; all off without one.
void UpdateToolbarButtons(frmMDIParent &f);
// The document control takes the window's inner height, less the ruler's while it is shown.
void LayoutDocumentWindow(frmMDIChild &w);
void ToggleToolbar(frmMDIParent &f);
void ToggleFormatBar(frmMDIParent &f);
void ToggleStatusBar(frmMDIParent &f);
void ToggleRuler(frmMDIChild &w);

} // namespace wp
