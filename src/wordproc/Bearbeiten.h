#pragma once
// The clipboard commands on a document control.
class DocControl;

namespace wp {

void EditCut(DocControl &tx);
void EditCopy(DocControl &tx);
void EditPaste(DocControl &tx);
void EditDelete(DocControl &tx);
void EditSelectAll(DocControl &tx);

} // namespace wp
