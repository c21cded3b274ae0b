/*
 * Carries out the reading window's edit, clipboard, quote and search commands against a
 * ZwischenablageZiel, which offenesZiel takes from setZwischenablageZiel or else from the open
 * reading window. Cut, copy, paste and quote commands change the target's TextField and the
 * clipboard through Ablage, then refresh the clipboard word count through the target. A counter
 * shared by both quote commands numbers each quote actually added. Commands that change the
 * window's text end countdown reading first, and search and reading stop the speaking characters
 * before acting.
 */
#include "reading/clipboard/Zwischenablage_Befehle.h"
#include "common/Still.h"

#include "platform/agent/AgentControl.h"
#include "platform/richtext/TextField.h"
#include "platform/ui/Dialoge.h"
#include "reading/clipboard/Ablage.h"
#include "reading/clipboard/frmSuchen.h"
#include "speech/SprachFenster.h"
#include "speech/Sprachsteuerung.h"
#include "speech/Sprechen.h"

using sprache::ALLES_STOP;
using sprache::Frau;
using sprache::Lesemodi_Anbindung;
using sprache::Lesetext;
using sprache::Mann;
using sprache::Mann_gewaehlt;
using sprache::STOP_Agenten;
using sprache::SprachFenster;
using sprache::lesemodiAnbindung;
using sprache::offenesSprachFenster;

using gemeinsam::still;

using richtext::TextField;

using ui::MsgBox;
using ui::vbInformation;

namespace lesen {

namespace {
ZwischenablageZiel *g_ziel = nullptr;
// Holds the last number given; naechsteZitatnummer pre-increments, so after 0 the first quote is
// 1.
int g_zitatnummer = 0;

int naechsteZitatnummer() { return ++g_zitatnummer; }

// Countdown reading deletes what it has read by positions in the text: it ends before the text or
// the selection is changed under it.
void countdownBeenden()
{
    still([] {
        if (Lesemodi_Anbindung *m = lesemodiAnbindung())
            m->Countdown_Stop();
    });
}
} // namespace

ZwischenablageZiel *lesefensterZiel();   // LesefensterZiel.cpp

// A target set for tests wins; otherwise this is the adapter for the open reading window, or
// nullptr.
ZwischenablageZiel *offenesZiel() { return g_ziel ? g_ziel : lesefensterZiel(); }
void setZwischenablageZiel(ZwischenablageZiel *ziel) { g_ziel = ziel; }

// ---- Edit commands ---------------------------------------------------------------------------

void Bearbeiten_Click(int index)
{
    ZwischenablageZiel *z = offenesZiel();
    if (!z)
        return;
    TextField &t = z->txtAnzeige();
    switch (index) {
    // Cut removes the selection only when it held text, so an empty selection leaves both the text
    // and the clipboard untouched.
    case 1:   // cut
        still([&] {
            const QString s = t.SelText();
            if (!s.isEmpty()) {
                Ablage::setText(s);
                t.setSelText(QString());
            }
        });
        still([&] { z->ZW_Woerter(); });
        break;
    case 2:   // copy
        still([&] {
            const QString s = t.SelText();
            if (!s.isEmpty())
                Ablage::setText(s);
        });
        still([&] { z->ZW_Woerter(); });
        break;
    case 3:
        Einfuegen_aus_Zwischenablage();
        break;
    // Delete clears the selection in the field and leaves the clipboard alone.
    case 4:
        still([&] { t.setSelText(QString()); });
        break;
    // An unknown index returns before the add command is enabled.
    default:
        return;
    }
    still([&] { z->setHinzufuegenAktiv(true); });
}

void Einfuegen_aus_Zwischenablage()
{
    ZwischenablageZiel *z = offenesZiel();
    if (!z)
        return;
    TextField &t = z->txtAnzeige();
    still([&] {
        if (Ablage::hatText())
            t.setSelText(Ablage::textFuerFeld());
    });
    // The caret is read right after the paste, while it stands behind the pasted text, and is put
    // back after MyColor recolours the whole text.
    const int caret = t.SelStart();
    still([&] { z->MyColor(); });
    still([&] { t.setSelStart(caret); });
}

void mnuLoeschen_der_Zwischenablage()
{
    // The clipboard is emptied even with no reading window open; only the menu state and the word
    // count need a window.
    still([] { Ablage::leeren(); });
    if (ZwischenablageZiel *z = offenesZiel()) {
        still([&] { z->setHinzufuegenAktiv(false); });
        still([&] { z->ZW_Woerter(); });
    }
}

// ---- Reading the clipboard ---------------------------------------------------------------------

void mnuZwischenablage_lesen()
{
    still([] { ALLES_STOP(); });
    still([] { Zwischenablage_vorlesen(); });
}

void Zwischenablage_vorlesen()
{
    SprachFenster *f = offenesSprachFenster();
    // Without a speech window nothing is stopped or read.
    if (!f)
        return;
    Lesemodi_Anbindung *m = lesemodiAnbindung();
    still([&] {
        if (m)
            m->Absatzlesen_zuruecksetzen();
    });
    still([&] {
        if (f->peedy)
            f->peedy->StopAll();
    });
    still([&] {
        if (f->zozu)
            f->zozu->StopAll();
    });
    still([&] {
        if (m)
            m->Dauerlesen_aus();
    });
    Lesetext = Ablage::text().trimmed();
    // Example: a clipboard of " ab " trims to "ab", which is 2 characters, so the beep sounds and
    // the notice is read instead.
    if (Lesetext.size() < 3) {
        still([&] {
            if (f->piepen)
                f->piepen();
        });
        Lesetext = Zwischenablage_leer_Hinweis;
    }
    // In the Mini size the characters are never hidden. In the other sizes the unchosen one is
    // hidden first, and the chosen one is hidden again after speaking.
    const bool mini = f->groesse == SprachFenster::Groesse::Mini;
    if (Mann_gewaehlt()) {
        still([&] {
            if (!mini && f->zozu)
                f->zozu->Hide(true);
        });
        still([&] {
            if (f->peedy)
                f->peedy->Show();
        });
        still([] { Mann(); });
        still([&] {
            if (!mini && f->peedy)
                f->peedy->Hide();
        });
    } else {
        still([&] {
            if (!mini && f->peedy)
                f->peedy->Hide();
        });
        still([&] {
            if (f->zozu)
                f->zozu->Show();
        });
        still([] { Frau(); });
        still([&] {
            if (!mini && f->zozu)
                f->zozu->Hide(true);
        });
    }
    // Only the Maxi size refreshes the clipboard word count afterwards.
    if (f->groesse == SprachFenster::Groesse::Maxi) {
        if (ZwischenablageZiel *z = offenesZiel())
            still([&] { z->ZW_Woerter(); });
    }
}

// ---- Quotes ------------------------------------------------------------------------------------

int Zitatnummer() { return g_zitatnummer; }
void setZitatnummer(int n) { g_zitatnummer = n; }

QString Zitatkopf(int nummer)
{
    // Example: 3 gives CR LF "......Zitat NR. 3......" CR LF.
    return QStringLiteral("\r\n......Zitat NR. ") + QString::number(nummer) + QStringLiteral("......\r\n");
}

QString Zitatrumpf(const QString &text)
{
    return QStringLiteral("\r\n") + text + QStringLiteral("\r\n\r\n");
}

QString Zwischenablage_anhaengen(const QString &rumpf, const QString &kopf)
{
    if (!Ablage::hatText())
        return QString();
    const QString alt = Ablage::text();
    // The new text is the old one, then the header, then the body; Ablage::setText turns its CR LF
    // ends into LF.
    Ablage::setText(alt + kopf + rumpf);
    return alt;
}

void Text_anhaengen(const QString &rumpf, const QString &kopf)
{
    ZwischenablageZiel *z = offenesZiel();
    if (!z)
        return;
    TextField &t = z->txtAnzeige();
    // The whole text is set again, with header and body at its end.
    t.setText(t.Text() + kopf + rumpf);
}

bool mnuZur_Zwischenablage_hinzufuegen()
{
    ZwischenablageZiel *z = offenesZiel();
    if (!z)
        return false;
    bool hinzu = false;
    still([&] {
        const QString auswahl = z->txtAnzeige().SelText();
        // A number is given only to a quote that is really added.
        if (auswahl.isEmpty() || !Ablage::hatText())
            return;
        // The number is drawn only here, after both checks, so a refused quote uses none.
        Zwischenablage_anhaengen(Zitatrumpf(auswahl), Zitatkopf(naechsteZitatnummer()));
        hinzu = true;
    });
    // The word count is refreshed whether or not a quote was added.
    still([&] { z->ZW_Woerter(); });
    return hinzu;
}

void Toolbar_Zur_Zwischenablage_hinzufuegen()
{
    mnuZur_Zwischenablage_hinzufuegen();
    // The notice appears only when the clipboard holds no text; an empty selection with text on
    // the clipboard gives no notice.
    if (!Ablage::hatText())
        still([] { MsgBox(Hinzufuegen_Hinweis, vbInformation); });
}

bool Hinzufuegen_zu_Tormand()
{
    if (!offenesZiel() || !Ablage::hatText())
        return false;
    bool hinzu = false;
    still([&] {
        // The clipboard text takes CR LF paragraph ends before it goes into the field.
        const QString text = Ablage::textFuerFeld();
        countdownBeenden();
        // Countdown reading has already ended here, before Text_anhaengen changes the text it
        // deletes by position.
        Text_anhaengen(Zitatrumpf(text), Zitatkopf(naechsteZitatnummer()));
        hinzu = true;
    });
    return hinzu;
}

bool Text_zu_Tormand()
{
    ZwischenablageZiel *z = offenesZiel();
    if (!z || !Ablage::hatText())
        return false;
    countdownBeenden();
    still([&] { z->txtAnzeige().setText(Ablage::textFuerFeld()); });
    return true;
}

// ---- Search ------------------------------------------------------------------------------------

int Suchposition(const QString &text, const QString &suche, int selStart, int selLength)
{
    if (suche.isEmpty())
        return -1;
    // A selection moves the start one past its first character, so the current match is skipped.
    // Example: searching "abab" for "ab" with selection 0, length 2 starts at 1 and finds 2; with
    // no selection and the caret at 0 it finds 0. A start past the end gives -1.
    int ab = std::max(0, selStart) + (selLength > 0 ? 1 : 0);
    if (ab > text.size())
        return -1;
    return int(text.indexOf(suche, ab, Qt::CaseSensitive));
}

bool Suchen_weiter(const QString &suche)
{
    ZwischenablageZiel *z = offenesZiel();
    if (!z)
        return false;
    countdownBeenden();
    still([] { STOP_Agenten(); });
    TextField &t = z->txtAnzeige();
    int start = 0, laenge = 0;
    // The selection is read before searching, so the search starts from where the user left it.
    still([&] {
        start = t.SelStart();
        laenge = t.SelLength();
    });
    const int k = Suchposition(t.Text(), suche, start, laenge);
    if (k >= 0)
        still([&] { z->auswahlSetzen(k, int(suche.size())); });
    still([&] { z->textFokus(); });
    return k >= 0;
}

void Text_suchen()
{
    ZwischenablageZiel *z = offenesZiel();
    if (!z)
        return;
    still([] { STOP_Agenten(); });
    // The search window gets the target's window as its owner.
    still([&] { frmSuchen::zeigen(z->fenster()); });
}

} // namespace lesen
