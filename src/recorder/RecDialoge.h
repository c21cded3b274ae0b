#pragma once
// The recorder's message boxes, input boxes and save dialog behind one small seam, so that tests
// answer them from a script and never block on a modal window.

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

class QWidget;

class RecDialoge
{
public:
    enum Knoepfe { OK, JaNein, OKAbbrechen };
    enum Symbol { KeinSymbol, Frage };
    virtual ~RecDialoge() = default;

    // True for Yes or OK. An empty title shows the program's title.
    virtual bool meldung(const QString &text, Knoepfe k = OK, Symbol s = KeinSymbol,
                         const QString &titel = QString()) = 0;
    // The text typed; empty on Cancel.
    virtual QString eingabe(const QString &aufforderung, const QString &titel, const QString &vorgabe) = 0;
    // The chosen file; empty on Cancel. Asks before replacing a file.
    virtual QString speichern(const QString &vorschlag, const QString &filter) = 0;
};

// The program's dialog service (platform/ui/Dialoge.h).
class QtRecDialoge : public RecDialoge
{
public:
    QWidget *eltern = nullptr;
    bool meldung(const QString &text, Knoepfe k, Symbol s, const QString &titel) override;
    QString eingabe(const QString &aufforderung, const QString &titel, const QString &vorgabe) override;
    QString speichern(const QString &vorschlag, const QString &filter) override;
};

// Answers from queues and records every box; a box without a queued answer gets No/Cancel/empty.
class ScriptedRecDialoge : public RecDialoge
{
public:
    struct Box {
        QString art; // "meldung", "eingabe", "speichern"
        QString text;
        QString titel;
        Knoepfe knoepfe = OK;
        Symbol symbol = KeinSymbol;
        QString vorgabe;
    };
    QList<Box> boxen;
    std::deque<bool> antworten;
    std::deque<QString> texte; // input and save answers

    QStringList meldungen() const;
    bool meldung(const QString &text, Knoepfe k, Symbol s, const QString &titel) override;
    QString eingabe(const QString &aufforderung, const QString &titel, const QString &vorgabe) override;
    QString speichern(const QString &vorschlag, const QString &filter) override;
};
