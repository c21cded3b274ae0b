#pragma once
// One service for every message box, input box and common dialog of the program.
//
//   if (MsgBox("Datei speichern?", vbYesNo | vbQuestion, "TormandPRO") == vbYes) ...
//   auto name = InputBox("Name:", "Titel", "Vorgabe");          // std::nullopt = Abbrechen
//   auto pfad = dialoge().oeffnen({.titel = "Öffnen", .filter = "Text (*.txt)|*.txt"});
//
// The program installs the interactive service (Qt dialogs) at start; tests install a
// ScriptedDialoge (ScriptedDialoge.h) that records every box and answers from a queue.
// Without an installed service the interactive one is used, except under TP_TEST=1, where a
// scripted one answers with defaults so that no test can block on a modal window.

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;
class QPrinter;

namespace ui {

// Message box styles and results, with the values the program has always used; combine a
// button set, an icon and a default button with |.
enum MsgKnoepfe : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
};
enum MsgSymbol : int {
    vbKeinSymbol = 0,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};
enum MsgVorgabe : int {
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};
enum MsgErgebnis : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// A button set, an icon and a default button combine into one style value.
constexpr int operator|(MsgKnoepfe a, MsgSymbol b) { return int(a) | int(b); }
constexpr int operator|(MsgSymbol a, MsgKnoepfe b) { return int(a) | int(b); }
constexpr int operator|(MsgKnoepfe a, MsgVorgabe b) { return int(a) | int(b); }
constexpr int operator|(MsgVorgabe a, MsgKnoepfe b) { return int(a) | int(b); }
constexpr int operator|(MsgSymbol a, MsgVorgabe b) { return int(a) | int(b); }
constexpr int operator|(MsgVorgabe a, MsgSymbol b) { return int(a) | int(b); }

// Parts of a style value.
inline MsgKnoepfe msgKnoepfe(int stil) { return MsgKnoepfe(stil & 0x0F); }
inline MsgSymbol msgSymbol(int stil) { return MsgSymbol(stil & 0x70); }
inline int msgVorgabeKnopf(int stil) { return ((stil & 0x300) >> 8) + 1; } // 1, 2 or 3

// The buttons of a set in their order on screen, and what closing the box (Esc, title bar) means.
QList<MsgErgebnis> msgKnopfListe(MsgKnoepfe knoepfe);
MsgErgebnis msgAbbruchErgebnis(MsgKnoepfe knoepfe);
// The default button's result for a style (the button Enter presses).
MsgErgebnis msgVorgabeErgebnis(int stil);

// Open and save dialogs. The filter may be given as "Beschreibung|Muster|Beschreibung|Muster"
// (patterns separated by ";") or in Qt's form "Beschreibung (*.a *.b);;...".
struct DateiDialog {
    QString titel;
    QString filter;
    int filterIndex = 1;           // from 1, as in the filter list
    QString ordner;                // starting folder; empty = the last one or the home folder
    QString dateiname;             // default file name (may hold a folder)
    QString standardEndung;        // appended when the user types a name without one ("txt")
    bool mehrfach = false;         // open: several files
    bool ueberschreibenFragen = true; // save: ask before replacing a file
    QWidget *eltern = nullptr;
};
struct DateiErgebnis {
    QString pfad;                  // the (first) chosen file
    QStringList pfade;             // all chosen files
    int filterIndex = 1;           // the filter that was in use, from 1
};

// Font dialog: name, size and effects with the text colour.
struct Schrift {
    QString name;
    double groesse = 10;
    bool fett = false;
    bool kursiv = false;
    bool unterstrichen = false;
    bool durchgestrichen = false;
    QColor farbe = Qt::black;
};

// Print dialog: page range and copies; in and out.
struct DruckDialog {
    int von = 1;
    int bis = 1;
    int min = 1;
    int max = 1;
    int kopien = 1;
    bool seitenbereich = false;    // out: the user chose a page range (von/bis hold it)
    bool auswahl = false;          // in: offer "selection"; out: the user chose it
    bool inDatei = false;          // in: offer printing into a PDF file
    QWidget *eltern = nullptr;

    // Every page of a document of n pages, once.
    static DruckDialog alleSeiten(int seiten)
    {
        DruckDialog d;
        d.bis = d.max = seiten;
        return d;
    }
};

class Dialoge
{
public:
    virtual ~Dialoge() = default;

    // stil = buttons | icon | default button. An empty title stands for the program's name.
    virtual MsgErgebnis meldung(const QString &text, int stil, const QString &titel,
                                QWidget *eltern = nullptr) = 0;
    // std::nullopt when cancelled.
    virtual std::optional<QString> eingabe(const QString &aufforderung, const QString &titel,
                                           const QString &vorgabe, QWidget *eltern = nullptr) = 0;
    virtual std::optional<DateiErgebnis> oeffnen(const DateiDialog &d) = 0;
    virtual std::optional<DateiErgebnis> speichern(const DateiDialog &d) = 0;
    virtual std::optional<Schrift> schrift(const Schrift &start, QWidget *eltern = nullptr) = 0;
    virtual std::optional<QColor> farbe(const QColor &start, QWidget *eltern = nullptr) = 0;
    // When a printer is given, the interactive dialog sets it up (printer, pages, copies).
    // False when cancelled.
    virtual bool drucken(DruckDialog &d, QPrinter *drucker = nullptr) = 0;
};

// The installed service. Installing does not take ownership; nullptr goes back to the default.
Dialoge &dialoge();
void setDialoge(Dialoge *d);

// The program's message and input boxes.
MsgErgebnis MsgBox(const QString &text, int stil = vbOKOnly, const QString &titel = QString(),
                   QWidget *eltern = nullptr);
std::optional<QString> InputBox(const QString &aufforderung, const QString &titel = QString(),
                                const QString &vorgabe = QString(), QWidget *eltern = nullptr);

// Filter text in the "a|b|c|d" form converted to Qt's form (a Qt filter is returned unchanged).
QString dateiFilterFuerQt(const QString &filter);

} // namespace ui
