#pragma once
// A small reading window for the tests of the reading modes: a real text field, plain labels,
// the recording character service with a controllable status, and the stop routines wired to
// the modes as the reading window wires them.

#include "platform/agent/FakeAgentControl.h"
#include "platform/richtext/TextField.h"
#include "reading/modes/LeseFenster.h"
#include "reading/modes/Lesemodi.h"

#include <QStringList>
#include <memory>

class TestFenster : public LeseFenster
{
public:
    TestFenster()
    {
        setAgentControl(&agent);
        agent.Characters().Load("peedy", "peedy.acs");
        agent.Characters().Load("Girl", "Vrgirl.acs");
        feld.resize(400, 300);
        modi = std::make_unique<Lesemodi>(*this);
        modi->anTextfeldAnschliessen(maxi);
        agent.speakMakesBusy = true;
        agent.clearRequests();
    }
    ~TestFenster() override
    {
        // The modes are destroyed first, while the agent control is still registered.
        modi.reset();
        setAgentControl(nullptr);
    }

    // --- LeseFenster ---
    TextField &txtAnzeige() override { return feld; }
    void textFokus() override { ++fokus; }
    void setTextAktiv(bool aktiv) override { feld.setEnabled(aktiv); }
    int zeileVonZeichen(int position) override { return feld.GetLineFromChar(position); }
    void setLblZeichen(const QString &t) override { lblZeichen = t; }
    void setLblWorte(const QString &t) override { lblWorte = t; }
    void setLblLesezeit(const QString &t) override { lblLesezeit = t; }
    void setPauseMenue(const QString &c) override { mnuPauseCaption = c; }
    void setPauseMenueAktiv(bool a) override { mnuPauseAktiv = a; }
    bool pauseMenueAktiv() const override { return mnuPauseAktiv; }
    void setPauseTaste(bool g) override { tastePause = g; }
    void setPauseTasteAktiv(bool a) override { tastePauseAktiv = a; }
    void bearbeitenMenue(const BearbeitenMenue &z, QPoint) override
    {
        menue = z;
        ++menueOffen;
    }
    bool optMann() const override { return mann; }
    bool wortPerClickLesen() const override { return wortPerClick; }
    // The rate follows the chosen speaker: woerterPeedy when mann is set, otherwise woerterZozu.
    // Both are 130 by default, so a test must change one of them to tell the speakers apart by
    // rate.
    int woerterProMinute() const override { return mann ? woerterPeedy : woerterZozu; }
    void figurAktivieren() override
    {
        // The character is shown only when Activate reports false. When Activate succeeds, nothing
        // more is requested.
        if (!sprecher()->Activate())
            sprecher()->Show();
    }
    void Worttext_sprechen(const QString &t) override
    {
        gesprochen << t;
        sprecher()->Speak(t);
    }
    QString Auswahltext() const override { return auswahltext; }
    void setAuswahltext(const QString &t) override { auswahltext = t; }
    void Auswahltext_sprechen() override
    {
        gesprochen << auswahltext;
        sprecher()->Speak(auswahltext);
        auswahltext = feld.Text();   // as the speaking procedures leave their slot
    }
    void Lesetext_sprechen(const QString &t) override
    {
        gesprochen << t;
        sprecher()->Speak(t);
    }
    void LESEN_DES_ABSATZES(const QString &t) override
    {
        gesprochen << t;
        sprecher()->Show();
        sprecher()->Speak(t);
    }
    void Cursor_Peedy() override { ++cursorPeedy; }
    int audioStatus() override { return agent.AudioOutput_Status(); }
    // Puts the pause caption, key and menu back to their initial values, resets the paragraph
    // split, stops both characters with the status set to idle, and then turns continuous reading
    // off. allesStop counts the calls so tests can see that this path ran.
    void ALLES_STOP() override
    {
        ++allesStop;
        mnuPauseCaption = QStringLiteral("&Pause");
        tastePause = false;
        tastePauseAktiv = false;
        mnuPauseAktiv = false;
        modi->cmdRedim();
        stopAll();
        modi->Dauerlesen_aus();
    }
    void STOP_SPRACHAUSGABE() override
    {
        // Unlike ALLES_STOP, this resets the paragraph split only in maxi mode and leaves the
        // pause controls as they are.
        if (maxi)
            modi->cmdRedim();
        stopAll();
        modi->Dauerlesen_aus();
    }
    void Stop_Alle() override
    {
        // Only the current speaker is stopped, and only when Activate succeeds. Only then is the
        // status set to idle. Otherwise the character is shown and the status is left unchanged.
        if (sprecher()->Activate()) {
            sprecher()->StopAll();
            agent.status = 0;
        } else {
            sprecher()->Show();
        }
    }
    void meldung(const QString &text, int stil) override { meldungen << QStringLiteral("%1|%2").arg(text).arg(stil); }

    // --- Test helpers ---
    AgentCharacter *sprecher() { return agent.Characters()(mann ? "peedy" : "Girl"); }
    void stopAll()
    {
        agent.Characters()("peedy")->StopAll();
        agent.Characters()("Girl")->StopAll();
        agent.status = 0;
    }
    // The speech ends: the status falls to idle and the poll that is on sees it.
    void sprichtFertig()
    {
        agent.status = 0;
        poll();
    }
    // One tick of every running poll.
    void poll()
    {
        // Each handler runs only if its timer is active. The checks run in this order, so a timer
        // started by an earlier handler is also ticked within the same poll.
        if (modi->tmrAbschnittlesen.isActive())
            modi->tmrAbschnittlesen_Timer();
        if (modi->tmrDauerlesen.isActive())
            modi->tmrDauerlesen_Timer();
        if (modi->tmrTextweglesen.isActive())
            modi->tmrTextweglesen_Timer();
    }
    // The status becomes busy as the character starts and the poll sees it.
    void sprichtLos()
    {
        agent.status = 4;
        poll();
    }
    // Returns the texts spoken since the last call and empties the list, so consecutive calls
    // never repeat a text.
    QStringList reden() { auto r = gesprochen; gesprochen.clear(); return r; }

    FakeAgentControl agent;
    TextField feld;
    std::unique_ptr<Lesemodi> modi;
    // maxi is passed to anTextfeldAnschliessen in the constructor and is read again by
    // STOP_SPRACHAUSGABE on every call.
    bool maxi = true;
    bool mann = true;
    bool wortPerClick = true;
    int woerterPeedy = 130;
    int woerterZozu = 130;

    // Each label starts with a recognisable default, so a test can tell whether the modes ever
    // called the matching setter.
    QString lblZeichen = QStringLiteral("Zeichen");
    QString lblWorte = QStringLiteral("Worte");
    QString lblLesezeit = QStringLiteral("? min");
    QString mnuPauseCaption = QStringLiteral("&Pause");
    bool mnuPauseAktiv = false;
    bool tastePause = false;
    bool tastePauseAktiv = false;
    BearbeitenMenue menue;
    int menueOffen = 0;
    QString auswahltext;
    QStringList gesprochen;
    QStringList meldungen;
    int fokus = 0;
    int cursorPeedy = 0;
    int allesStop = 0;
};
