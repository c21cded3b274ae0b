#pragma once
#include "platform/agent/AgentControl.h"

#include <QHash>
#include <QStringList>
#include <map>
#include <memory>

namespace agent {

// A recording stand-in for the character service, for tests of the windows. Every call on a
// character is written to its request log as a readable line:
//   "Show", "Show:fast", "Hide", "Hide:fast", "Speak:<text>", "Think:<text>", "Play:<name>",
//   "MoveTo:<x>,<y>", "GestureAt:<x>,<y>", "StopAll", "Activate",
//   "Left=<n>", "Top=<n>", "Width=<n>", "Height=<n>", "Balloon.Style=0x0218000D",
//   "SoundEffectsOn=1", "LanguageID=1031", "TTSModeID=<text>".
// Nothing is spoken or shown. Show sets Visible and raises the control's Show event at once;
// Hide clears Visible.
class FakeAgentCharacter : public AgentCharacter
{
public:
    explicit FakeAgentCharacter(class FakeAgentControl &control, QString id);

    QString id() const override { return m_id; }
    void Show(bool fast = false) override;
    void Hide(bool fast = false) override;
    void Speak(const QString &text) override;
    void Think(const QString &text) override;
    void Play(const QString &animation) override;
    void MoveTo(int x, int y, int speed = 1000) override;
    void GestureAt(int x, int y) override;
    void StopAll() override;
    bool Activate() override;
    bool Visible() const override { return m_visible; }
    int Left() const override { return m_left; }
    int Top() const override { return m_top; }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    void setLeft(int v) override;
    void setTop(int v) override;
    void setWidth(int v) override;
    void setHeight(int v) override;
    uint32_t Balloon_Style() const override { return m_style; }
    void setBalloon_Style(uint32_t style) override;
    bool SoundEffectsOn() const override { return m_sound; }
    void setSoundEffectsOn(bool on) override;
    int LanguageID() const override { return m_lcid; }
    void setLanguageID(int lcid) override;
    QString TTSModeID() const override { return m_mode; }
    void setTTSModeID(const QString &mode) override;

    // Test controls.
    bool activateResult = true;      // what Activate() answers
    void setVisible(bool v) { m_visible = v; }

private:
    FakeAgentControl &m_control;
    QString m_id;
    bool m_visible = false;
    int m_left = 0, m_top = 0, m_width = 128, m_height = 128;
    uint32_t m_style = 0x0218000D;
    bool m_sound = true;
    int m_lcid = 1031;
    QString m_mode;
};

class FakeAgentControl : public AgentControl
{
    Q_OBJECT
public:
    explicit FakeAgentControl(QObject *parent = nullptr);
    ~FakeAgentControl() override;

    int AudioOutput_Status() override;

    // The request log of one character (empty when it was never loaded), or of all characters in
    // call order with the id in front ("peedy:Speak:Hallo").
    QStringList requests(const QString &id) const;
    QStringList requests() const { return m_all; }
    void clearRequests();
    // Only the lines of `id` that start with `prefix` (e.g. "Speak:").
    QStringList requests(const QString &id, const QString &prefix) const;

    // The status AudioOutput_Status() reports. With `speakMakesBusy` each Speak sets it to 4.
    int status = 0;
    bool speakMakesBusy = false;
    int statusReads = 0;   // how often the status was read

    // The next Load of `id` fails with this error (number 0 removes the failure).
    void failLoad(const QString &id, int number, const QString &description);
    QStringList loads;     // "id=file" per successful Load

    FakeAgentCharacter *fake(const QString &id) const; // nullptr when not loaded

    // Raise the events as the user would.
    void click(const QString &id, int button = 1) { emit Click(id, button, 0, 0, 0); }
    void dblClick(const QString &id, int button = 1) { emit DblClick(id, button, 0, 0, 0); }

protected:
    void loadCharacter(const QString &id, const QString &file) override;
    void unloadCharacter(const QString &id) override;
    AgentCharacter *character(const QString &id) const override;

private:
    friend class FakeAgentCharacter;
    void record(const QString &id, const QString &line);
    std::map<QString, std::unique_ptr<FakeAgentCharacter>> m_chars; // key: id in lower case
    QHash<QString, QStringList> m_logs;  // key: id in lower case; kept across unloads
    QStringList m_all;
    QHash<QString, std::pair<int, QString>> m_failures;
};

} // namespace agent
