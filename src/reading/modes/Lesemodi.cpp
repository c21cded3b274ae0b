/*
 * Runs the reading modes of the reading window: paragraph reading with pause, sentence and
 * continuous reading, countdown reading that deletes each paragraph once it has been spoken, word
 * and selection reading, and the word, line and reading-time counts. Three 50 ms timers copy the
 * window's audio status into Zustandslabel objects, and a label emits geaendert only when its text
 * changes; that signal runs the mode's step (cmdDauerlesen, cmdAbsatz, cmdText_LEERLESEN), which
 * acts only while the status reads 0. The steps share the public state fields: Absaetze,
 * Absatznummer and Lesecursor for paragraphs, Satzanfang and SatzendePos for sentences, and
 * Countdownlesen with the cached word count for countdown reading. Every selection the program
 * sets raises m_programmAuswahl, so txtAnzeige_SelChange can tell those changes from the user's
 * own. anzahlWoerter counts words with an SSE2 path where it is available and a bit table built
 * once.
 */
#include "reading/modes/Lesemodi.h"

#include "common/Zeitdauer.h"
#include "platform/richtext/TextModel.h"
#include "platform/system/Zwischenablage.h"
#include "reading/core/Lesezustand.h"
#include "speech/SprachFenster.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>
#include <array>
#include <bit>
#include <climits>

#ifdef __SSE2__
#include <emmintrin.h>

using sprache::SprachFenster;

using richtext::TextModel;

using systemnah::Zwischenablage;

using gemeinsam::Zeitdauer_Text;
#endif

namespace lesen {

namespace {

// Interval of all three poll timers. A finished utterance therefore reaches its step within about
// one interval.
constexpr int Pollintervall = 50;   // ms
// Shown by endeDesDokuments through the window's hinweis when countdown reading runs out of text.
const QString Ende_Meldung = QStringLiteral("Ende des Dokumentes erreicht!");

// Hourglass while a count runs.
struct Sanduhr
{
    // Only a GUI application can set an override cursor. Under a core-only application, or with no
    // application instance, qobject_cast yields null and aktiv is cleared.
    Sanduhr()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            aktiv = false;
    }
    // Restores only what the constructor set, so each count's set and restore stay paired even
    // when the count throws.
    ~Sanduhr()
    {
        if (aktiv)
            QGuiApplication::restoreOverrideCursor();
    }
    bool aktiv = true;
};

// Empty or blanks (32) only; line feeds and tabs are not blanks.
bool istLeer(QStringView s)
{
    // An empty view falls through the loop and counts as blank. Callers therefore treat an empty
    // text like one made only of blanks.
    for (QChar c : s)
        if (c != u' ')
            return false;
    return true;
}

// Skip pairs: a full stop that does not end a sentence (the character after it is skipped too).
bool istUeberspringpaar(QChar a, QChar b)
{
    // Covers a full stop after a digit, a capital letter, a blank or another full stop (as in "3."
    // or "B."), and a full stop directly followed by ; , or :. Satzende then jumps past the second
    // character so that the pair cannot end the sentence.
    if (b == u'.') {
        const char16_t c = a.unicode();
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || c == u' ' || c == u'.';
    }
    return a == u'.' && (b == u';' || b == u',' || b == u':');
}

// End pairs: ". ", ".\r", "\".", "!\r", "! ", "?\r", "? ".
bool istEndpaar(QChar a, QChar b)
{
    // A closing quote ends the sentence only when a full stop follows it; . ! and ? need a blank
    // or a carriage return after them.
    if (a == u'"')
        return b == u'.';
    if (a == u'.' || a == u'!' || a == u'?')
        return b == u' ' || b == u'\r';
    return false;
}

// Scope guard: it sets the referenced flag to true and sets it back to false on every exit, early
// returns included. It always ends at false, whatever the flag held before.
struct Flagge
{
    bool &b;
    explicit Flagge(bool &b) : b(b) { b = true; }
    ~Flagge() { b = false; }
};

} // namespace

// ------------------------------------------------------------------------------------------------
int Zustandslabel::wert() const
{
    // Empty text (after vergessen) or non-numeric text reads as 0, so the next step treats the
    // status as idle.
    bool ok = false;
    const int v = m_text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

void Zustandslabel::setzen(const QString &text)
{
    // An unchanged poll value emits nothing, so an idle status of "0" repeated every 50 ms does
    // not run the step again and again.
    if (text == m_text)
        return;
    m_text = text;
    emit geaendert();
}

// ------------------------------------------------------------------------------------------------
Lesemodi::Lesemodi(LeseFenster &fenster, Lesezustand &zustand, QObject *parent)
    : QObject(parent), m_fenster(&fenster), m_zustand(&zustand)
{
    // The timers are not started here. Each mode starts its own poll when it begins.
    for (QTimer *t : {&tmrDauerlesen, &tmrAbschnittlesen, &tmrTextweglesen})
        t->setInterval(Pollintervall);
    connect(&tmrDauerlesen, &QTimer::timeout, this, &Lesemodi::tmrDauerlesen_Timer);
    connect(&tmrAbschnittlesen, &QTimer::timeout, this, &Lesemodi::tmrAbschnittlesen_Timer);
    connect(&tmrTextweglesen, &QTimer::timeout, this, &Lesemodi::tmrTextweglesen_Timer);
    // Chain per mode: timer timeout, then the poll writes the audio status into the label, then
    // the label's change runs the step. When speech finishes, the status change leads to the next
    // sentence, paragraph or countdown step.
    connect(&lblPeedySpricht, &Zustandslabel::geaendert, this, &Lesemodi::cmdDauerlesen);
    connect(&lblAgentstatus, &Zustandslabel::geaendert, this, &Lesemodi::cmdAbsatz);
    connect(&lblTextweglesen, &Zustandslabel::geaendert, this, &Lesemodi::cmdText_LEERLESEN);
}

Lesemodi::~Lesemodi() = default;

// Goes through m_fenster each time, so after setFenster the modes act on the new window's text.
TextModel &Lesemodi::text() const { return m_fenster->anzeigeText(); }

// The counter marks the selection change as made by the program. The 64-bit position is clamped
// into int range, so -5 becomes 0.
void Lesemodi::setCaret(int64_t pos)
{
    ++m_programmAuswahl;
    text().setSelStart(int(std::clamp<int64_t>(pos, 0, INT_MAX)));
    --m_programmAuswahl;
}

// A counter rather than a flag, so nested guarded calls (setCaret inside the guarded deletion of
// cmdText_LEERLESEN) stay guarded until the outermost decrement.
void Lesemodi::auswahlSetzen(int start, int laenge)
{
    ++m_programmAuswahl;
    TextModel &t = text();
    t.setSelStart(start);
    t.setSelLength(laenge);
    --m_programmAuswahl;
}

void Lesemodi::setTextAktiv(bool aktiv)
{
    // m_gesperrt decides in picAnzeige_MouseDown whether presses on the picture box behave like
    // presses on the text field.
    m_gesperrt = !aktiv;
    m_fenster->setTextAktiv(aktiv);
}

// ================================================================================================
// Polls
// ================================================================================================
void Lesemodi::tmrDauerlesen_Timer() { lblPeedySpricht.setzen(m_fenster->audioStatus()); }
// Like the other two polls, only the label's change check decides whether the step runs.
void Lesemodi::tmrAbschnittlesen_Timer() { lblAgentstatus.setzen(m_fenster->audioStatus()); }
void Lesemodi::tmrTextweglesen_Timer() { lblTextweglesen.setzen(m_fenster->audioStatus()); }

// ================================================================================================
// Keys and menu commands
// ================================================================================================
void Lesemodi::mnuVorlesen()
{
    // Pause becomes available as soon as reading is requested. While paused, F12 resumes through
    // mnuPause; otherwise paragraph reading restarts from the caret.
    m_zustand->setPauseAktiv(true);
    if (Pausiert())
        mnuPause();
    else
        cmdSplit();
}

void Lesemodi::mnuPause()
{
    // Toggles first, so the pause display shows the state after the toggle.
    cmdPause();
    m_zustand->pauseAnzeigen();
}

void Lesemodi::figurKlick()
{
    // A click on the figure acts as the pause key only while pause is enabled.
    if (m_zustand->pauseAktiv())
        mnuPause();
}

// ================================================================================================
// Sentence-wise and continuous reading
// ================================================================================================
void Lesemodi::Satzende(const QString &t)
{
    // Positions in this routine are 1-based: position i is t.at(i - 1).
    const int64_t L = t.size();
    // A caret of 0 leaves Satzanfang at 0, so the scan starts at position 1. Otherwise it
    // continues from the previous sentence end, which Satz_lesen has set to the caret.
    if (Satzanfang != 0)
        Satzanfang = SatzendePos;
    else
        Satzanfang = 1;

    // Pairs of characters from the scan start; the first valid end pair ends the sentence.
    int64_t i = Satzanfang;
    // Example with "Gut so. Ja" and caret 0: positions 1 to 6 form no end pair, and at 7 ". "
    // does. By then SatzendePos - Satzanfang is 6 - 1 = 5, so SatzendePos becomes 7 and the
    // selection is (0, 7), "Gut so.".
    while (i <= L) {
        const bool paar = i < L;
        const QChar a = t.at(qsizetype(i - 1));
        const QChar b = paar ? t.at(qsizetype(i)) : QChar();
        // For a skip pair, n points at the second character, so the next pair starts after it.
        const int64_t n = (paar && istUeberspringpaar(a, b)) ? i + 1 : i;
        // The length test uses SatzendePos from the previous round. An end pair within the first
        // three characters of the scan is therefore passed over, and the sentence runs on to a
        // later end pair or to the end of the text.
        if (paar && istEndpaar(a, b) && SatzendePos - Satzanfang >= 2) {
            SatzendePos = n;
            break;
        }
        SatzendePos = n;
        i = n + 1;
    }

    // Select the sentence; the text field clamps the selection to the text.
    const int64_t start = Satzanfang == 1 ? 0 : Satzanfang;
    const int64_t laenge = SatzendePos - Satzanfang + 1;
    auswahlSetzen(int(std::clamp<int64_t>(start, 0, INT_MAX)), int(std::clamp<int64_t>(laenge, 0, INT_MAX)));

    TextModel &f = text();
    // An empty selection means the scan started at or beyond the end of the text.
    if (f.selLength() > 0) {
        m_fenster->textFokus();
        m_fenster->figurAktivieren();
        m_fenster->Worttext_sprechen(f.selText());
        Zeilennummer();
    } else {
        // End of the text.
        SatzendePos = 0;
        setCaret(0);
        m_fenster->Cursor_Peedy();
        m_fenster->textFokus();
        // Unticking runs chkDauerlesen_Click, which stops the continuous poll.
        setChkDauerlesen(false);
        Dauerlesen = false;
    }
}

void Lesemodi::Satz_lesen()
{
    // Countdown reading is ended first; otherwise its next step would delete the sentence
    // selection set below.
    Countdown_Stop();
    const int caret = text().selStart();
    SatzendePos = caret;
    Satzanfang = caret;
    Satzende(text().text());
}

// Moving the caret to the sentence end makes the next step's Satz_lesen scan on from there.
void Lesemodi::Dauerlesen_naechster_Satz()
{
    Satz_lesen();
    setCaret(SatzendePos);
    m_fenster->Cursor_Peedy();
}

void Lesemodi::Dokumentreset()
{
    LetzteWortPos = 0;
    Satzanfang = 0;
    SatzendePos = 0;
    Linksklick = false;
}

// Repeated middle presses step through the text one sentence at a time, because the caret is left
// at the end of each sentence read.
void Lesemodi::mittlereTaste()
{
    SatzendePos = text().selStart();
    Satz_lesen();
    setCaret(SatzendePos);
    Linksklick = false;
}

void Lesemodi::setChkDauerlesen(bool an)
{
    // A repeated value does nothing, so the click handling runs only on a real change. Satzende's
    // end branch relies on this to stop continuous reading once.
    if (m_chkDauerlesen == an)
        return;
    m_chkDauerlesen = an;
    chkDauerlesen_Click();
}

void Lesemodi::chkDauerlesen_Click()
{
    // A paused or running paragraph reading is reset first. cmdRedim also clears Dauerlesen.
    if (Pausiert() || tmrAbschnittlesen.isActive())
        cmdRedim();
    // The box's new value decides (an untick never starts the reading).
    if (!m_chkDauerlesen || Dauerlesen) {
        tmrDauerlesen.stop();
        if (!m_chkDauerlesen)
            return;
    }
    // A ticked box restarts the poll, and the first sentence is read at once rather than on the
    // next poll.
    tmrDauerlesen.start();
    // Cleared so the first poll emits geaendert even when the status is already 0.
    lblPeedySpricht.vergessen();
    SatzendePos = text().selStart();
    Satz_lesen();
    setCaret(SatzendePos);
    m_fenster->Cursor_Peedy();
    Linksklick = false;
}

void Lesemodi::mnuDauerlesefunktion()
{
    // Stops any speech before ticking, so the first sentence is not read over running output.
    sprache::ALLES_STOP();
    setChkDauerlesen(true);
    // Still ticked unless the first sentence already met the end of the text.
    Dauerlesen = m_chkDauerlesen;
}

// Any click on continuous reading disables the pause command. A running paragraph poll is stopped
// and reset, so the two modes never speak together.
void Lesemodi::cmdDauerlesen()
{
    m_zustand->setPauseAktiv(false);
    if (tmrAbschnittlesen.isActive()) {
        sprache::Stop_Alle();
        tmrAbschnittlesen.stop();
        cmdRedim();
    }
    // Steps only when idle and still on. Dauerlesen_naechster_Satz calls Satzende, which clears
    // the flag at the end of the text.
    if (lblPeedySpricht.wert() == 0 && Dauerlesen)
        Dauerlesen_naechster_Satz();
}

void Lesemodi::Dauerlesen_aus()
{
    setChkDauerlesen(false);
    tmrDauerlesen.stop();
    Dauerlesen = false;
}

// ================================================================================================
// Paragraph reading
// ================================================================================================
void Lesemodi::cmdSplit()
{
    // Continuous reading is turned off before paragraph reading takes over the polls and the
    // caret.
    setChkDauerlesen(false);
    tmrDauerlesen.stop();
    Lesecursor = 0;
    cmdRedim();
    sprache::Stop_Alle();
    // The one-empty-paragraph list is the reset state. With a blank text it stays, cmdAbsatz
    // passes over its only entry and ends reading at once.
    Absaetze = QStringList{QString()};
    lblUbondaAbsatz = QStringLiteral("0");
    lblnAbsatz = QStringLiteral("0");
    m_zustand->setPausiert(false);
    // The reader counts on from the caret (the position it then holds).
    Lesecursor = text().selStart();
    if (!istLeer(text().text()))
        SplitAbsatz();
    tmrAbschnittlesen.start();
    lblAgentstatus.vergessen();
    // Called directly so the first paragraph starts without waiting for a poll.
    cmdAbsatz();
}

void Lesemodi::SplitAbsatz()
{
    TextModel &f = text();
    const int caret = f.selStart();
    // The rest of the text is taken through a temporary selection from the caret to the end. The
    // selection is then collapsed back to the caret.
    auswahlSetzen(caret, f.length() - caret);
    m_fenster->textFokus();
    Resttext = f.selText();
    auswahlSetzen(caret, 0);
    Resttext.replace(QChar(10), QChar(32));
    // Line feeds become blanks and carriage returns split the paragraphs, empty ones kept.
    // "One\r\n\r\nTwo" gives ["One", " ", " Two"], and lblUbondaAbsatz holds the highest index, 2.
    Absaetze = Resttext.split(QChar(13), Qt::KeepEmptyParts);
    lblUbondaAbsatz = QString::number(Absaetze.size() - 1);
}

void Lesemodi::cmdAbsatz()
{
    // While speech is running or paragraph reading is paused, the step leaves everything as it is.
    if (lblAgentstatus.wert() != 0 || Pausiert())
        return;
    for (;;) {
        // Past the last index every paragraph has been taken, and the whole mode is reset.
        if (Absatznummer > Absaetze.size() - 1) {
            // All paragraphs read.
            Absatznummer = 0;
            Text1.clear();
            cmdRedim();
            return;
        }
        if (Absatznummer < 0)
            Absatznummer = 0;
        lblnAbsatz = QString::number(Absatznummer);
        const QString P = Absaetze.at(qsizetype(Absatznummer));
        const int64_t laenge = P.size();
        // Blank paragraphs, and those without a letter or digit, are passed over in the same call.
        // They still move the caret by their length plus one for their line end.
        const bool lesen = !istLeer(P) && anzahlWoerter(P) != 0;
        if (lesen)
            Text1 = P;
        lblLenAbsatz = QString::number(laenge + 1);
        // With ["One", " ", " Two"], the first step moves Lesecursor to 4 and reads "One". The
        // next step passes " " (Lesecursor 6) and reads " Two" (Lesecursor 11).
        Lesecursor += laenge + 1;
        setCaret(Lesecursor);
        m_fenster->textFokus();
        m_fenster->Cursor_Peedy();
        ++Absatznummer;
        lblnAbsatz = QString::number(Absatznummer);
        if (lesen) {
            Zeilennummer();
            LESEN_DES_ABSATZES();
            return;
        }
    }
}

void Lesemodi::LESEN_DES_ABSATZES() { m_fenster->LESEN_DES_ABSATZES(Text1); }

bool Lesemodi::Pausiert() const { return m_zustand->pausiert(); }

void Lesemodi::cmdPause()
{
    Countdown_Stop();
    if (Absatznummer < 0)
        Absatznummer = 0;
    // Read before the state changes: resuming from a pause restarts the poll even when there is
    // only one paragraph.
    const bool warPausiert = Pausiert();
    // The pause branch runs only while reading is active and not paused. Otherwise the call
    // resumes.
    if (Pausiert() || !tmrAbschnittlesen.isActive()) {
        // Resume at the start of the interrupted paragraph.
        m_zustand->setPausiert(false);
        // value() gives an empty string when Absatznummer is past the end of the list.
        Text1 = Absaetze.value(qsizetype(Absatznummer));
        if (Lesecursor >= 0) {
            setCaret(Lesecursor);
            m_fenster->Cursor_Peedy();
        }
        // A single paragraph resumes as well; after a reset there is nothing to resume.
        if (Absaetze.size() - 1 > 0 || warPausiert) {
            lblAgentstatus.vergessen();
            tmrAbschnittlesen.start();
        }
    } else {
        m_zustand->setPausiert(true);
        sprache::Stop_Alle();
        Text1.clear();
        // From the reading cursor: the caret may have been clamped at the end of the text.
        Lesecursor -= lblLenAbsatz.toLongLong();
        setCaret(Lesecursor > 0 ? Lesecursor : 0);
        m_fenster->textFokus();
        if (Absatznummer >= 1)
            --Absatznummer;
        lblnAbsatz = QString::number(Absatznummer);
        tmrAbschnittlesen.stop();
    }
}

void Lesemodi::cmdRedim()
{
    // Also ends countdown reading and continuous reading, so every stop routine that resets
    // paragraph reading leaves no mode polling.
    Countdown_Stop();
    m_zustand->setPausiert(false);
    // Only the label goes back to "&Pause"; whether the command is enabled and pressed stays as it
    // is.
    m_zustand->setPauseAnzeige(QStringLiteral("&Pause"), m_zustand->pauseAktiv(), m_zustand->pauseGedrueckt());
    tmrAbschnittlesen.stop();
    Dauerlesen = false;
    sprache::Stop_Alle();
    Text1.clear();
    lblUbondaAbsatz = QStringLiteral("0");
    lblnAbsatz = QStringLiteral("0");
    Absatznummer = 0;
    Resttext.clear();
    Lesecursor = 0;
    Absaetze = QStringList{QString()};
}

void Lesemodi::txtAnzeige_SelChange()
{
    // Selections set by the program, and changes made while the hold below is at work, are
    // ignored.
    if (m_programmAuswahl > 0 || m_halten)
        return;
    // While paragraph reading polls, the user cannot move the caret away from the reading
    // position. It snaps back to Lesecursor.
    if (tmrAbschnittlesen.isActive() && Lesecursor >= 0) {
        Flagge f(m_halten);
        setCaret(Lesecursor);
        m_fenster->Cursor_Peedy();
    }
}

// ================================================================================================
// Countdown reading
// ================================================================================================
void Lesemodi::mnuCountdownlesefunktion()
{
    sprache::ALLES_STOP();
    cmdTextweglesen();
}

void Lesemodi::cmdTextweglesen()
{
    // The selection is collapsed at the caret, so the first step deletes nothing.
    auswahlSetzen(text().selStart(), 0);
    // The reset ends any earlier countdown reading through Countdown_Stop. The flag is then set
    // again for the new run.
    cmdRedim();
    Countdownlesen = true;
    LeerAbsatzLaenge = 0;
    // -1 marks the word cache as invalid, so the first count reads the whole text.
    m_restWoerter = -1;
    lblTextweglesen.vergessen();
    cmdText_LEERLESEN();
}

int64_t Lesemodi::restWoerter()
{
    const int laenge = text().length();
    // The cache is trusted only while the text length matches the length it was counted at. Any
    // outside edit of a different length forces a recount.
    if (m_restWoerter < 0 || m_restLaenge != laenge) {
        m_restWoerter = anzahlWoerter(text().text());
        m_restLaenge = laenge;
    }
    return m_restWoerter;
}

void Lesemodi::cmdText_LEERLESEN()
{
    // Reached with the flag off through a late label change or a call after the end. It only
    // re-enables the text field and stops the poll.
    if (!Countdownlesen) {
        Text1.clear();
        setTextAktiv(true);
        tmrTextweglesen.stop();
        return;
    }
    // The deletion and the selections below can lead back into this step, and the guard turns such
    // nested calls away.
    if (m_imLeerlesen)
        return;
    setTextAktiv(false);
    if (!tmrTextweglesen.isActive())
        tmrTextweglesen.start();
    // Nothing is deleted or selected while the previous paragraph is still being spoken.
    if (lblTextweglesen.wert() != 0)
        return;
    Flagge imSchritt(m_imLeerlesen);

    TextModel &f = text();
    // The paragraph read last, with its line end and the passed-over paragraphs before it, goes.
    const int weg = f.selLength();
    if (f.length() > 0 && weg > 0) {
        // The passed-over paragraphs have no words: the words that go are those of the paragraph.
        const bool wieGewaehlt = f.selStart() == 0 && weg == m_gewaehlt && m_restWoerter >= 0 &&
                                 m_restLaenge == f.length();
        const int vorher = f.length();
        // Tables and frames: the text field may take more than the selection with it; then the
        // text is put back as it must be (as plain text), so nothing goes unread.
        const bool mitRahmen = !f.document()->rootFrame()->childFrames().isEmpty();
        QString erwartet;
        if (mitRahmen) {
            const QString t = f.text();
            erwartet = t.left(f.selStart()) + t.mid(qsizetype(f.selStart()) + weg);
        }
        ++m_programmAuswahl;
        f.setSelText(QString());
        // If the field removed more than the selection, the text becomes the expected plain text
        // and the caret goes to its start.
        if (mitRahmen && f.text() != erwartet) {
            f.setText(erwartet);
            f.setSelStart(0);
        }
        --m_programmAuswahl;
        // A length that dropped by anything other than the selection length invalidates the cache.
        if (wieGewaehlt && f.length() == vorher - weg) {
            m_restWoerter -= m_gewaehlteWoerter;
            m_restLaenge = f.length();
        } else {
            m_restWoerter = -1;
        }
    }
    // Reset before the search, so a selection left from an earlier step is never taken as this
    // routine's own.
    m_gewaehlt = -1;
    if (f.length() == 0) {
        endeDesDokuments();
        return;
    }

    // Paragraph by paragraph from the start of the remaining text, taken from the document's
    // paragraphs, so a step costs time by the paragraphs it takes, not by the whole text. Each
    // paragraph after the first begins with the line feed of the line end before it. A document
    // with tables or frames is split from its whole text instead.
    const QTextDocument *doc = f.document();
    const bool nachAbsaetzen = doc->rootFrame()->childFrames().isEmpty();
    const QString ganz = nachAbsaetzen ? QString() : f.text();
    qsizetype pos = 0;
    // Each step starts again at the first block, because the paragraph read before has been
    // deleted from the front of the text.
    QTextBlock block = doc->begin();
    for (bool erster = true;; erster = false) {
        QString P;
        if (nachAbsaetzen) {
            if (!block.isValid())
                break;
            P = block.text();
            block = block.next();
            if (!erster)
                P.prepend(QLatin1Char(' '));
        } else {
            // While the rest is not blank.
            if (istLeer(QStringView(ganz).mid(pos)))
                break;
            // A missing carriage return means the last paragraph runs to the end of the text.
            qsizetype cr = ganz.indexOf(QChar(13), pos);
            if (cr < 0)
                cr = ganz.size();
            P = ganz.mid(pos, cr - pos);
            pos = cr + 1;
        }
        for (QChar &c : P)
            if (c == QChar::LineSeparator || c == QChar(10))
                c = u' ';
        Text1 = P;

        setCaret(0);
        m_fenster->Cursor_Peedy();
        // The selection covers the blank paragraphs passed over plus this one and one character
        // for its line end. A blank first block selects 1; the next block " Hello world" (12
        // characters) then selects 12 + 1 + 1 = 14.
        auswahlSetzen(0, int(std::min<int64_t>(Text1.size() + 1 + LeerAbsatzLaenge, INT_MAX)));

        const int64_t woerter = istLeer(Text1) ? 0 : anzahlWoerter(Text1);
        if (woerter != 0) {
            LeerAbsatzLaenge = 0;
            m_gewaehlt = f.selLength();
            m_gewaehlteWoerter = woerter;
            // At or above this length neither the display nor restWoerter() runs. A cache at -1
            // then stays unfilled, and later steps do not subtract from it.
            if (f.length() < 750000)
                Lesezeit_zeigen(restWoerter());
            LESEN_DES_ABSATZES();
            return;
        }
        // The selection of a paragraph without words becomes the start of the next paragraph's
        // selection, so all of them go together once a paragraph with words has been read.
        LeerAbsatzLaenge = f.selLength();
    }

    // Nothing with words is left: blank leftovers go, anything else stays unread in the window.
    if (f.selLength() > 0 && f.selText().trimmed().isEmpty()) {
        ++m_programmAuswahl;
        f.setSelText(QString());
        --m_programmAuswahl;
    }
    endeDesDokuments();
}

void Lesemodi::endeDesDokuments()
{
    Countdownlesen = false;
    LeerAbsatzLaenge = 0;
    Resttext.clear();
    Text1.clear();
    m_restWoerter = -1;
    tmrTextweglesen.stop();
    // The selection goes back to the start and the text field is re-enabled before the message, so
    // the user can work on what is left at once.
    auswahlSetzen(0, 0);
    setTextAktiv(true);
    m_fenster->hinweis(Ende_Meldung);
}

void Lesemodi::Countdown_Stop()
{
    // Does nothing unless countdown reading is on, so search and selection commands may call it at
    // any time.
    if (!Countdownlesen)
        return;
    setTextAktiv(true);
    // The pending paragraph selection is collapsed first, so no further step can delete it.
    auswahlSetzen(text().selStart(), 0);
    tmrTextweglesen.stop();
    Countdownlesen = false;
    sprache::STOP_SPRACHAUSGABE();
    LeerAbsatzLaenge = 0;
    m_restWoerter = -1;
    setCaret(0);
}

// ================================================================================================
// Word, selection and caret reading
// ================================================================================================
QString Lesemodi::bereinigt(const QString &s)
{
    // Example: "\t*Hallo\r" becomes "  Hallo " and then "Hallo". Only blanks are trimmed, after
    // the replacement.
    QString w = s;
    for (QChar &c : w)
        if (c == QChar(9) || c == QChar(10) || c == QChar(13) || c == u'*')
            c = u' ';
    qsizetype a = 0, e = w.size();
    while (a < e && w.at(a) == u' ')
        ++a;
    while (e > a && w.at(e - 1) == u' ')
        --e;
    return w.mid(a, e - a);
}

void Lesemodi::Wort_lesen()
{
    TextModel &f = text();
    const int64_t p = f.selStart();
    // The same caret position as last time reads nothing, so repeated clicks or keys at one place
    // do not repeat the word.
    if (p == LetzteWortPos)
        return;
    LetzteWortPos = p;

    const QString T = f.text();
    const int64_t L = T.size();
    // Returns a null character outside 1..L, so the scans below stop at the ends of the text
    // without range checks.
    auto zeichen = [&](int64_t i) { return (i >= 1 && i <= L) ? T.at(qsizetype(i - 1)) : QChar(); };
    // Scans back to a blank or carriage return and then starts after it. At position 1 or below,
    // the word starts at the first character.
    int64_t s = p;   // the character just before the caret
    if (s > 1) {
        while (zeichen(s) != u' ' && zeichen(s) != QChar(13)) {
            --s;
            if (s <= 1)
                break;
        }
        if (s > 1)
            ++s;
    }
    // A caret at 0 has no character before it, and no word is read.
    if (s < 1)
        return;
    int64_t e = s;
    // The forward scan stops only at a blank. A carriage return inside is cut after it and turned
    // into a blank by bereinigt. Example: "Ein Wort" with caret 8 gives s = 5, e = 9 and W =
    // "Wort".
    while (e <= L && zeichen(e) != u' ')
        ++e;
    QString W = T.mid(qsizetype(s - 1), qsizetype(e - s));
    const qsizetype cr = W.indexOf(QChar(13));
    if (cr >= 0)
        W.truncate(cr + 1);
    // A selection replaces the word found at the caret.
    if (f.selLength() > 0)
        W = f.selText();
    W = bereinigt(W);
    if (W.isEmpty())
        return;
    // The word is also collected for the Enter key, which speaks all collected words at once.
    GetippteWoerter += QLatin1Char(' ') + W;
    m_fenster->figurAktivieren();
    m_fenster->Worttext_sprechen(W);
}

void Lesemodi::txtAnzeige_Click(bool maxi)
{
    m_fenster->Cursor_Peedy();
    // Word reading is turned off while paragraph or continuous reading drives the caret, and when
    // the option is off.
    if (tmrAbschnittlesen.isActive() || Dauerlesen || !m_zustand->option(Lesezustand::WortPerClick))
        return;
    if (maxi)
        GetippteWoerter.clear();
    TextModel &f = text();
    if (f.selLength() > 0) {
        const QString W = bereinigt(f.selText());
        if (!W.isEmpty()) {
            m_fenster->figurAktivieren();
            m_fenster->Worttext_sprechen(W);
        }
    } else if (Linksklick) {
        Wort_lesen();
    }
}

void Lesemodi::txtAnzeige_KeyPress(int zeichen)
{
    if (!m_zustand->option(Lesezustand::WortPerClick))
        return;
    if (zeichen == 32) {
        Wort_lesen();
    } else if (zeichen == 13) {
        // After a blank the last word was already read by the blank, so Enter does not read it
        // twice.
        if (LetzteTaste != 32)
            Wort_lesen();
        if (GetippteWoerter.isEmpty())
            return;
        m_fenster->Worttext_sprechen(GetippteWoerter);
        GetippteWoerter.clear();
    }
    // Recorded only while the option is on.
    LetzteTaste = zeichen;
}

BearbeitenMenue Lesemodi::bearbeitenZustand(const QString &zwischenablage) const
{
    TextModel &f = text();
    const bool auswahl = f.selLength() > 0;
    BearbeitenMenue m;
    // Pasting needs text in the clipboard; adding to it also needs a selection.
    m.einfuegen = !zwischenablage.isEmpty();
    m.hinzufuegen = auswahl && !zwischenablage.isEmpty();
    m.auswahl = auswahl;
    m.vorCursor = f.selStart() != 0;
    return m;
}

void Lesemodi::txtAnzeige_MouseDown(Qt::MouseButton button, QPoint globalPos)
{
    m_fenster->textFokus();
    mausTaste(button, globalPos);
}

void Lesemodi::picAnzeige_MouseDown(Qt::MouseButton button, QPoint globalPos, bool maxi)
{
    // While the field is enabled, a press on the picture box counts as a press on the field. While
    // it is disabled, the press is handled without focusing the field, and the Maxi window ignores
    // it.
    if (!m_gesperrt) {
        txtAnzeige_MouseDown(button, globalPos);
        return;
    }
    if (!maxi)
        mausTaste(button, globalPos);
}

void Lesemodi::mausTaste(Qt::MouseButton button, QPoint globalPos)
{
    switch (button) {
    case Qt::LeftButton:
        // The position is taken at the press, before the caret moves. Linksklick lets the
        // following click read the word.
        SatzendePos = text().selStart();
        m_fenster->Cursor_Peedy();
        Linksklick = true;
        break;
    case Qt::MiddleButton:
        mittlereTaste();
        break;
    case Qt::RightButton: {
        // The clipboard text is read at each right press, so the menu entries reflect its current
        // content.
        const QString zw = Zwischenablage::text();
        m_fenster->bearbeitenMenue(bearbeitenZustand(zw), globalPos);
        break;
    }
    default:
        break;
    }
}

void Lesemodi::txtAnzeige_MouseMove() { m_fenster->setAuswahltext(text().selText()); }

void Lesemodi::mnuMarkierung_lesen()
{
    sprache::ALLES_STOP();
    // The selection's word count and reading time are shown before it is spoken.
    Woerter();
    const QString a = m_fenster->Auswahltext();
    if (a.isEmpty())
        return;
    m_fenster->Auswahltext_sprechen();
    // The slot keeps the selection, so the command again reads it again (not the whole text).
    m_fenster->setAuswahltext(a);
}

void Lesemodi::Menuauswaehlen()
{
    // Countdown reading ends first, or its next step would delete the whole selected text.
    Countdown_Stop();
    m_fenster->textFokus();
    auswahlSetzen(0, text().length());
}

void Lesemodi::nach_Cursor_auswaehlen()
{
    Countdown_Stop();
    TextModel &f = text();
    // The caret is kept in Cursorposition before the selection changes it. The word count and
    // reading time then cover the selected part.
    Cursorposition = f.selStart();
    auswahlSetzen(Cursorposition, f.length() - Cursorposition);
    m_fenster->textFokus();
    Woerter();
}

void Lesemodi::vor_Cursor_auswaehlen()
{
    Countdown_Stop();
    Cursorposition = text().selStart();
    auswahlSetzen(0, Cursorposition);
    m_fenster->textFokus();
    Woerter();
}

void Lesemodi::lies_alles_ab_Cursor()
{
    // Speech is stopped before the new text is handed to the window. Countdown reading is ended
    // again inside nach_Cursor_auswaehlen.
    sprache::ALLES_STOP();
    Countdown_Stop();
    nach_Cursor_auswaehlen();
    m_fenster->Lesetext_sprechen(text().selText());
}

void Lesemodi::lies_vor_Cursor()
{
    sprache::ALLES_STOP();
    Countdown_Stop();
    vor_Cursor_auswaehlen();
    m_fenster->Lesetext_sprechen(text().selText());
}

void Lesemodi::Neu()
{
    m_zustand->setWorte(QStringLiteral("Worte"));
    m_zustand->setLesezeit(QStringLiteral("? min"));
    // -1 invalidates the countdown word cache along with the displayed counts.
    m_restWoerter = -1;
    Dokumentreset();
}

// ================================================================================================
// Counts and reading time
// ================================================================================================
namespace {

// Letters and digits of the 16-bit range as bits, taken once from Qt's character tables.
const std::array<uint64_t, 1024> &wortzeichenBmp()
{
    // 1024 words of 64 bits give one bit per 16-bit code unit. The static local is built once, on
    // first use.
    static const std::array<uint64_t, 1024> tabelle = [] {
        std::array<uint64_t, 1024> t{};
        for (char32_t c = 0; c < 0x10000; ++c)
            if (QChar::isLetterOrNumber(c))
                t[c >> 6] |= uint64_t(1) << (c & 63);
        return t;
    }();
    return tabelle;
}

} // namespace

int64_t Lesemodi::anzahlWoerter(QStringView t)
{
    // A word is a run of letters and digits of any script. Sixteen characters are classified at
    // once, ASCII by comparison, the rest of the 16-bit range by the table; around surrogates one
    // by one, a pair as one character.
    const std::array<uint64_t, 1024> &bmp = wortzeichenBmp();
    // A word start is a word character whose predecessor is not one. vorher carries that
    // predecessor across blocks, so a word split between two blocks counts once.
    const char16_t *p = t.utf16();
    const qsizetype L = t.size();
    int64_t n = 0;
    uint32_t vorher = 0; // the character before was a word character
    qsizetype i = 0;
    while (i < L) {
#ifdef __SSE2__
        if (i + 16 <= L) {
            const __m128i null = _mm_setzero_si128();
            uint32_t ascii = 0, wort = 0, surrogat = 0;
            for (int h = 0; h < 2; ++h) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 8 * h));
                // a marks characters below 0x80. Setting bit 0x20 turns ASCII capitals into small
                // letters, so one range test covers both cases; the test counts only where a is
                // set.
                const __m128i a = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF80))), null);
                const __m128i klein = _mm_or_si128(v, _mm_set1_epi16(0x20));
                const __m128i ziffer = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16('0' - 1)),
                                                     _mm_cmplt_epi16(v, _mm_set1_epi16('9' + 1)));
                const __m128i buchstabe = _mm_and_si128(_mm_cmpgt_epi16(klein, _mm_set1_epi16('a' - 1)),
                                                        _mm_cmplt_epi16(klein, _mm_set1_epi16('z' + 1)));
                const __m128i w = _mm_and_si128(_mm_or_si128(ziffer, buchstabe), a);
                // Code units in 0xD800..0xDFFF. Any surrogate in the block sends the whole block
                // to the loop below, so pairs are joined there.
                const __m128i sur =
                    _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xF800))), _mm_set1_epi16(short(0xD800)));
                // Packing to bytes and taking movemask gives one bit per character, eight per
                // half, shifted into a 16-bit mask.
                ascii |= uint32_t(_mm_movemask_epi8(_mm_packs_epi16(a, null)) & 0xFF) << (8 * h);
                wort |= uint32_t(_mm_movemask_epi8(_mm_packs_epi16(w, null)) & 0xFF) << (8 * h);
                surrogat |= uint32_t(_mm_movemask_epi8(sur));
            }
            if (surrogat == 0) {
                // The other characters of the 16-bit range from the table.
                for (uint32_t rest = ~ascii & 0xFFFF; rest; rest &= rest - 1) {
                    const int k = std::countr_zero(rest);
                    const char16_t c = p[i + k];
                    wort |= uint32_t((bmp[c >> 6] >> (c & 63)) & 1) << k;
                }
                // Word starts are bits set in wort but not in the bit before them. For "ab c…"
                // wort is 0b1011 and wort << 1 is 0b10110; the starts are 0b01001, so 2 words.
                n += std::popcount(wort & ~((wort << 1) | vorher));
                vorher = wort >> 15;
                i += 16;
                continue;
            }
        }
#endif
        // Up to sixteen characters one by one (one more when a pair crosses the end).
        const qsizetype bis = std::min(L, i + 16);
        while (i < bis) {
            const char16_t c = p[i];
            uint32_t w;
            if (QChar::isHighSurrogate(c) && i + 1 < L && QChar::isLowSurrogate(p[i + 1])) {
                w = QChar::isLetterOrNumber(QChar::surrogateToUcs4(c, p[i + 1])) ? 1 : 0;
                i += 2;
            } else {
                w = uint32_t(bmp[c >> 6] >> (c & 63)) & 1;
                ++i;
            }
            n += w & ~vorher;
            vorher = w;
        }
    }
    return n;
}

QString Lesemodi::lesezeitText(int64_t woerter, int woerterProMinute)
{
    if (woerterProMinute <= 0 || woerter <= 0)
        return QStringLiteral(" < 1 min");
    // Integer arithmetic that truncates. 1000 words at 200 per minute gives 835 / 200 = 4, so 240
    // seconds; 100 words at 200 gives 83 / 200 = 0, so " < 1 min".
    const int64_t sekunden = 60 * (((woerter * 835) / 1000) / woerterProMinute);
    if (sekunden <= 0)
        return QStringLiteral(" < 1 min");
    // The seconds are clamped to int32 before formatting.
    return Zeitdauer_Text(int32_t(std::min<int64_t>(sekunden, INT32_MAX)), true);
}

void Lesemodi::Lesezeit_zeigen(int64_t woerter)
{
    m_zustand->setWorte(QString::number(woerter));
    m_zustand->setLesezeit(lesezeitText(woerter, m_zustand->woerterProMinute()));
}

void Lesemodi::Zeichenzaehlen()
{
    m_zustand->setZeichen(QString::number(text().length()) + QStringLiteral(" Zeichen"));
}

void Lesemodi::Zeilennummer()
{
    TextModel &f = text();
    // Lines of the character after the selection's end and of the end of the text. Both are shown
    // with one added.
    const int n = m_fenster->zeileVonZeichen(f.selStart() + f.selLength() + 1);
    const int m = m_fenster->zeileVonZeichen(f.length() + 1);
    m_zustand->setZeichen(QStringLiteral("Zeile %1 / %2").arg(n + 1).arg(m + 1));
}

void Lesemodi::Lesezeit_ausrechnen()
{
    int64_t w;
    {
        // The hourglass covers only the count and is restored before the display is updated.
        Sanduhr s;
        w = anzahlWoerter(text().text());
    }
    Lesezeit_zeigen(w);
}

void Lesemodi::Woerter()
{
    int64_t w;
    {
        Sanduhr s;
        w = anzahlWoerter(text().selText());
    }
    Lesezeit_zeigen(w);
}

void Lesemodi::ZW_Woerter()
{
    // Reads the current clipboard text and counts it like the overload.
    ZW_Woerter(Zwischenablage::text());
}

void Lesemodi::ZW_Woerter(const QString &zwischenablage)
{
    int64_t w;
    {
        Sanduhr s;
        w = anzahlWoerter(zwischenablage);
    }
    Lesezeit_zeigen(w);
}

void Lesemodi::txtAnzeige_KeyUp() { Zeilennummer(); }
void Lesemodi::txtAnzeige_Change() { Zeichenzaehlen(); }
void Lesemodi::lblZeichen_Click() { Zeichenzaehlen(); }

void Lesemodi::lblWorte_Click()
{
    // With a selection only its words are counted; otherwise the whole text is.
    if (text().selLength() > 0)
        Woerter();
    else
        Lesezeit_ausrechnen();
}

// ================================================================================================
// Registration with the speech control
// ================================================================================================
Lesemodi_Anmeldung::Lesemodi_Anmeldung(SprachFenster &sprache, Lesemodi &modi, std::function<void(bool)> waehlen)
    : m_anmeldung({&sprache, &modi, &modi.zustand(), std::move(waehlen)})
{
}

} // namespace lesen
