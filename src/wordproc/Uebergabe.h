#pragma once
// The word processor's crossings into the rest of the program: the document read aloud, handed
// to the reading window, sent as a mail attachment, and a saved e-mail imported.
#include <QString>
#include <functional>

class QWidget;

namespace wp {

class frmMDIParent;
class frmMDIChild;

// "Lesen", "Dokument &Vorlesen", Ctrl+L: all speech stops, then the selection or the document is
// spoken in pieces like the reading window speaks; long documents need a shorter selection.
void Dokument_vorlesen(frmMDIParent &f);

// "&Text zu Tormand" (replace) and "&Hinzufügen (zu Tormand)" (append after CR LF): the
// selection, else the whole document, into the open reading window. Its reading stops first;
// with no reading window open nothing happens.
void Text_zu_Tormand(frmMDIParent &f, bool hinzufuegen);

// "&Versand als E-Mail Anhang": "Speichern unter", then the send window with the saved file as
// its selected attachment; after a cancelled or failed save it opens without one.
void Versand_als_Anhang(frmMDIParent &f);
// The send window: shown modal over eltern with the attachment (empty: none). The program sets
// it; while it is empty the command says the send window is not there yet.
std::function<void(QWidget *eltern, const QString &anhang)> &Versandfenster();

// "Import E-&Mail": a saved e-mail's text replaces the document; the document counts as changed
// afterwards, also when the file held no readable mail. A cancelled dialog changes nothing.
void EMail_Import(frmMDIChild &w);

} // namespace wp
