#pragma once
// The clipboard commands on a document control and what they can do now.
class DocControl;

namespace wp {

void EditCut(DocControl &tx);
void EditCopy(DocControl &tx);
void EditPaste(DocControl &tx);
void EditDelete(DocControl &tx);
void EditSelectAll(DocControl &tx);
bool CanCopy(const DocControl &tx);
bool CanPaste(const DocControl &tx);

} // namespace wp
