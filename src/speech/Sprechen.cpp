/*
 * Turns a slot's text into queued requests on one character. Voice tags built from the global
 * voice settings go in front of the text, which is sent as one request or cut into pieces. All six
 * procedures call one shared routine with a speaker, a slot and a counting flag. Textsprechen
 * wraps Mann or Frau with a stop, an empty-text check and the showing and hiding of the
 * characters.
 */
#include "speech/Sprechen.h"

#include "platform/agent/AgentControl.h"
#include "settings/Stimmen.h"
#include "speech/SprachFenster.h"
#include "speech/Sprachsteuerung.h"

using agent::AgentCharacter;

namespace Stimmen = optionen::Stimmen;
using optionen::Stimmsatz;

namespace sprache {

QString Lesetext;
QString Auswahltext;
QString Worttext;

// Read from the global voice set on every call, so a change there applies to the next request.
Stimmwerte Stimme_Peedy()
{
    const Stimmsatz s = Stimmen::Globale();
    return {s.Frequenz_Peedy, s.Woerter_Peedy, s.Ausgabe_Peedy, s.Textinhalt_Peedy, s.Volume_Peedy};
}

Stimmwerte Stimme_Zozu()
{
    const Stimmsatz s = Stimmen::Globale();
    return {s.Frequenz_Zozu, s.Woerter_Zozu, s.Ausgabe_Zozu, s.Textinhalt_Zozu, s.Volume_Zozu};
}

QString Sprachtags(const Stimmwerte &s)
{
    static const char *const stile[] = {"Normal", "Monotone", "Whisper"};
    static const char *const inhalte[] = {"Address", "Email", "Unknown"};
    QString t;
    t += QStringLiteral("\\pit=") + QString::number(s.frequenz) + QLatin1Char('\\');
    t += QStringLiteral("\\spd=") + QString::number(s.woerter) + QLatin1Char('\\');
    // Style and context values outside 1..3 leave out their tag; pitch, speed and volume tags are
    // always present.
    if (s.ausgabe >= 1 && s.ausgabe <= 3)
        t += QStringLiteral("\\Chr=\"") + QLatin1String(stile[s.ausgabe - 1]) + QStringLiteral("\"\\");
    if (s.textinhalt >= 1 && s.textinhalt <= 3)
        t += QStringLiteral("\\Ctx=\"") + QLatin1String(inhalte[s.textinhalt - 1]) + QStringLiteral("\"\\");
    // Widened to 64 bits before adding 32768: the default 32767 gives 65535, and -32767 gives 1.
    t += QStringLiteral("\\vol=") + QString::number(qint64(s.volume) + 32768) + QStringLiteral("\\\"");
    return t;
}

QString Sprachtags_Peedy() { return Sprachtags(Stimme_Peedy()); }
QString Sprachtags_Zozu() { return Sprachtags(Stimme_Zozu()); }

QStringList Textstuecke(const QString &text)
{
    const qsizetype L = text.size();
    if (L < Stueckgroesse)
        return {text};
    QStringList stuecke;
    qsizetype pos = 0;
    for (int i = 0; i < MaxStuecke && pos < L; ++i) {
        // The last allowed piece takes the whole rest: 60000 characters give 25000, 25000 and
        // 10000, and 800000 give 29 pieces of 25000 and a last one of 75000.
        qsizetype laenge = (i == MaxStuecke - 1) ? L - pos : qMin(Stueckgroesse, L - pos);
        // never cut between the two halves of a surrogate pair
        if (pos + laenge < L && laenge > 1 && text.at(pos + laenge - 1).isHighSurrogate())
            --laenge;
        // After a cut moved back one character, pos advances by the shorter length, so the high
        // surrogate opens the next piece.
        stuecke << text.mid(pos, laenge);
        pos += laenge;
    }
    return stuecke;
}

namespace {

// One procedure: the speaker, its slot, and whether the count label is set for every length.
void sprechen(bool mann, QString &slot, bool zaehlerImmer)
{
    SprachFenster *f = offenesSprachFenster();
    if (!f)
        return;
    try {
        f->setLblSprecher(mann ? QStringLiteral("Peedy") : QStringLiteral("Girl"));
        const QString prefix = mann ? Sprachtags_Peedy() : Sprachtags_Zozu();
        AgentCharacter *c = mann ? f->peedy : f->zozu;
        if (!c)
            return;
        c->Show();
        // A copy, because slot is overwritten at the end.
        const QString T = slot;
        // Mann counts before every text; the other five count only for texts of 25000 characters
        // or more.
        if (zaehlerImmer)
            f->Zeichenzaehlen();
        if (T.size() < Stueckgroesse) {
            c->Speak(prefix + T);
        } else {
            if (!zaehlerImmer)
                f->Zeichenzaehlen();
            // From 750000 characters the character thinks two lines before speaking, with Peedy
            // playing Pleased between them.
            if (T.size() >= Mengengrenze) {
                c->Think(Gedanke1);
                if (mann)
                    c->Play(QStringLiteral("Pleased"));
                c->Think(Gedanke2);
            }
            for (const QString &stueck : Textstuecke(T))
                c->Speak(prefix + stueck);
        }
        slot = f->text();
    } catch (...) {
        // the requests already queued stay; the slot keeps its value
    }
}

} // namespace

void Mann() { sprechen(true, Lesetext, true); }
void Mann2() { sprechen(true, Auswahltext, false); }
void Mann3() { sprechen(true, Worttext, false); }
void Frau() { sprechen(false, Lesetext, false); }
void Frau2() { sprechen(false, Auswahltext, false); }
void Frau3() { sprechen(false, Worttext, false); }

void Textsprechen()
{
    SprachFenster *f = offenesSprachFenster();
    if (!f)
        return;
    try {
        STOP_SPRACHAUSGABE();
        // Line breaks are removed only from a copy for the emptiness test; Lesetext keeps them.
        QString kopie = Lesetext;
        kopie.remove(QStringLiteral("\r\n"));
        kopie.remove(QLatin1Char('\r'));
        kopie.remove(QLatin1Char('\n'));
        kopie.remove(QChar(0x2029));
        if (kopie.trimmed().isEmpty()) {
            if (f->piepen)
                f->piepen();
            // Lesetext is replaced, so Mann or Frau then speak the warning.
            Lesetext = Leertext_Warnung;
        }
        f->Zeichenzaehlen();
        // The other speaker hides first, and the chosen one's Hide is queued behind its speech.
        if (Mann_gewaehlt()) {
            if (f->zozu)
                f->zozu->Hide(true);
            if (!f->peedy)
                return;
            f->peedy->Show();
            Mann();
            f->peedy->Hide();
        } else {
            if (f->peedy)
                f->peedy->Hide();
            if (!f->zozu)
                return;
            f->zozu->Show();
            Frau();
            f->zozu->Hide(true);
        }
    } catch (...) {
    }
}

} // namespace sprache
