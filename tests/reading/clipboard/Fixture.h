/*
 * A shared test base for the clipboard commands, wiring them to a real text field inside a main
 * window and to a fake agent. SetUp points the speech window's text and beep hooks at that field
 * and a beep counter, prepares the speech side with the recording reading modes and the reading
 * state, registers the target, and resets the quote number, the clipboard store and the request
 * log. TearDown unregisters the target, releases the speech registration, clears the screen size
 * override and empties the clipboard store again. The helpers set text and selection in one step,
 * and read either a character's request log or the system clipboard.
 */
#pragma once
// A reading window for the clipboard tests: a real text field and window, the recording
// character service, and the reading modes written down as the stop routines reach them.
#include <gtest/gtest.h>

#include "platform/agent/FakeAgentControl.h"
#include "platform/richtext/TextField.h"
#include "platform/system/Plattform.h"
#include "reading/clipboard/Ablage.h"
#include "reading/clipboard/Zwischenablage_Befehle.h"
#include "speech/SprachFenster.h"
#include "speech/Sprachsteuerung.h"
#include "speech/Sprechen.h"
#include "support/SprachTest.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QMainWindow>

struct ModiProtokoll : sprache::Lesemodi_Anbindung {
    QStringList aufrufe;
    // Logged as "cmdRedim" rather than by the method name, so tests look for the window command's
    // name.
    void Absatzlesen_zuruecksetzen() override { aufrufe << "cmdRedim"; }
    void Countdown_Stop() override { aufrufe << "Countdown_Stop"; }
    void Dauerlesen_aus() override { aufrufe << "Dauerlesen_aus"; }
    void Absatzlesen_starten() override { aufrufe << "cmdSplit"; }
    void Pause_umschalten() override { aufrufe << "cmdPause"; }
    bool Pausiert() const override { return false; }
};

struct TestZiel : lesen::ZwischenablageZiel {
    QMainWindow fenster_;
    // The field is parented to the main window and later becomes its central widget, so Qt's
    // parent ownership deletes it together with fenster_.
    richtext::TextField *feld = new richtext::TextField(&fenster_);
    int zwWoerter = 0, farbe = 0, fokus = 0;
    // The tests compare against -1 to show that a command left the add item untouched.
    int hinzufuegen = -1;   // -1 never set, else 0/1
    QList<QPair<int, int>> auswahl;
    TestZiel() { fenster_.setCentralWidget(feld); fenster_.resize(400, 300); }
    QWidget *fenster() override { return &fenster_; }
    richtext::TextField &txtAnzeige() override { return *feld; }
    void textFokus() override { ++fokus; }
    void ZW_Woerter() override { ++zwWoerter; }
    void setHinzufuegenAktiv(bool a) override { hinzufuegen = a ? 1 : 0; }
    void MyColor() override { ++farbe; feld->setSelStart(0); }   // as the stored colour leaves the caret
    // Records the request and also applies it to the field, so tests can check both the sequence
    // of selections and the resulting caret.
    void auswahlSetzen(int s, int l) override
    {
        auswahl << qMakePair(s, l);
        feld->setSelStart(s);
        feld->setSelLength(l);
    }
};

class ClipFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both hooks capture the fixture, which lives through the whole test, so they stay valid
        // until TearDown.
        sf.fenstertext = [this] { return ziel.feld->Text(); };
        sf.piepen = [this] { ++pieps; };
        anmeldung = testenv::sprachseiteVorbereiten(agent, sf, modi, zustand);
        lesen::setZwischenablageZiel(&ziel);
        lesen::setZitatnummer(0);
        lesen::Ablage::leeren();
        agent.clearRequests();
    }
    void TearDown() override
    {
        lesen::setZwischenablageZiel(nullptr);
        testenv::sprachseiteAufraeumen(anmeldung);
        systemnah::setBildschirmgroesse(QSize());
        lesen::Ablage::leeren();
    }
    // The start is set before the length, so the length counts from the new start. For example,
    // text("abc", 1, 2) selects "bc".
    void text(const QString &t, int start = 0, int laenge = 0)
    {
        ziel.feld->setText(t);
        ziel.feld->setSelStart(start);
        ziel.feld->setSelLength(laenge);
    }
    QStringList peedy() const { return agent.requests("peedy"); }
    QStringList girl() const { return agent.requests("Girl"); }
    static QString clip() { return QGuiApplication::clipboard()->text(); }

    agent::FakeAgentControl agent;
    sprache::SprachFenster sf;
    ModiProtokoll modi;
    lesen::Lesezustand zustand;
    std::unique_ptr<sprache::Sprachanmeldung> anmeldung;
    TestZiel ziel;
    int pieps = 0;
};
