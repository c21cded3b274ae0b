/*
 * Passes the desktop agent control through unchanged while logging each Speak request with the
 * character id, the text and the milliseconds since the agent was built. ProtokollAgent creates
 * the real control and forwards its Click, DblClick and Show signals. It wraps each loaded
 * character in a ProtokollFigur on first lookup and caches it under the lowercased id. Loading or
 * unloading an id drops that cached wrapper. All wrappers append to the agent's single auftraege
 * list and read its single clock, so every entry shares one timeline and one order.
 */
#pragma once
// The real character service with a log of every Speak request: each call goes on to the desktop
// control's character unchanged.

#include "platform/agent/AgentControl.h"
#include "platform/agent/DesktopAgent.h"

#include <QElapsedTimer>
#include <QHash>
#include <memory>

struct SprechAuftrag
{
    QString figur;
    QString text;
    qint64 ms;   // since the log began
};

class ProtokollFigur : public agent::AgentCharacter
{
public:
    ProtokollFigur(agent::AgentCharacter *echt, QList<SprechAuftrag> &log, QElapsedTimer &uhr)
        : m_echt(echt), m_log(log), m_uhr(uhr)
    {
    }
    agent::AgentCharacter *echt() const { return m_echt; }

    QString id() const override { return m_echt->id(); }
    void Show(bool fast) override { m_echt->Show(fast); }
    void Hide(bool fast) override { m_echt->Hide(fast); }
    void Speak(const QString &text) override
    {
        // The entry is logged before the request is passed on, so its time is when the request
        // arrived, not when speech ended.
        m_log.append({m_echt->id(), text, m_uhr.elapsed()});
        m_echt->Speak(text);
    }
    void Think(const QString &text) override { m_echt->Think(text); }
    void Play(const QString &a) override { m_echt->Play(a); }
    void MoveTo(int x, int y, int speed) override { m_echt->MoveTo(x, y, speed); }
    void GestureAt(int x, int y) override { m_echt->GestureAt(x, y); }
    void StopAll() override { m_echt->StopAll(); }
    bool Activate() override { return m_echt->Activate(); }
    bool Visible() const override { return m_echt->Visible(); }
    int Left() const override { return m_echt->Left(); }
    int Top() const override { return m_echt->Top(); }
    int Width() const override { return m_echt->Width(); }
    int Height() const override { return m_echt->Height(); }
    void setLeft(int v) override { m_echt->setLeft(v); }
    void setTop(int v) override { m_echt->setTop(v); }
    void setWidth(int v) override { m_echt->setWidth(v); }
    void setHeight(int v) override { m_echt->setHeight(v); }
    uint32_t Balloon_Style() const override { return m_echt->Balloon_Style(); }
    void setBalloon_Style(uint32_t s) override { m_echt->setBalloon_Style(s); }
    bool SoundEffectsOn() const override { return m_echt->SoundEffectsOn(); }
    void setSoundEffectsOn(bool on) override { m_echt->setSoundEffectsOn(on); }
    int LanguageID() const override { return m_echt->LanguageID(); }
    void setLanguageID(int l) override { m_echt->setLanguageID(l); }
    QString TTSModeID() const override { return m_echt->TTSModeID(); }
    void setTTSModeID(const QString &m) override { m_echt->setTTSModeID(m); }

private:
    agent::AgentCharacter *m_echt;
    // References to the agent's list and clock; the agent owns the wrappers through m_figuren, so
    // these outlive every wrapper.
    QList<SprechAuftrag> &m_log;
    QElapsedTimer &m_uhr;
};

class ProtokollAgent : public agent::AgentControl
{
public:
    ProtokollAgent() : m_echt(agent::createDesktopAgentControl(this))
    {
        m_uhr.start();
        // Re-emits the real control's events as this control's own, so listeners on the wrapper
        // still get them.
        connect(m_echt, &agent::AgentControl::Click, this, &agent::AgentControl::Click);
        connect(m_echt, &agent::AgentControl::DblClick, this, &agent::AgentControl::DblClick);
        connect(m_echt, &agent::AgentControl::Show, this, &agent::AgentControl::Show);
    }
    int AudioOutput_Status() override { return m_echt->AudioOutput_Status(); }

    QList<SprechAuftrag> auftraege;
    QElapsedTimer &uhr() { return m_uhr; }
    agent::AgentControl *echt() const { return m_echt; }
    // The desktop character behind an id (its voice, its queue).
    agent::DesktopCharacter *figur(const QString &id) const
    {
        // The cast relies on createDesktopAgentControl returning a DesktopAgentControl.
        return static_cast<agent::DesktopAgentControl *>(m_echt)->desktopCharacter(id);
    }

protected:
    void loadCharacter(const QString &id, const QString &file) override
    {
        // Drops the old wrapper so the next lookup wraps the newly loaded character.
        m_figuren.remove(id.toLower());
        m_echt->Characters().Load(id, file);
    }
    void unloadCharacter(const QString &id) override
    {
        m_figuren.remove(id.toLower());
        m_echt->Characters().Unload(id);
    }
    agent::AgentCharacter *character(const QString &id) const override
    {
        // Unknown ids return nullptr and create no cache entry.
        if (!m_echt->Characters().Contains(id))
            return nullptr;
        auto &f = m_figuren[id.toLower()];
        // Built once per lowercased id; the const_casts give the const lookup writable access to
        // the shared log and clock.
        if (!f)
            f = std::make_shared<ProtokollFigur>(m_echt->Characters()(id), const_cast<ProtokollAgent *>(this)->auftraege,
                                                 const_cast<ProtokollAgent *>(this)->m_uhr);
        return f.get();
    }

private:
    agent::AgentControl *m_echt;
    QElapsedTimer m_uhr;
    // Mutable so the const lookup can fill it; shared_ptr keeps each wrapper's address fixed when
    // the hash grows.
    mutable QHash<QString, std::shared_ptr<ProtokollFigur>> m_figuren;
};
