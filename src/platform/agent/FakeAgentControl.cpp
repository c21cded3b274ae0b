/*
 * Implements the recording test control. Every character method and property setter hands a
 * readable line to FakeAgentControl::record, which adds it to that character's log and to the
 * shared log of all characters. Ids are lower-cased for every lookup, so ids that differ only in
 * case share a character, a log and a load failure. loadCharacter uses up a failure planned with
 * failLoad before it creates a character, so only the next Load of that id fails.
 */
#include "platform/agent/FakeAgentControl.h"

namespace agent {

FakeAgentCharacter::FakeAgentCharacter(FakeAgentControl &control, QString id)
    : m_control(control), m_id(std::move(id))
{
}

void FakeAgentCharacter::Show(bool fast)
{
    // The call is logged first, then Visible becomes true, and then the Show event is raised at
    // once, so a listener already sees the character as visible.
    m_control.record(m_id, fast ? QStringLiteral("Show:fast") : QStringLiteral("Show"));
    m_visible = true;
    emit m_control.Show(m_id, 1);
}

void FakeAgentCharacter::Hide(bool fast)
{
    m_control.record(m_id, fast ? QStringLiteral("Hide:fast") : QStringLiteral("Hide"));
    // Unlike Show, this raises no event.
    m_visible = false;
}

void FakeAgentCharacter::Speak(const QString &text)
{
    m_control.record(m_id, QStringLiteral("Speak:") + text);
    // Nothing here sets the status back, so it stays 4 until the test changes `status`.
    if (m_control.speakMakesBusy)
        m_control.status = 4;
}

void FakeAgentCharacter::Think(const QString &text) { m_control.record(m_id, QStringLiteral("Think:") + text); }
void FakeAgentCharacter::Play(const QString &animation) { m_control.record(m_id, QStringLiteral("Play:") + animation); }

// Speed is ignored and the position jumps at once, so Left() and Top() already give the target.
// The fields are set directly, so no "Left=" or "Top=" line is logged.
void FakeAgentCharacter::MoveTo(int x, int y, int)
{
    m_control.record(m_id, QStringLiteral("MoveTo:%1,%2").arg(x).arg(y));
    m_left = x;
    m_top = y;
}

void FakeAgentCharacter::GestureAt(int x, int y)
{
    m_control.record(m_id, QStringLiteral("GestureAt:%1,%2").arg(x).arg(y));
}

void FakeAgentCharacter::StopAll() { m_control.record(m_id, QStringLiteral("StopAll")); }

bool FakeAgentCharacter::Activate()
{
    m_control.record(m_id, QStringLiteral("Activate"));
    return activateResult;
}

void FakeAgentCharacter::setLeft(int v) { m_left = v; m_control.record(m_id, QStringLiteral("Left=%1").arg(v)); }
void FakeAgentCharacter::setTop(int v) { m_top = v; m_control.record(m_id, QStringLiteral("Top=%1").arg(v)); }
void FakeAgentCharacter::setWidth(int v) { m_width = v; m_control.record(m_id, QStringLiteral("Width=%1").arg(v)); }
void FakeAgentCharacter::setHeight(int v) { m_height = v; m_control.record(m_id, QStringLiteral("Height=%1").arg(v)); }

void FakeAgentCharacter::setBalloon_Style(uint32_t style)
{
    m_style = style;
    // The style is written as 8 hex digits with leading zeros and upper-case digits; for example
    // 0x218000D is logged as "Balloon.Style=0x0218000D".
    m_control.record(m_id, QStringLiteral("Balloon.Style=0x") + QStringLiteral("%1").arg(style, 8, 16, QLatin1Char('0')).toUpper());
}

void FakeAgentCharacter::setSoundEffectsOn(bool on)
{
    m_sound = on;
    m_control.record(m_id, QStringLiteral("SoundEffectsOn=%1").arg(on ? 1 : 0));
}

void FakeAgentCharacter::setLanguageID(int lcid)
{
    m_lcid = lcid;
    m_control.record(m_id, QStringLiteral("LanguageID=%1").arg(lcid));
}

void FakeAgentCharacter::setTTSModeID(const QString &mode)
{
    m_mode = mode;
    m_control.record(m_id, QStringLiteral("TTSModeID=") + mode);
}

FakeAgentControl::FakeAgentControl(QObject *parent) : AgentControl(parent) {}

FakeAgentControl::~FakeAgentControl() = default;

int FakeAgentControl::AudioOutput_Status()
{
    ++statusReads;
    return status;
}

// QHash::value gives an empty list for an id that never logged anything.
QStringList FakeAgentControl::requests(const QString &id) const { return m_logs.value(id.toLower()); }

QStringList FakeAgentControl::requests(const QString &id, const QString &prefix) const
{
    QStringList out;
    for (const QString &l : m_logs.value(id.toLower()))
        if (l.startsWith(prefix))
            out << l;
    return out;
}

void FakeAgentControl::clearRequests()
{
    m_logs.clear();
    m_all.clear();
}

void FakeAgentControl::failLoad(const QString &id, int number, const QString &description)
{
    // Number 0 is the signal to clear, so a failure with error number 0 cannot be planned.
    if (number == 0)
        m_failures.remove(id.toLower());
    else
        m_failures.insert(id.toLower(), {number, description});
}

FakeAgentCharacter *FakeAgentControl::fake(const QString &id) const
{
    auto it = m_chars.find(id.toLower());
    return it == m_chars.end() ? nullptr : it->second.get();
}

void FakeAgentControl::loadCharacter(const QString &id, const QString &file)
{
    auto f = m_failures.find(id.toLower());
    if (f != m_failures.end()) {
        // The error is copied before erase() invalidates the iterator; because the entry is erased
        // first, only one Load fails.
        const auto err = f.value();
        m_failures.erase(f);
        throw AgentError(err.first, err.second);
    }
    // A second Load of the same id replaces and destroys the earlier character. The id is kept as
    // given, so id() keeps the caller's case.
    m_chars[id.toLower()] = std::make_unique<FakeAgentCharacter>(*this, id);
    // The throw above comes first, so a failed Load never appears in `loads`.
    loads << id + QLatin1Char('=') + file;
}

// The log stays in m_logs, so requests(id) still works after the unload.
void FakeAgentControl::unloadCharacter(const QString &id) { m_chars.erase(id.toLower()); }

AgentCharacter *FakeAgentControl::character(const QString &id) const { return fake(id); }

void FakeAgentControl::record(const QString &id, const QString &line)
{
    m_logs[id.toLower()] << line;
    // The shared log keeps the id as given, not lower-cased.
    m_all << id + QLatin1Char(':') + line;
}

} // namespace agent
