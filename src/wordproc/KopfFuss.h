#pragma once
// The header and footer commands of the word processor: the view item "&Kopf und Fußzeilen", the
// four header buttons of the toolbar and what the document control's header events do to them.

#include <QString>

namespace wp {

class frmMDIChild;

// "&Kopf und Fußzeilen" as its check mark goes on (editing the header, the first page's when
// there is one) or off (back to the body).
void KopfUndFusszeilen(frmMDIChild &w, bool an);
// "HeaderProperties", "SwitchBetweenHeaderAndFooter", "GoToFirstPage" or "GoToDefault" on the
// window's document.
void KopfFussTaste(frmMDIChild &w, const QString &key);
// The window's control made a part editable (kind 1, 2, 4, 8) or went back to the body.
void KopfFussAktiviert(frmMDIChild &w, int kind);
void KopfFussDeaktiviert(frmMDIChild &w);

} // namespace wp
