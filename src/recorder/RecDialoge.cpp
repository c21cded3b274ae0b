#include "recorder/RecDialoge.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
const QString programmTitel = QStringLiteral("TormandPRO-Recorder");
}

bool QtRecDialoge::meldung(const QString &text, Knoepfe k, Symbol s, const QString &titel)
{
    QMessageBox box(s == Frage ? QMessageBox::Question : QMessageBox::NoIcon,
                    titel.isEmpty() ? programmTitel : titel, text, QMessageBox::NoButton, eltern);
    switch (k) {
    case OK:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case JaNein:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
        break;
    case OKAbbrechen:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
        break;
    }
    const int r = box.exec();
    return r == QMessageBox::Yes || r == QMessageBox::Ok;
}

QString QtRecDialoge::eingabe(const QString &aufforderung, const QString &titel, const QString &vorgabe)
{
    bool ok = false;
    const QString t = QInputDialog::getText(eltern, titel.isEmpty() ? programmTitel : titel, aufforderung,
                                            QLineEdit::Normal, vorgabe, &ok);
    return ok ? t : QString();
}

QString QtRecDialoge::speichern(const QString &vorschlag, const QString &filter)
{
    return QFileDialog::getSaveFileName(eltern, QString(), vorschlag, filter);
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
    boxen.append({QStringLiteral("eingabe"), aufforderung, titel, OK, KeinSymbol, vorgabe});
    if (texte.empty())
        return {};
    const QString t = texte.front();
    texte.pop_front();
    return t;
}

QString ScriptedRecDialoge::speichern(const QString &vorschlag, const QString &filter)
{
    boxen.append({QStringLiteral("speichern"), filter, {}, OK, KeinSymbol, vorschlag});
    if (texte.empty())
        return {};
    const QString t = texte.front();
    texte.pop_front();
    return t;
}
