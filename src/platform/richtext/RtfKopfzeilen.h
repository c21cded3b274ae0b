#pragma once
#include "platform/richtext/Rtf.h"

class QTextDocument;

// Headers and footers of an RTF file, read apart from the body (whose reader skips them): each
// part's group becomes a document of its own with the file's fonts and colours.
namespace rtf {

// The four parts in their order: header, first-page header, footer, first-page footer.
enum HeaderFooterPart { hfHeader = 0, hfFirstHeader = 1, hfFooter = 2, hfFirstFooter = 3 };

struct HeaderFooterFound
{
    bool present[4] = {};  // the file has the part's group
    bool titlePage = false; // \titlepg: the first page has parts of its own
    int headerY = -1, footerY = -1; // \headery, \footery in twips; -1 when the file gives none
};

// Reads the parts of data into docs (a null entry is not read); a part the file lacks leaves its
// document empty. \headerr and \footerr stand in for a missing \header and \footer.
HeaderFooterFound readHeaderFooter(const QByteArray &data, QTextDocument *const docs[4],
                                   const ReadOptions &options = {});

} // namespace rtf
