/*
 * Keeps a paragraph's lines in four consecutive user properties of its block format, which lesen
 * and schreiben convert to and from Rahmen. stil, breite and abstand sum up every paragraph a
 * selection touches. The setze functions change those paragraphs through aendern, as one undo
 * step. rtf writes the control words that RtfLeser reads back word by word, and ergebnis hands
 * over the Rahmen it built.
 */
#include "platform/richtext/Absatzrahmen.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstring>

namespace absatzrahmen {

namespace {
// Block properties of the lines.
enum Eigenschaft {
    PTeile = QTextFormat::UserProperty + 0x5a10,
    PArt,      // 1 single, 2 double; +4 joined
    PBreite,
    PAbstand,
};

// Upper bound for width and distance, applied both when they are read and when they are written.
constexpr int MaxTwips = 32767;

// Every paragraph the selection touches, in order.
template <class F>
void jederAbsatz(const QTextCursor &sel, F f)
{
    QTextDocument *doc = sel.document();
    if (!doc)
        return;
    // Without a selection, start and end fall in the same block, so only the cursor's paragraph is
    // visited. The isValid check stops the loop at the document's end.
    const QTextBlock letzter = doc->findBlock(sel.selectionEnd());
    for (QTextBlock b = doc->findBlock(sel.selectionStart()); b.isValid(); b = b.next()) {
        f(b);
        if (b == letzter)
            break;
    }
}

// Sets the lines of every selected paragraph to what aendern makes of them, as one step of undo.
template <class F>
void aendern(const QTextCursor &sel, F aendern)
{
    QTextCursor c(sel);
    c.beginEditBlock();
    jederAbsatz(sel, [&](const QTextBlock &b) {
        QTextBlockFormat f = b.blockFormat();
        Rahmen r = lesen(f);
        aendern(r);
        // A paragraph whose lines stay the same gets no new format.
        if (r == lesen(f))
            return;
        schreiben(f, r);
        QTextCursor bc(b);
        bc.setBlockFormat(f);
    });
    c.endEditBlock();
}
} // namespace

Rahmen lesen(const QTextBlockFormat &f)
{
    Rahmen r;
    if (!f.hasProperty(PTeile))
        return r;
    r.teile = f.intProperty(PTeile) & Teile;
    const int art = f.intProperty(PArt);
    // Kind 1 reads as single, and so does 0, which is what a missing PArt gives.
    r.doppelt = (art & 3) == 2;
    r.verbunden = art & 4;
    if (f.hasProperty(PBreite))
        r.breite = std::clamp(f.intProperty(PBreite), 0, MaxTwips);
    // A missing PAbstand reads as 0, while a missing PBreite leaves StandardBreite in place.
    r.abstand = std::clamp(f.intProperty(PAbstand), 0, MaxTwips);
    return r;
}

void schreiben(QTextBlockFormat &f, const Rahmen &r)
{
    // width, distance and kind stay with a paragraph whose parts are all off: switching a part on
    // again brings them back
    f.setProperty(PTeile, r.teile & Teile);
    f.setProperty(PArt, (r.doppelt ? 2 : 1) | (r.verbunden ? 4 : 0));
    f.setProperty(PBreite, std::clamp(r.breite, 0, MaxTwips));
    f.setProperty(PAbstand, std::clamp(r.abstand, 0, MaxTwips));
    // Only a frame equal to the default loses its properties. A frame with no parts but width 40
    // keeps PTeile 0 and PBreite 40.
    if (r == Rahmen()) {
        f.clearProperty(PTeile);
        f.clearProperty(PArt);
        f.clearProperty(PBreite);
        f.clearProperty(PAbstand);
    }
}

int stil(const QTextCursor &sel)
{
    // an keeps the parts every paragraph has on, and aus those every paragraph has off. Example:
    // Links|Oben and Links give an = Links and aus = Rechts|Unten|TabLinien.
    int an = Teile, aus = Teile, doppelt = 0, einfach = 0, verbunden = 0, n = 0;
    jederAbsatz(sel, [&](const QTextBlock &b) {
        const Rahmen r = lesen(b.blockFormat());
        an &= r.teile;
        aus &= ~r.teile;
        (r.doppelt ? doppelt : einfach)++;
        verbunden += r.verbunden ? 1 : 0;
        ++n;
    });
    // n is 0 only when there is no document, and the answer is then that of an empty frame.
    if (n == 0)
        return Einfach | (Teile << 8);
    int s = an | (aus << 8);
    if (doppelt == n)
        s |= Doppelt;
    else if (einfach == n)
        s |= Einfach;
    if (verbunden == n)
        s |= Verbunden;
    return s;
}

namespace {
int gemeinsam(const QTextCursor &sel, int Rahmen::*wert)
{
    // -2 means nothing seen yet and -1 means the values differ. lesen clamps to 0 and above, so
    // neither can be a real value. Example: 20, 20, 40 gives -1, and -1 then stays.
    int w = -2;
    jederAbsatz(sel, [&](const QTextBlock &b) {
        const int v = lesen(b.blockFormat()).*wert;
        w = w == -2 || w == v ? v : -1;
    });
    return w == -2 ? Rahmen().*wert : w;
}
} // namespace

int breite(const QTextCursor &sel) { return gemeinsam(sel, &Rahmen::breite); }
int abstand(const QTextCursor &sel) { return gemeinsam(sel, &Rahmen::abstand); }

void setzeStil(const QTextCursor &sel, int s)
{
    aendern(sel, [s](Rahmen &r) {
        // Off bits are removed after the on bits are added, so a part named both ways ends up off.
        // Example: Links|Oben with Rechts|ObenAus gives Links|Rechts.
        r.teile = (r.teile | (s & Teile)) & ~((s >> 8) & Teile);
        if (s & Doppelt)
            r.doppelt = true;
        else if (s & Einfach)
            r.doppelt = false;
        // Unlike the kind of line, joined is always set, so a style without bit 128 unjoins the
        // frames.
        r.verbunden = s & Verbunden;
    });
}

void setzeBreite(const QTextCursor &sel, int twips)
{
    if (twips >= 0)
        aendern(sel, [twips](Rahmen &r) { r.breite = std::min(twips, MaxTwips); });
}

void setzeAbstand(const QTextCursor &sel, int twips)
{
    if (twips >= 0)
        aendern(sel, [twips](Rahmen &r) { r.abstand = std::min(twips, MaxTwips); });
}

QByteArray rtf(const QTextBlockFormat &f)
{
    const Rahmen r = lesen(f);
    if (!r.sichtbar())
        return {};
    QByteArray o;
    QByteArray linie = r.doppelt ? "\\brdrdb" : "\\brdrs";
    // The same line description follows every side word and also the \brdrbtw.
    linie.append("\\brdrw").append(QByteArray::number(r.breite));
    linie.append("\\brsp").append(QByteArray::number(r.abstand));
    const std::pair<int, const char *> seiten[] = {
        {Oben, "\\brdrt"}, {Links, "\\brdrl"}, {Unten, "\\brdrb"}, {Rechts, "\\brdrr"}};
    for (const auto &[bit, wort] : seiten)
        if (r.teile & bit)
            o.append(wort).append(linie);
    // Example: top only, single, width 20, distance 0, not joined gives
    // \brdrt\brdrs\brdrw20\brsp0\brdrbtw\brdrs\brdrw20\brsp0.
    if (!r.verbunden)
        o.append("\\brdrbtw").append(linie);
    return o;
}

bool tabLinien(const QTextBlockFormat &f) { return lesen(f).teile & TabLinien; }

bool RtfLeser::wort(const char *word, int len, bool hasParam, int param)
{
    auto ist = [&](const char *w) { return int(std::strlen(w)) == len && std::memcmp(word, w, len) == 0; };
    const int n = hasParam ? param : 0;
    // borders of cells, rows, pages and characters are not the paragraph's
    auto beginnt = [&](const char *w) { const int l = int(std::strlen(w)); return len > l && std::memcmp(word, w, l) == 0; };
    // beginnt needs a word longer than the prefix. Clearing seite means the kind, width and
    // distance words that follow change nothing.
    if (beginnt("clbrdr") || beginnt("trbrdr") || beginnt("pgbrdr") || beginnt("chbrdr")) {
        seite = 0;
        return false;
    }
    if (ist("brdrt")) seite = Oben;
    else if (ist("brdrb")) seite = Unten;
    else if (ist("brdrl")) seite = Links;
    else if (ist("brdrr")) seite = Rechts;
    else if (ist("box")) seite = Links | Rechts | Oben | Unten;
    else if (ist("brdrbtw")) { seite = 0; zwischen = true; }
    else if (ist("brdrbar")) seite = 0;
    else if (ist("tb")) { rahmen.teile |= TabLinien; return false; }
    else if (ist("brdrnone") || ist("brdrnil")) { rahmen.teile &= ~seite; seite = 0; }
    else if (ist("brdrdb")) { rahmen.teile |= seite; if (seite) rahmen.doppelt = true; }
    else if (ist("brdrs") || ist("brdrth") || ist("brdrsh") || ist("brdrdot") || ist("brdrdash")
             || ist("brdrhair") || ist("brdrtriple")) { rahmen.teile |= seite; }
    else if (ist("brdrw")) { if (seite) rahmen.breite = std::clamp(n, 1, MaxTwips); }
    else if (ist("brsp")) { if (seite) rahmen.abstand = std::clamp(n, 0, MaxTwips); }
    else
        return false;
    return true;
}

Rahmen RtfLeser::ergebnis() const
{
    Rahmen r = rahmen;
    // Joined unless a \brdrbtw came. A frame without parts gives the default, which drops any
    // width or distance that was read.
    r.verbunden = r.sichtbar() && !zwischen;
    if (!r.sichtbar())
        return Rahmen();
    return r;
}

} // namespace absatzrahmen
