/*
 * Provides two answerers for the recorder's dialogs. One forwards to the program's dialog service;
 * the other answers tests from queues and logs each box.
 */
#include "recorder/RecDialoge.h"

#include "platform/ui/Dialoge.h"

namespace {
const QString programmTitel = QStringLiteral("TormandPRO-Recorder");
}

bool QtRecDialoge::meldung(const QString &text, Knoepfe k, Symbol s, const QString &titel)
{
    // JaNein maps to Yes/No, OKAbbrechen to OK/Cancel, and anything else to OK alone; Frage adds
    // the question icon.
    int stil = k == JaNein ? vbYesNo : k == OKAbbrechen ? vbOKCancel : vbOKOnly;
    if (s == Frage)
        stil |= vbQuestion;
    const MsgErgebnis r = dialoge().meldung(text, stil, titel.isEmpty() ? programmTitel : titel, eltern);
    // Only Yes or OK count as true; No, Cancel or a closed box give false.
    return r == vbYes || r == vbOK;
}

QString QtRecDialoge::eingabe(const QString &aufforderung, const QString &titel, const QString &vorgabe)
{
    // A cancelled input returns an empty string, the same as an empty answer.
    return dialoge().eingabe(aufforderung, titel.isEmpty() ? programmTitel : titel, vorgabe, eltern).value_or(QString());
}

QString QtRecDialoge::speichern(const QString &vorschlag, const QString &filter)
{
    DateiDialog d;
    d.titel = QStringLiteral("Aufnahme speichern");
    d.filter = filter;
    d.dateiname = vorschlag;
    d.standardEndung = QStringLiteral("wav");
    d.ueberschreibenFragen = true;
    d.eltern = eltern;
    const auto r = dialoge().speichern(d);
    return r ? r->pfad : QString();
}

QStringList ScriptedRecDialoge::meldungen() const
{
    QStringList l;
    for (const Box &b : boxen)
        if (b.art == QLatin1String("meldung"))
            l << b.text;
    return l;
}

bool ScriptedRecDialoge::meldung(const QString &text, Knoepfe k, Symbol s, const QString &titel)
{
    boxen.append({QStringLiteral("meldung"), text, titel.isEmpty() ? programmTitel : titel, k, s, {}});
    // An OK-only box consumes no answer, so antworten serves only questions.
    if (k == OK)
        return true;
    if (antworten.empty())
        return false;
    const bool a = antworten.front();
    antworten.pop_front();
    return a;
}

QString ScriptedRecDialoge::eingabe(const QString &aufforderung, const QString &titel, const QString &vorgabe)
{
    // The title is logged as passed, even when empty. eingabe and speichern draw from the same
    // texte queue in call order.
    boxen.append({QStringLiteral("eingabe"), aufforderung, titel, OK, KeinSymbol, vorgabe});
    if (texte.empty())
        return {};
    const QString t = texte.front();
    texte.pop_front();
    return t;
}

QString ScriptedRecDialoge::speichern(const QString &vorschlag, const QString &filter)
{
    // The filter is logged in the text field and the suggested name in vorgabe.
    boxen.append({QStringLiteral("speichern"), filter, {}, OK, KeinSymbol, vorschlag});
    if (texte.empty())
        return {};
    const QString t = texte.front();
    texte.pop_front();
    return t;
}
