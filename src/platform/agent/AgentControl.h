#pragma once
#include <QObject>
#include <QString>
#include <cstdint>
#include <exception>

// The speaking-character service: a control that loads characters by id from their files, the
// characters with their queued requests, and the one audio output status of the program.
//
//   AgentControl *agent = agentControl();
//   agent->Characters().Load("peedy", AppPfad() + "peedy.acs");   // throws AgentError
//   AgentCharacter *peedy = agent->Characters()("peedy");          // throws AgentError
//   peedy->Show(); peedy->Speak(prefix + text); peedy->Hide();
//   if (agent->AudioOutput_Status() == 0) ...                       // idle

namespace agent {

// An error of the service: a number and a German description the caller can show.
class AgentError : public std::exception
{
public:
    enum Number : int {
        DateiFehlt = 53,        // the character file does not exist
        Unbekannt = 9,          // no character of that id is loaded
        Zugriff = 75,           // the character file cannot be read
        DateiBeschaedigt = 321, // the character file is damaged or not a character file
    };
    AgentError(int number, QString description)
        : m_number(number), m_description(std::move(description)), m_what(m_description.toUtf8())
    {
    }
    int number() const { return m_number; }
    QString description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};

// Bits of Balloon.Style.
namespace BalloonStyle {
constexpr uint32_t On = 0x1;           // the balloon is shown while speaking
constexpr uint32_t SizeToText = 0x2;
constexpr uint32_t AutoHide = 0x4;     // the balloon goes away after the speech
constexpr uint32_t AutoPace = 0x8;     // the words appear as they are spoken
inline int charsPerLine(uint32_t style) { return int((style >> 16) & 0xFF); }
inline int lines(uint32_t style) { return int((style >> 24) & 0xFF); }
} // namespace BalloonStyle

// One character. Requests (Show, Hide, Speak, Think, Play, MoveTo, GestureAt) are queued and
// performed in order; each returns at once. The other operations act at once.
class AgentCharacter
{
public:
    virtual ~AgentCharacter() = default;

    virtual QString id() const = 0;

    // Queued requests. `fast` (any non-zero value, the callers pass 1000) skips the animation.
    // Show and Hide on an idle character take effect at once.
    virtual void Show(bool fast = false) = 0;
    virtual void Hide(bool fast = false) = 0;
    virtual void Speak(const QString &text) = 0;  // the text may carry speech tags
    virtual void Think(const QString &text) = 0;  // thought balloon, no sound
    virtual void Play(const QString &animation) = 0; // name compared without case; unknown names do nothing
    virtual void MoveTo(int x, int y, int speed = 1000) = 0; // screen pixels; speed 0 moves at once
    virtual void GestureAt(int x, int y) = 0;

    // Immediate operations.
    virtual void StopAll() = 0;    // clears the queue, silences the speech
    virtual bool Activate() = 0;   // true when the character (shown) became the active one
    virtual bool Visible() const = 0;

    virtual int Left() const = 0;
    virtual int Top() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void setLeft(int v) = 0;
    virtual void setTop(int v) = 0;
    virtual void setWidth(int v) = 0;
    virtual void setHeight(int v) = 0;

    virtual uint32_t Balloon_Style() const = 0;   // bits: see BalloonStyle
    virtual void setBalloon_Style(uint32_t style) = 0;
    virtual bool SoundEffectsOn() const = 0;
    virtual void setSoundEffectsOn(bool on) = 0;
    virtual int LanguageID() const = 0;           // e.g. 1031 German, 1033 US English
    virtual void setLanguageID(int lcid) = 0;
    virtual QString TTSModeID() const = 0;        // engine mode as GUID text
    virtual void setTTSModeID(const QString &mode) = 0;
};

class AgentControl;

// The `Characters` collection of a control.
class AgentCharacters
{
public:
    explicit AgentCharacters(AgentControl &control) : m_control(control) {}
    // Loads (or reloads) the character `id` from `file`; throws AgentError when the file is
    // missing or damaged.
    void Load(const QString &id, const QString &file);
    void Unload(const QString &id);
    bool Contains(const QString &id) const;
    // The character by id (compared without case); throws AgentError when none is loaded.
    AgentCharacter *Item(const QString &id) const;
    AgentCharacter *operator()(const QString &id) const { return Item(id); }
    AgentCharacter *operator[](const QString &id) const { return Item(id); }

private:
    AgentControl &m_control;
};

class AgentControl : public QObject
{
    Q_OBJECT
public:
    explicit AgentControl(QObject *parent = nullptr) : QObject(parent), m_characters(*this) {}
    ~AgentControl() override = default;

    AgentCharacters &Characters() { return m_characters; }

    // 0 while no character speaks or has speech queued, otherwise non-zero (4). One value for the
    // whole program: every control reports the same.
    virtual int AudioOutput_Status() = 0;

signals:
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y in screen pixels.
    void Click(const QString &characterId, int button, int shift, int x, int y);
    void DblClick(const QString &characterId, int button, int shift, int x, int y);
    // Raised when a character has been shown; cause 1 = by the program.
    void Show(const QString &characterId, int cause);

protected:
    friend class AgentCharacters;
    virtual void loadCharacter(const QString &id, const QString &file) = 0;
    virtual void unloadCharacter(const QString &id) = 0;
    virtual AgentCharacter *character(const QString &id) const = 0; // nullptr when not loaded

private:
    AgentCharacters m_characters;
};

// The control the program uses. The program sets the desktop control (DesktopAgent.h) at start;
// tests set a FakeAgentControl or a desktop control of their own. The control set is not owned;
// it counts as unset once deleted. Asking while none is set ends the program with a message.
AgentControl *agentControl();
void setAgentControl(AgentControl *control);

} // namespace agent
