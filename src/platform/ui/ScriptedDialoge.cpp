/*
 * Implements the scripted dialog service: each dialog method describes itself in a Box, takes the
 * front of warteschlange if it fits that kind of box, and appends the box to boxen with a readable
 * answer. A missing or mismatched answer goes through fehlt, which records the box as unanswered
 * and calls the failure hook; the method then returns the default result, std::nullopt or false.
 * Cancel answers pass the kind check and become a recorded Abbrechen in ohneAbbruch.
 */
#include "platform/ui/ScriptedDialoge.h"

#include <QPrinter>

#include <QDebug>

namespace ui {

namespace {
// Readable result names for Box::antwort; a value outside the enum is written as its number.
QString ergebnisText(MsgErgebnis e)
{
    switch (e) {
    case vbOK: return QStringLiteral("vbOK");
    case vbCancel: return QStringLiteral("vbCancel");
    case vbAbort: return QStringLiteral("vbAbort");
    case vbRetry: return QStringLiteral("vbRetry");
    case vbIgnore: return QStringLiteral("vbIgnore");
    case vbYes: return QStringLiteral("vbYes");
    case vbNo: return QStringLiteral("vbNo");
    }
    return QString::number(int(e));
}

// Input boxes and file dialogs take any answer that is not for another kind of box.
bool textAntwort(const ScriptedDialoge::Antwort &a)
{
    // A default-constructed answer, a cancel included, passes this check, so an input box can take
    // an answer queued for a file dialog and the other way round.
    return !a.meldung && !a.schrift && !a.farbe && !a.druck;
}

// A cancel answer is recorded as such and yields no answer, like a missing one.
std::optional<ScriptedDialoge::Antwort> ohneAbbruch(ScriptedDialoge &d, ScriptedDialoge::Box &b,
                                                    std::optional<ScriptedDialoge::Antwort> a)
{
    // naechste has already taken the cancel off the queue; the box is recorded here because the
    // callers return before appending it.
    if (a && a->abbrechen) {
        b.antwort = QStringLiteral("Abbrechen");
        d.boxen.append(b);
        return std::nullopt;
    }
    return a;
}
} // namespace

ScriptedDialoge::ScriptedDialoge(bool installieren)
{
    beiFehlenderAntwort = [](const Box &b) {
        qCritical().noquote() << "Dialog ohne vorbereitete Antwort:" << b.titel << b.text;
    };
    if (installieren) {
        // The service current before this one is kept, possibly the default one, so the destructor
        // can put it back.
        m_vorher = &dialoge();
        setDialoge(this);
        m_installiert = true;
    }
}

ScriptedDialoge::~ScriptedDialoge()
{
    // Restores only while this object is still installed; a service installed after it stays in
    // place.
    if (m_installiert && &dialoge() == this)
        setDialoge(m_vorher == this ? nullptr : m_vorher);
}

void ScriptedDialoge::antworte(MsgErgebnis e)
{
    Antwort a;
    a.meldung = e;
    warteschlange.push_back(a);
}

void ScriptedDialoge::antworteText(const QString &text)
{
    Antwort a;
    a.text = text;
    // The text doubles as a single path, so one answer serves open and save dialogs.
    a.pfade = QStringList{text};
    warteschlange.push_back(a);
}

void ScriptedDialoge::antworteDateien(const QStringList &pfade)
{
    Antwort a;
    // An empty list gives an empty text and, in datei, one empty path.
    a.text = pfade.value(0);
    a.pfade = pfade;
    warteschlange.push_back(a);
}

void ScriptedDialoge::antworteAbbrechen()
{
    Antwort a;
    a.abbrechen = true;
    warteschlange.push_back(a);
}

void ScriptedDialoge::antworteSchrift(const ui::Schrift &s)
{
    Antwort a;
    a.schrift = s;
    warteschlange.push_back(a);
}

void ScriptedDialoge::antworteFarbe(const QColor &c)
{
    Antwort a;
    a.farbe = c;
    warteschlange.push_back(a);
}

void ScriptedDialoge::antworteDrucken(int von, int bis, int kopien, bool seitenbereich)
{
    Antwort a;
    DruckDialog d;
    d.von = von;
    d.bis = bis;
    d.kopien = kopien;
    d.seitenbereich = seitenbereich;
    a.druck = d;
    warteschlange.push_back(a);
}

void ScriptedDialoge::antworteDruckenInDatei(const QString &pdf, int von, int bis, int kopien)
{
    antworteDrucken(von, bis, kopien, true);
    // Relies on antworteDrucken having just pushed its answer to the back of the queue.
    warteschlange.back().druckDatei = pdf;
}

void ScriptedDialoge::antworteDrucken()
{
    Antwort a;
    a.druck = DruckDialog{};
    a.druck->kopien = 0; // 0 = as asked
    warteschlange.push_back(a);
}

void ScriptedDialoge::antworte(const Antwort &a)
{
    warteschlange.push_back(a);
}

int ScriptedDialoge::ohneAntwort() const
{
    int n = 0;
    for (const Box &b : boxen)
        n += b.ohneAntwort ? 1 : 0;
    return n;
}

QStringList ScriptedDialoge::meldungsTexte() const
{
    QStringList t;
    for (const Box &b : boxen)
        if (b.art == Art::Meldung)
            t << b.text;
    return t;
}

void ScriptedDialoge::fehlt(Box &b)
{
    // The box is appended before the hook runs, and meldung relies on it being the last entry of
    // boxen.
    b.ohneAntwort = true;
    boxen.append(b);
    if (beiFehlenderAntwort)
        beiFehlenderAntwort(b);
}

std::optional<ScriptedDialoge::Antwort> ScriptedDialoge::naechste(Box &b, bool passt(const Antwort &))
{
    // Only the front is examined: an answer of another kind is not consumed and stays for a later
    // box. passt is a plain function pointer, so only captureless lambdas fit.
    if (warteschlange.empty() || !passt(warteschlange.front())) {
        fehlt(b);
        return std::nullopt;
    }
    Antwort a = warteschlange.front();
    warteschlange.pop_front();
    return a;
}

MsgErgebnis ScriptedDialoge::meldung(const QString &text, int stil, const QString &titel, QWidget *)
{
    Box b;
    b.art = Art::Meldung;
    b.text = text;
    b.titel = titel;
    b.stil = stil;
    b.knoepfe = msgKnoepfe(stil);
    b.symbol = msgSymbol(stil);
    auto a = naechste(b, [](const Antwort &a) { return a.meldung.has_value(); });
    // Without an answer the style's default result is returned, and its name is written into the
    // box fehlt just recorded.
    if (!a) {
        boxen.last().antwort = ergebnisText(msgVorgabeErgebnis(stil));
        return msgVorgabeErgebnis(stil);
    }
    b.antwort = ergebnisText(*a->meldung);
    boxen.append(b);
    return *a->meldung;
}

std::optional<QString> ScriptedDialoge::eingabe(const QString &aufforderung, const QString &titel,
                                                const QString &vorgabe, QWidget *)
{
    Box b;
    b.art = Art::Eingabe;
    b.text = aufforderung;
    b.titel = titel;
    b.vorgabe = vorgabe;
    auto a = ohneAbbruch(*this, b, naechste(b, textAntwort));
    if (!a)
        return std::nullopt;
    b.antwort = a->text;
    boxen.append(b);
    return a->text;
}

std::optional<DateiErgebnis> ScriptedDialoge::datei(Art art, const DateiDialog &d)
{
    Box b;
    b.art = art;
    b.text = d.dateiname;
    b.titel = d.titel;
    b.datei = d;
    auto a = ohneAbbruch(*this, b, naechste(b, textAntwort));
    if (!a)
        return std::nullopt;
    DateiErgebnis e;
    // The answer's path list wins; without one the text serves as a single path.
    e.pfade = a->pfade.isEmpty() ? QStringList{a->text} : a->pfade;
    e.pfad = e.pfade.first();
    // A queued index above 0 wins, otherwise the asked index, at least 1; e.g. queued 0 and asked
    // 3 give 3, and asked 0 gives 1.
    e.filterIndex = a->filterIndex > 0 ? a->filterIndex : qMax(1, d.filterIndex);
    b.antwort = e.pfade.join(QLatin1Char('\n'));
    boxen.append(b);
    return e;
}

std::optional<DateiErgebnis> ScriptedDialoge::oeffnen(const DateiDialog &d)
{
    return datei(Art::Oeffnen, d);
}

std::optional<DateiErgebnis> ScriptedDialoge::speichern(const DateiDialog &d)
{
    return datei(Art::Speichern, d);
}

std::optional<ui::Schrift> ScriptedDialoge::schrift(const ui::Schrift &start, QWidget *)
{
    Box b;
    b.art = Art::Schrift;
    b.titel = QStringLiteral("Schriftart");
    b.schrift = start;
    auto a = ohneAbbruch(*this, b,
                         naechste(b, [](const Antwort &a) { return a.schrift.has_value() || a.abbrechen; }));
    if (!a)
        return std::nullopt;
    b.antwort = a->schrift->name;
    boxen.append(b);
    return a->schrift;
}

std::optional<QColor> ScriptedDialoge::farbe(const QColor &start, QWidget *)
{
    Box b;
    b.art = Art::Farbe;
    b.titel = QStringLiteral("Farbe");
    b.farbe = start;
    auto a = ohneAbbruch(*this, b,
                         naechste(b, [](const Antwort &a) { return a.farbe.has_value() || a.abbrechen; }));
    if (!a)
        return std::nullopt;
    b.antwort = a->farbe->name();
    boxen.append(b);
    return a->farbe;
}

bool ScriptedDialoge::drucken(DruckDialog &d, QPrinter *drucker)
{
    Box b;
    b.art = Art::Drucken;
    b.titel = QStringLiteral("Drucken");
    b.druck = d;
    auto a = ohneAbbruch(*this, b,
                         naechste(b, [](const Antwort &a) { return a.druck.has_value() || a.abbrechen; }));
    if (!a)
        return false;
    // kopien 0 comes from the no-argument antworteDrucken; d then stays as the caller asked.
    if (a->druck->kopien > 0) {
        d.von = a->druck->von;
        d.bis = a->druck->bis;
        d.kopien = a->druck->kopien;
        d.seitenbereich = a->druck->seitenbereich;
        d.auswahl = false;
    }
    // The PDF file is applied only when the caller passes a printer.
    if (!a->druckDatei.isEmpty() && drucker) {
        drucker->setOutputFormat(QPrinter::PdfFormat);
        drucker->setOutputFileName(a->druckDatei);
    }
    // Recorded as e.g. "2-5 x3" for pages 2 to 5 in three copies.
    b.antwort = QStringLiteral("%1-%2 x%3").arg(d.von).arg(d.bis).arg(d.kopien);
    boxen.append(b);
    return true;
}

} // namespace ui
