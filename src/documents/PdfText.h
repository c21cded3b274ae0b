#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace dokumente {

// Tidies the text of the PDF converter (CR LF line ends, form feeds between pages): a word
// hyphenated at a line end is joined, a single line break becomes a blank, a blank line a line
// break, long runs of breaks shrink to one empty line, and a form feed becomes a line break.
// Paragraphs without an empty line between them are found first: a line that ends well short of
// the text's full lines (a paragraph's end, an address line) ends its paragraph.
QString Pdf_Text_bereinigen(const QString &text);

// The number of pages of a PDF file's content, read from its page tree without a converter; 0 when
// that cannot be told for sure by a plain look (compressed objects, an encrypted file, revisions
// whose page trees disagree, no page tree found).
int Pdf_Seitenzahl(QByteArrayView datei);

// The text of a PDF from the converter's layout ("pdftotext -bbox-layout": pages, blocks, lines
// and words with their boxes), read piece by piece while the converter writes it. The lines of a
// paragraph are joined (a word hyphenated at a line end is joined when it goes on in small
// letters); a paragraph ends at a gap larger than the text's line spacing, at a change of the
// font size, at a change of indent (a list item's hanging lines and a first-line indent aside), at
// a list mark, and where the next line's first word would have fitted on the line (its short
// last line). A page end alone ends no paragraph (a page whose text ends in its upper three
// quarters does). Paragraphs are ended by CR LF, the last one of a page by an empty line too.
class PdfLayoutText
{
public:
    // True when the converter's output begins as its layout does (else it is plain text).
    static bool istLayout(QByteArrayView anfang);
    // The next piece of the output, split anywhere.
    void lesen(QByteArrayView stueck);
    // True once the end of the layout ("</html>") has come: the converter writes it in two
    // openings of its output file, and a reader that stopped between them would leave it waiting.
    bool vollstaendig() const { return m_vollstaendig; }
    // The text, once all pieces have been read.
    QString text();

private:
    struct Zeile
    {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float blockX1 = 0;          // its block's right edge
        float rand = 0;             // the right edge of the text it stands in (see text())
        int seite = 0, block = 0;
        float seitenHoehe = 0;      // its page's height
        qsizetype anfang = 0, ende = 0;   // its words in m_utf8, joined by blanks
        float erstesWortBreite = 0;
        float zweitesWortX = -1;    // where its second word begins (-1: it has one)
        float lueckeNachErstem = 0; // the room between its first and second word
        bool listenzeichen = false; // its first word is a list mark, and more words follow
        int woerter = 0;
        float hoehe() const { return y1 - y0; }
    };
    void zeileLesen(QByteArrayView z);
    bool neuerAbsatz(const Zeile &v, const Zeile &n, bool vErsteZeile, float ueblicheLuecke) const;

    QByteArray m_rest;    // an unfinished line of the output
    QByteArray m_utf8;    // the words' text
    std::vector<Zeile> m_zeilen;
    Zeile m_zeile;
    bool m_inZeile = false;
    float m_blockX1 = 0;
    float m_seitenHoehe = 0;
    float m_letztesX1 = 0;   // where the line's last word ended
    int m_seite = 0, m_block = 0;
    bool m_vollstaendig = false;
};

} // namespace dokumente
