#pragma once
// The outside of a reading window for the tests of the reading modes: a real text field, plain
// labels and the recording character service with a controllable status. The modes, the reading
// state, the speech side and the stop routines are the program's own, registered as the reading
// window registers them.

#include "platform/agent/FakeAgentControl.h"
#include "platform/richtext/TextField.h"
#include "reading/core/Lesezustand.h"
#include "reading/modes/LeseFenster.h"
#include "reading/modes/Lesemodi.h"
#include "speech/SprachFenster.h"
#include "support/SprachTest.h"

#include <QStringList>
#include <memory>

class TestFenster : public lesen::LeseFenster
{
public:
    TestFenster()
    {
        testenv::figurenLaden(agent, sprache);
        feld.resize(400, 300);
        modi = std::make_unique<lesen::Lesemodi>(*this, zustand);
        anschliessen();
        anmeldung = std::make_unique<lesen::Lesemodi_Anmeldung>(sprache, *modi,
                                                         [this](bool m) { zustand.setSprecher(m, !m); });
        // The labels and pause controls follow the state as the window's do.
        QObject::connect(&zustand, &lesen::Lesezustand::zeichenGeaendert, [this](const QString &t) { lblZeichen = t; });
        QObject::connect(&zustand, &lesen::Lesezustand::worteGeaendert, [this](const QString &t) { lblWorte = t; });
        QObject::connect(&zustand, &lesen::Lesezustand::lesezeitGeaendert, [this](const QString &t) { lblLesezeit = t; });
        QObject::connect(&zustand, &lesen::Lesezustand::pauseGeaendert, [this] {
            mnuPauseCaption = zustand.pauseText();
            mnuPauseAktiv = zustand.pauseAktiv();
            tastePauseAktiv = zustand.pauseAktiv();
            tastePause = zustand.pauseGedrueckt();
        });
        agent.speakMakesBusy = true;
        agent.clearRequests();
    }
    ~TestFenster() override
    {
        anmeldung.reset();
        modi.reset();
        agent::setAgentControl(nullptr);
    }

    // --- LeseFenster ---
    richtext::TextModel &anzeigeText() override { return feld.model(); }
    void textFokus() override { ++fokus; }
    void setTextAktiv(bool aktiv) override { feld.setEnabled(aktiv); }
    int zeileVonZeichen(int position) override { return feld.GetLineFromChar(position); }
    void bearbeitenMenue(const lesen::BearbeitenMenue &z, QPoint) override
    {
        menue = z;
        ++menueOffen;
    }
    void figurAktivieren() override
    {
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
    int audioStatus() override
    {
        tonFolgen();
        return agent.AudioOutput_Status();
    }
    void hinweis(const QString &text) override { meldungen << text; }

    // The text field's events go to the modes as the window hands them over.
    void anschliessen()
    {
        lesen::Lesemodi *m = modi.get();
        QObject::connect(&feld, &richtext::TextField::SelChange, m, &lesen::Lesemodi::txtAnzeige_SelChange, Qt::DirectConnection);
        QObject::connect(&feld, &richtext::TextField::Change, m, &lesen::Lesemodi::txtAnzeige_Change, Qt::DirectConnection);
        QObject::connect(&feld, &richtext::TextField::KeyPress, m, [m](int &k) { m->txtAnzeige_KeyPress(k); }, Qt::DirectConnection);
        QObject::connect(&feld, &richtext::TextField::KeyUp, m, [m](int, int) { m->txtAnzeige_KeyUp(); }, Qt::DirectConnection);
        QObject::connect(&feld, &richtext::TextField::MouseMove, m, [m](int, int, int, int) { m->txtAnzeige_MouseMove(); },
                         Qt::DirectConnection);
        QObject::connect(&feld, &richtext::TextField::Click, m, [this, m] { m->txtAnzeige_Click(maxi); }, Qt::DirectConnection);
        QObject::connect(
            &feld, &richtext::TextField::MouseDown, m,
            [this, m](int button, int, int x, int y) {
                const Qt::MouseButton b = button == 1   ? Qt::LeftButton
                                          : button == 2 ? Qt::RightButton
                                          : button == 4 ? Qt::MiddleButton
                                                        : Qt::NoButton;
                m->txtAnzeige_MouseDown(b, feld.viewport()->mapToGlobal(QPoint(x, y)));
            },
            Qt::DirectConnection);
    }

    // --- Test helpers ---
    bool mann() const { return zustand.mann(); }
    void setMann(bool m) { zustand.setSprecher(m, !m); }
    agent::AgentCharacter *sprecher() { return agent.Characters()(mann() ? "peedy" : "Girl"); }
    // The sound server as the characters drive it: a StopAll ends what is being spoken.
    void tonFolgen()
    {
        const QStringList r = agent.requests();
        if (r.size() < m_gesehen)
            m_gesehen = 0;
        // the last of them counts: a Speak after the stop makes the status busy again
        for (qsizetype i = r.size() - 1; i >= m_gesehen; --i) {
            if (r.at(i).endsWith(QLatin1String(":StopAll"))) {
                agent.status = 0;
                break;
            }
            if (r.at(i).contains(QLatin1String(":Speak:")))
                break;
        }
        m_gesehen = r.size();
    }
    // How often both characters were stopped (the stop routines; the male speaker's own stop
    // touches only Peedy).
    int allesStop() const { return int(agent.requests("Girl").count(QStringLiteral("StopAll"))); }
    // The speech ends: the status falls to idle and the poll that is on sees it.
    void sprichtFertig()
    {
        agent.status = 0;
        poll();
    }
    // One tick of every running poll.
    void poll()
    {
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
    QStringList reden() { auto r = gesprochen; gesprochen.clear(); return r; }

    agent::FakeAgentControl agent;
    richtext::TextField feld;
    lesen::Lesezustand zustand;
    sprache::SprachFenster sprache;
    std::unique_ptr<lesen::Lesemodi> modi;
    std::unique_ptr<lesen::Lesemodi_Anmeldung> anmeldung;
    bool maxi = true;

    QString lblZeichen = QStringLiteral("Zeichen");
    QString lblWorte = QStringLiteral("Worte");
    QString lblLesezeit = QStringLiteral("? min");
    QString mnuPauseCaption = QStringLiteral("&Pause");
    bool mnuPauseAktiv = false;
    bool tastePause = false;
    bool tastePauseAktiv = false;
    lesen::BearbeitenMenue menue;
    int menueOffen = 0;
    QString auswahltext;
    QStringList gesprochen;
    QStringList meldungen;
    int fokus = 0;
    int cursorPeedy = 0;
    qsizetype m_gesehen = 0;
};
