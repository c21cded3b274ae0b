#pragma once
// The dialog service for tests: records every box and answers from a queue. It never blocks.
// An answer that is missing (empty queue) or of the wrong kind is recorded with `ohneAntwort`,
// the default answer is given (the default button, cancel for everything else) and the failure
// hook runs (tests set it to ADD_FAILURE; by default it writes a critical message).
//
//   ScriptedDialoge d;                 // installs itself, the previous service comes back after
//   d.antworte(vbNo);
//   d.antworteText("neuer Name");
//   ... code under test ...
//   ASSERT_EQ(d.boxen.size(), 2);  EXPECT_EQ(d.boxen[0].text, "Datei speichern?");

#include "platform/ui/Dialoge.h"

#include <QList>
#include <deque>
#include <functional>

namespace ui {

class ScriptedDialoge : public Dialoge
{
public:
    enum class Art { Meldung, Eingabe, Oeffnen, Speichern, Schrift, Farbe, Drucken };

    // One box as it was shown.
    struct Box {
        Art art = Art::Meldung;
        QString text;           // message or prompt
        QString titel;
        int stil = 0;           // message box style as given
        MsgKnoepfe knoepfe = vbOKOnly;
        MsgSymbol symbol = vbKeinSymbol;
        QString vorgabe;        // input box default
        DateiDialog datei;      // open/save
        ui::Schrift schrift;      // font dialog start values
        QColor farbe;           // colour dialog start colour
        DruckDialog druck;      // print dialog as asked
        bool ohneAntwort = false; // the queue had no answer of this kind
        QString antwort;        // what was answered, readable
    };

    // One queued answer.
    struct Antwort {
        std::optional<MsgErgebnis> meldung; // for a message box
        bool abbrechen = false;             // input/file/font/colour/print: cancel
        QString text;                       // input box text or file path
        QStringList pfade;                  // several files
        int filterIndex = 0;                // 0 = keep the asked one
        std::optional<ui::Schrift> schrift;
        std::optional<QColor> farbe;
        std::optional<DruckDialog> druck;
        QString druckDatei;                 // print: into this PDF file (the dialog's "print to file")
    };

    explicit ScriptedDialoge(bool installieren = true);
    ~ScriptedDialoge() override;

    void antworte(MsgErgebnis e);
    void antworteText(const QString &text);       // input box, or a file for open/save
    void antworteDateien(const QStringList &pfade);
    void antworteAbbrechen();                     // input, open, save, font, colour, print
    void antworteSchrift(const ui::Schrift &s);
    void antworteFarbe(const QColor &c);
    void antworteDrucken(int von, int bis, int kopien = 1, bool seitenbereich = true);
    void antworteDrucken();                       // accept as asked
    // A page range and copies printed into a PDF file, as the dialog's "print to file" does.
    void antworteDruckenInDatei(const QString &pdf, int von, int bis, int kopien = 1);
    void antworte(const Antwort &a);

    QList<Box> boxen;
    std::deque<Antwort> warteschlange;
    // What this service does with a missing answer; at first a critical message.
    std::function<void(const Box &)> beiFehlenderAntwort;

    int offeneAntworten() const { return int(warteschlange.size()); }
    int ohneAntwort() const;
    // Texts of all message boxes so far, in order.
    QStringList meldungsTexte() const;

    MsgErgebnis meldung(const QString &text, int stil, const QString &titel,
                        QWidget *eltern = nullptr) override;
    std::optional<QString> eingabe(const QString &aufforderung, const QString &titel,
                                   const QString &vorgabe, QWidget *eltern = nullptr) override;
    std::optional<DateiErgebnis> oeffnen(const DateiDialog &d) override;
    std::optional<DateiErgebnis> speichern(const DateiDialog &d) override;
    std::optional<ui::Schrift> schrift(const ui::Schrift &start, QWidget *eltern = nullptr) override;
    std::optional<QColor> farbe(const QColor &start, QWidget *eltern = nullptr) override;
    bool drucken(DruckDialog &d, QPrinter *drucker = nullptr) override;

private:
    std::optional<Antwort> naechste(Box &b, bool passt(const Antwort &));
    std::optional<DateiErgebnis> datei(Art art, const DateiDialog &d);
    void fehlt(Box &b);
    bool m_installiert = false;
    Dialoge *m_vorher = nullptr;
};

} // namespace ui
