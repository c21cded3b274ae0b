/*
 * Declares the desktop form of the character service: each loaded character is a DesktopCharacter
 * owned by a DesktopAgentControl, with one CharacterWindow for its figure and one BalloonWindow
 * for its text. The public methods of the AgentCharacter interface that match a Kind are turned
 * into Requests and kept in a queue. The character runs them one at a time, driven by a frame
 * timer and a step timer for requests that last a set time. CharacterWindow passes its mouse input
 * back to its owner, and mouseClick receives the button, the shift state, the screen position and
 * whether it was a double click.
 */
#pragma once
#include "platform/agent/AgentControl.h"
#include "platform/agent/CharacterArt.h"
#include "platform/agent/CharacterFile.h"
#include "platform/agent/SpeechTags.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <map>
#include <memory>

namespace agent {

class DesktopAgentControl;
class DesktopCharacter;

// The speech or thought balloon of a character: a window of its own above the figure.
class BalloonWindow : public QWidget
{
    Q_OBJECT
public:
    explicit BalloonWindow(const CharacterDesign &design);
    // Shows `text` (its last lines as many as fit) near the figure's rectangle.
    void present(const QString &text, bool thought, uint32_t style, const QRect &figure);
    QString shownText() const { return m_lines.join(QLatin1Char('\n')); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPainterPath shape() const;
    // A reference, not a copy: the CharacterDesign given to the constructor must outlive this
    // window.
    const CharacterDesign &m_design;
    QStringList m_lines;
    bool m_thought = false;
    bool m_tailDown = true;
    // Where the tail meets the balloon (m_tailX) and whether it points down; these shape the path
    // that shape() returns.
    int m_tailX = 30;
};

// The figure's window: frameless, on top, with a transparent background.
class CharacterWindow : public QWidget
{
    Q_OBJECT
public:
    CharacterWindow(DesktopCharacter &owner, const CharacterDesign &design);
    void setPose(const Pose &pose);
    const Pose &pose() const { return m_pose; }
    // The figure as a picture (tests, screenshots).
    QImage render() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void updateMask();
    // The window keeps a reference to its character, so the DesktopCharacter must outlive it; the
    // character holds the window only through a QPointer.
    DesktopCharacter &m_owner;
    const CharacterDesign &m_design;
    Pose m_pose;
    QPoint m_pressGlobal, m_pressWindow;
    bool m_pressed = false, m_dragged = false;
    // Stored beside the mask so that updateMask has something to compare its next input against.
    QList<double> m_maskKey;
};

class DesktopCharacter : public QObject, public AgentCharacter
{
    Q_OBJECT
public:
    DesktopCharacter(DesktopAgentControl &control, const QString &id, CharacterDesign design);
    ~DesktopCharacter() override;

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
    int Left() const override;
    int Top() const override;
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    void setLeft(int v) override;
    void setTop(int v) override;
    void setWidth(int v) override;
    void setHeight(int v) override;
    uint32_t Balloon_Style() const override { return m_style; }
    void setBalloon_Style(uint32_t style) override;
    bool SoundEffectsOn() const override { return m_sound; }
    void setSoundEffectsOn(bool on) override { m_sound = on; }
    int LanguageID() const override { return m_lcid; }
    void setLanguageID(int lcid) override { m_lcid = lcid; }
    QString TTSModeID() const override { return m_mode; }
    void setTTSModeID(const QString &mode) override { m_mode = mode; }

    // For tests and the screenshot.
    CharacterWindow *window() const { return m_window; }
    BalloonWindow *balloon() const { return m_balloon; }
    const CharacterDesign &design() const { return m_design; }
    // Counts the waiting requests plus the one now running; for example, two in m_queue while
    // m_busy is set gives 3.
    int queued() const { return int(m_queue.size()) + (m_busy ? 1 : 0); }
    QString currentGesture() const { return m_gesture; }
    VoiceChoice voice() const;

    void mouseClick(int button, int shift, QPoint global, bool dbl);

private:
    // One value for each public method that is queued. StopAll, Activate and the property setters
    // have no Kind, so they are never put in the queue.
    enum class Kind { Show, Hide, Speak, Think, Play, MoveTo, GestureAt };
    // The arguments of one queued call, matching the signatures: text as passed to Speak, Think or
    // Play, x, y and speed as for MoveTo and GestureAt, and fast as for Show and Hide.
    struct Request
    {
        Kind kind;
        QString text;
        int x = 0, y = 0, speed = 0;
        bool fast = false;
    };
    void enqueue(Request r);
    void schedule();
    void processNext();
    void start(const Request &r);
    void done();
    void showNow();
    void hideNow();
    void raiseWindow();
    void frame();
    void onSpeechFinished(quint64 id);
    void placeBalloon();
    void hideBalloon();

    DesktopAgentControl &m_control;
    QString m_id;
    CharacterDesign m_design;
    QPointer<CharacterWindow> m_window;
    QPointer<BalloonWindow> m_balloon;

    // Requests wait here in call order; m_busy marks that one has been taken out and is still
    // running.
    std::deque<Request> m_queue;
    bool m_busy = false;
    bool m_scheduled = false;
    Kind m_current = Kind::Show;
    quint64 m_speechId = 0;
    // Holds the balloon text when speech is not paced; the id of the speech in progress is in
    // m_speechId, and onSpeechFinished receives an id of the same type.
    QString m_speechText;   // balloon text when not paced

    bool m_visible = false;
    // No default value: the constructor has to set both.
    int m_width, m_height;
    // The same default style and language id that FakeAgentCharacter starts with.
    uint32_t m_style = 0x0218000D;
    bool m_sound = true;
    int m_lcid = 1031;
    QString m_mode;

    QTimer m_frame;       // animation frames
    QTimer m_stepTimer;   // end of a timed request
    // The gesture, move and blink times below are qint64, the type QElapsedTimer::elapsed()
    // returns in milliseconds.
    QElapsedTimer m_clock;
    // gesture in progress
    QString m_gesture;
    qint64 m_gestureStart = 0;
    int m_gestureMs = 0;
    Pose m_fixedPose;
    bool m_useFixedPose = false;
    // move in progress
    QPoint m_moveFrom, m_moveTo;
    qint64 m_moveStart = 0;
    int m_moveMs = 0;
    bool m_moving = false;
    // blinking
    qint64 m_nextBlink = 0;
    // appearing (0..1) and disappearing
    double m_fade = 1.0;
    bool m_thinking = false;
};

class DesktopAgentControl : public AgentControl
{
    Q_OBJECT
public:
    explicit DesktopAgentControl(QObject *parent = nullptr);
    ~DesktopAgentControl() override;
    int AudioOutput_Status() override;
    DesktopCharacter *desktopCharacter(const QString &id) const;

protected:
    void loadCharacter(const QString &id, const QString &file) override;
    void unloadCharacter(const QString &id) override;
    AgentCharacter *character(const QString &id) const override;

private:
    friend class DesktopCharacter;
    // Owns every character through unique_ptr, keyed by id; the friend declaration lets
    // DesktopCharacter reach this private map and other members.
    std::map<QString, std::unique_ptr<DesktopCharacter>> m_chars;
};

// A new desktop control (characters as windows on the desktop, speech through espeak-ng).
AgentControl *createDesktopAgentControl(QObject *parent = nullptr);

} // namespace agent
