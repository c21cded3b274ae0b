/*
 * Chooses the dialog service behind MsgBox and InputBox, and derives a message box's buttons, Esc
 * answer and default answer from its style. A service set with setDialoge wins; otherwise a
 * scripted one is used when TP_TEST is 1, else an interactive one, each created on first use.
 */
#include "platform/ui/Dialoge.h"
#include "platform/ui/InteraktiveDialoge.h"
#include "platform/ui/ScriptedDialoge.h"

#include <QList>

namespace ui {

namespace {
Dialoge *g_dienst = nullptr;

Dialoge &standardDienst()
{
    // Under the tests nothing may wait for a user: a scripted service answers with defaults.
    if (qEnvironmentVariable("TP_TEST") == QLatin1String("1")) {
        static ScriptedDialoge testDienst(false);
        return testDienst;
    }
    static InteraktiveDialoge dienst;
    return dienst;
}
} // namespace

Dialoge &dialoge()
{
    return g_dienst ? *g_dienst : standardDienst();
}

void setDialoge(Dialoge *d)
{
    g_dienst = d;
}

QList<MsgErgebnis> msgKnopfListe(MsgKnoepfe knoepfe)
{
    switch (knoepfe) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    case vbOKOnly:
    // Unknown styles fall back to a lone OK.
    default: return {vbOK};
    }
}

MsgErgebnis msgAbbruchErgebnis(MsgKnoepfe knoepfe)
{
    const auto liste = msgKnopfListe(knoepfe);
    // The Esc answer: Cancel when the box has it, OK for OK-only, No for Yes/No, else Abort.
    if (liste.contains(vbCancel))
        return vbCancel;
    if (knoepfe == vbOKOnly)
        return vbOK;
    if (knoepfe == vbYesNo)
        return vbNo;    // Esc on a Yes/No box means "No"
    return vbAbort;     // Abort/Retry/Ignore
}

MsgErgebnis msgVorgabeErgebnis(int stil)
{
    const auto liste = msgKnopfListe(msgKnoepfe(stil));
    const int n = msgVorgabeKnopf(stil);
    // n counts buttons from 1: on a Yes/No/Cancel box n = 2 gives vbNo, while n = 4 on a Yes/No
    // box falls back to vbYes.
    return n <= liste.size() ? liste.at(n - 1) : liste.first();
}

MsgErgebnis MsgBox(const QString &text, int stil, const QString &titel, QWidget *eltern)
{
    return dialoge().meldung(text, stil, titel, eltern);
}

std::optional<QString> InputBox(const QString &aufforderung, const QString &titel,
                                const QString &vorgabe, QWidget *eltern)
{
    return dialoge().eingabe(aufforderung, titel, vorgabe, eltern);
}

QString dateiFilterFuerQt(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    // Example: "Text|*.txt;*.log|All|*.*" gives "Text (*.txt *.log);;All (*.*)".
    const QStringList teile = filter.split(QLatin1Char('|'));
    QStringList qt;
    for (int i = 0; i + 1 < teile.size(); i += 2) {
        QString beschreibung = teile.at(i).trimmed();
        QString muster = teile.at(i + 1);
        muster.replace(QLatin1Char(';'), QLatin1Char(' '));
        muster = muster.simplified();
        // Keep a description that already names its patterns as it stands.
        if (beschreibung.contains(QLatin1Char('(')) && beschreibung.endsWith(QLatin1Char(')')))
            beschreibung = beschreibung.left(beschreibung.lastIndexOf(QLatin1Char('('))).trimmed();
        // A description like "Text (*.txt)" was cut to "Text" above, so the patterns appear once.
        qt << QStringLiteral("%1 (%2)").arg(beschreibung, muster);
    }
    // An odd last piece has no pattern and is passed on as it stands.
    if (teile.size() % 2 == 1 && !teile.last().isEmpty())
        qt << teile.last();
    return qt.join(QStringLiteral(";;"));
}

} // namespace ui
