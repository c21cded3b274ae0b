/*
 * Shows a loaded character on the desktop as two frameless top-level windows, one drawing the
 * figure and one the speech or thought balloon, both driven by a DesktopCharacter that runs
 * requests one at a time. Show, Hide, Speak, Think, Play, MoveTo and GestureAt enqueue a Request.
 * schedule posts processNext on the event loop, and start runs it with m_busy set. done, called
 * directly, from the step timer or from the speech engine's finished signal, clears m_busy and
 * schedules the next request. A 40 ms frame timer builds the pose from the fixed pose, gesture,
 * move or blink state plus the speech level, then pushes it to the figure window and repositions
 * the balloon. DesktopAgentControl owns the characters under lower-cased ids and passes on clicks
 * and shows through its signals.
 */
#include "platform/agent/DesktopAgent.h"
#include "platform/agent/DialogWatch.h"
#include "platform/agent/SpeechEngine.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QScreen>
#include <cmath>

namespace agent {

namespace {

// Frame timer period; 40 ms gives 25 pose updates per second.
constexpr int kFrameMs = 40;

Qt::WindowFlags figureFlags()
{
    return Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool | Qt::NoDropShadowWindowHint
           | Qt::WindowDoesNotAcceptFocus;
}

void prepareWindow(QWidget *w)
{
    Qt::WindowFlags flags = figureFlags();
    // The on-top hint is dropped while one of the program's dialogs is open; the DialogWatch
    // connection in DesktopCharacter keeps it in step afterwards.
    flags.setFlag(Qt::WindowStaysOnTopHint, !DialogWatch::instance().dialogOpen());
    w->setWindowFlags(flags);
    // With translucency and no autofill, each paint event clears the window to transparent itself.
    // ShowWithoutActivating and WindowDoesNotAcceptFocus keep focus where it was when the figure
    // appears.
    w->setAttribute(Qt::WA_TranslucentBackground);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing these windows must not end the application.
    w->setAttribute(Qt::WA_QuitOnClose, false);
    w->setAutoFillBackground(false);
}

// Without a compositor a translucent window would show black corners: shape it on X11.
bool shapeWindows() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

int buttonCode(Qt::MouseButton b)
{
    switch (b) {
    // Codes are 1 for left, 2 for right and 4 for middle; any other button is reported as 1.
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 1;
    }
}

int shiftCode(Qt::KeyboardModifiers m)
{
    // Bits are 1 for Shift, 2 for Control and 4 for Alt, so Shift+Alt gives 5.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Greedy word wrap: words are joined with single spaces while a line stays within perLine
// characters. A longer word first flushes the current line and is cut into perLine-sized pieces,
// and its last piece continues as an ordinary word. With perLine 5, "ab abcdefgh c" gives "ab",
// "abcde", "fgh c". present passes at least 8.
QStringList wrap(const QString &text, int perLine)
{
    QStringList lines;
    QString cur;
    for (const QString &w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString word = w;
        while (word.size() > perLine) { // very long words are cut
            if (!cur.isEmpty()) {
                lines << cur;
                cur.clear();
            }
            lines << word.left(perLine);
            word = word.mid(perLine);
        }
        if (cur.isEmpty())
            cur = word;
        else if (cur.size() + 1 + word.size() <= perLine)
            cur += QLatin1Char(' ') + word;
        else {
            lines << cur;
            cur = word;
        }
    }
    if (!cur.isEmpty())
        lines << cur;
    return lines;
}

} // namespace

// ---------------------------------------------------------------- balloon

BalloonWindow::BalloonWindow(const CharacterDesign &design) : m_design(design)
{
    prepareWindow(this);
    // The balloon lets every mouse event through to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = font();
    f.setPointSizeF(10);
    setFont(f);
}

void BalloonWindow::present(const QString &text, bool thought, uint32_t style, const QRect &figure)
{
    // Style values below 8 characters per line or below one line fall back to 32 and 2.
    int perLine = BalloonStyle::charsPerLine(style);
    int lines = BalloonStyle::lines(style);
    if (perLine < 8)
        perLine = 32;
    if (lines < 1)
        lines = 2;
    // Newlines become spaces, so the text wraps as one paragraph. When it needs more lines than
    // the style allows, only the last ones are kept, so a growing text shows its newest end.
    QStringList all = wrap(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')), perLine);
    if (all.size() > lines)
        all = all.mid(all.size() - lines);
    m_thought = thought;

    const QFontMetrics fm(font());
    // The width is that of perLine 'n' characters, so the balloon keeps one size while its text
    // changes. With SizeToText it fits the widest line instead, but is never narrower than 40
    // pixels.
    int textW = fm.horizontalAdvance(QString(perLine, QLatin1Char('n')));
    if (style & BalloonStyle::SizeToText) {
        int w = 0;
        for (const QString &l : all)
            w = std::max(w, fm.horizontalAdvance(l));
        textW = std::max(40, w);
    }
    const int pad = 10, tail = 14;
    const int w = textW + 2 * pad;
    // Height counts the style's number of lines even when fewer are shown, plus padding and the
    // 14-pixel tail. For example, 2 lines at a spacing of 16 give 32 + 20 + 14 = 66.
    const int h = lines * fm.lineSpacing() + 2 * pad + tail;

    // Without any screen the area is effectively unbounded, so nothing is clamped.
    QRect avail(0, 0, 1 << 20, 1 << 20);
    if (QScreen *s = QGuiApplication::screenAt(figure.center()) ? QGuiApplication::screenAt(figure.center())
                                                               : QGuiApplication::primaryScreen())
        avail = s->availableGeometry();
    // The balloon is centred over the figure and overlaps it by 6 pixels. If that would cross the
    // screen's top edge, it goes below the figure with the tail pointing up.
    int x = figure.center().x() - w / 2;
    int y = figure.top() - h + 6;
    m_tailDown = true;
    if (y < avail.top()) {
        y = figure.bottom() - 6;
        m_tailDown = false;
    }
    // The inner max keeps the upper bound from falling below the lower one when the balloon is
    // wider than the screen, which std::clamp requires.
    x = std::clamp(x, avail.left(), std::max(avail.left(), avail.right() - w));
    // The tail stays at least 20 pixels from either end of the balloon.
    m_tailX = std::clamp(figure.center().x() - x, 20, std::max(20, w - 20));
    // Reshaping and repainting happen only when the lines or size change; a pure move only calls
    // setGeometry.
    const bool changed = all != m_lines || size() != QSize(w, h);
    m_lines = all;
    setGeometry(x, y, w, h);
    if (changed) {
        if (shapeWindows())
            setMask(QRegion(shape().toFillPolygon().toPolygon()).united(QRect()));
        update();
    }
    // Showing the balloon could put it above open dialogs, so they are raised again afterwards.
    if (!isVisible()) {
        show();
        if (DialogWatch::instance().dialogOpen())
            DialogWatch::instance().raiseDialogs();
    }
}

// Builds the outline used both for painting and for the X11 mask. The body leaves 14 pixels for
// the tail at the bottom or top, as m_tailDown says, and this 14 must match tail in present and
// paintEvent. A thought balloon is a strongly rounded body with two small circles for a tail. A
// speech balloon unites a rounded rectangle with a triangle reaching from the body edge to the
// window edge at m_tailX.
QPainterPath BalloonWindow::shape() const
{
    const int tail = 14;
    QRectF body = m_tailDown ? QRectF(1, 1, width() - 2, height() - tail - 2)
                             : QRectF(1, tail + 1, width() - 2, height() - tail - 2);
    QPainterPath path;
    if (m_thought) {
        path.addRoundedRect(body, body.height() / 2.2, body.height() / 2.2);
        const double ty = m_tailDown ? body.bottom() + 6 : body.top() - 6;
        path.addEllipse(QPointF(m_tailX, ty), 4, 4);
        path.addEllipse(QPointF(m_tailX + 4, m_tailDown ? ty + 6 : ty - 6), 2.5, 2.5);
    } else {
        path.addRoundedRect(body, 10, 10);
        QPainterPath t;
        if (m_tailDown) {
            t.moveTo(m_tailX - 8, body.bottom() - 1);
            t.lineTo(m_tailX, height() - 1);
            t.lineTo(m_tailX + 6, body.bottom() - 1);
        } else {
            t.moveTo(m_tailX - 8, body.top() + 1);
            t.lineTo(m_tailX, 1);
            t.lineTo(m_tailX + 6, body.top() + 1);
        }
        t.closeSubpath();
        path = path.united(t);
    }
    return path;
}

void BalloonWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Source composition first clears the whole window to transparent pixels; normal blending then
    // draws the balloon over them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(m_design.outline, 1.4));
    p.setBrush(m_design.balloon);
    p.drawPath(shape());
    p.setPen(m_design.balloonText);
    const QFontMetrics fm(font());
    // Text starts below the tail when the tail is on top, then 10 pixels in, matching pad in
    // present.
    int y = (m_tailDown ? 0 : 14) + 10 + fm.ascent();
    for (const QString &l : m_lines) {
        p.drawText(10, y, l);
        y += fm.lineSpacing();
    }
}

// ---------------------------------------------------------------- figure window

CharacterWindow::CharacterWindow(DesktopCharacter &owner, const CharacterDesign &design)
    : m_owner(owner), m_design(design)
{
    prepareWindow(this);
    setWindowTitle(design.name);
    setMouseTracking(false);
}

void CharacterWindow::setPose(const Pose &pose)
{
    // setPose is called on every frame, so an idle figure costs no mask or repaint work between
    // blinks.
    if (pose == m_pose)
        return; // nothing to draw anew
    m_pose = pose;
    updateMask();
    update();
}

// Draws the current pose into a transparent image of the window's size, the same way paintEvent
// draws the window itself.
QImage CharacterWindow::render() const
{
    QImage img(size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    art::paintCharacter(p, m_design, m_pose, QRectF(rect()));
    return img;
}

void CharacterWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    art::paintCharacter(p, m_design, m_pose, QRectF(rect()));
}

void CharacterWindow::updateMask()
{
    // Masking is done only on X11, and skipped while the window is under 2 pixels in either
    // direction.
    if (!shapeWindows() || width() < 2 || height() < 2)
        return;
    // The outline of the figure as it stands now; only a change of the outline asks for a new mask.
    const QList<double> key{m_pose.leftUpper, m_pose.leftLower, m_pose.rightUpper, m_pose.rightLower,
                            m_pose.bodyDy, m_pose.headTilt, double(m_pose.prop), double(width()), double(height())};
    if (key == m_maskKey)
        return;
    m_maskKey = key;
    // The mask is drawn with the mouth shut and the eyes open, so blinking and talking, which are
    // not part of the key, never need a new mask.
    Pose outline = m_pose;
    outline.mouthOpen = 0;
    outline.eyesOpen = 1;
    QImage img(size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    art::paintCharacter(p, m_design, outline, QRectF(rect()));
    p.end();
    // Only pixels with some alpha stay part of the window.
    setMask(QBitmap::fromImage(img.createAlphaMask()));
}

// A new size changes the width and height in the key, so the mask is rebuilt.
void CharacterWindow::resizeEvent(QResizeEvent *) { updateMask(); }

// Any button starts a possible click or drag. The window's start position is kept so the drag
// moves it relative to where it began.
void CharacterWindow::mousePressEvent(QMouseEvent *e)
{
    m_pressed = true;
    m_dragged = false;
    m_pressGlobal = e->globalPosition().toPoint();
    m_pressWindow = pos();
}

void CharacterWindow::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_pressed || !(e->buttons() & Qt::LeftButton))
        return;
    const QPoint d = e->globalPosition().toPoint() - m_pressGlobal;
    // Moves under 5 pixels (Manhattan length) still count as a click. Once past that the press
    // stays a drag, even if the pointer comes back.
    if (!m_dragged && d.manhattanLength() < 5)
        return;
    m_dragged = true;
    // Only the left button drags the window.
    move(m_pressWindow + d);
}

void CharacterWindow::mouseReleaseEvent(QMouseEvent *e)
{
    // Only a press that never became a drag reports a click.
    if (m_pressed && !m_dragged)
        m_owner.mouseClick(buttonCode(e->button()), shiftCode(e->modifiers()), e->globalPosition().toPoint(), false);
    m_pressed = false;
}

void CharacterWindow::mouseDoubleClickEvent(QMouseEvent *e)
{
    // Clearing m_pressed makes the release after a double click report nothing, so it is not also
    // counted as a single click.
    m_pressed = false;
    m_owner.mouseClick(buttonCode(e->button()), shiftCode(e->modifiers()), e->globalPosition().toPoint(), true);
}

// ---------------------------------------------------------------- character

DesktopCharacter::DesktopCharacter(DesktopAgentControl &control, const QString &id, CharacterDesign design)
    : m_control(control), m_id(id), m_design(std::move(design))
{
    m_width = m_design.size.width();
    m_height = m_design.size.height();
    m_window = new CharacterWindow(*this, m_design);
    m_window->resize(m_width, m_height);
    m_balloon = new BalloonWindow(m_design);
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        // The figure starts near the bottom right of the primary screen's free area, 40 pixels in
        // from the edges.
        m_window->move(a.right() - m_width - 40, a.bottom() - m_height - 40);
    }
    m_clock.start();
    m_frame.setInterval(kFrameMs);
    connect(&m_frame, &QTimer::timeout, this, &DesktopCharacter::frame);
    m_stepTimer.setSingleShot(true);
    // This single-shot timer ends every timed request. It hides a Think balloon, completes a slow
    // Hide, and snaps a move to its exact target, then clears the gesture state and calls done.
    connect(&m_stepTimer, &QTimer::timeout, this, [this] {
        if (m_current == Kind::Think)
            hideBalloon();
        if (m_current == Kind::Hide)
            hideNow();
        if (m_moving) {
            m_moving = false;
            m_window->move(m_moveTo);
            placeBalloon();
        }
        m_gesture.clear();
        m_useFixedPose = false;
        m_thinking = false;
        done();
    });
    // Speech completion comes from the shared engine; onSpeechFinished ignores ids that are not
    // this character's.
    connect(&SpeechEngine::instance(), &SpeechEngine::finished, this, &DesktopCharacter::onSpeechFinished);
    // The first idle blink comes 2000 to 4999 ms after creation.
    m_nextBlink = 2000 + QRandomGenerator::global()->bounded(3000);
    // While a dialog of the program is open the figure does not stand above all windows.
    connect(&DialogWatch::instance(), &DialogWatch::dialogOpenChanged, this, [this](bool open) {
        DialogWatch::setOnTop(m_window, !open);
        DialogWatch::setOnTop(m_balloon, !open);
        // When the dialogs close, a visible figure and any open balloon are raised again.
        if (!open && m_visible) {
            m_window->raise();
            if (m_balloon->isVisible())
                m_balloon->raise();
        }
    });
}

DesktopCharacter::~DesktopCharacter()
{
    // While the application object is being torn down its widgets must be left alone.
    if (QCoreApplication::closingDown() || !QCoreApplication::instance())
        return;
    // Stopping first cancels this character's speech and settles the engine's request count before
    // the windows are deleted.
    if (SpeechEngine::alive())
        StopAll();
    delete m_balloon.data();
    delete m_window.data();
}

VoiceChoice DesktopCharacter::voice() const
{
    // Language, mode and figure choose the voice; the design's pitch then sets ownPitch.
    VoiceChoice v = VoiceChoice::forLanguage(m_lcid, m_mode, m_design.female);
    v.ownPitch = m_design.pitch;
    return v;
}

void DesktopCharacter::Show(bool fast) { enqueue({Kind::Show, {}, 0, 0, 0, fast}); }
void DesktopCharacter::Hide(bool fast) { enqueue({Kind::Hide, {}, 0, 0, 0, fast}); }

void DesktopCharacter::Speak(const QString &text)
{
    // The engine is told at enqueue time, not at start, so its status includes waiting speeches.
    // onSpeechFinished and StopAll balance this with requestDone and requestsDropped.
    SpeechEngine::instance().requestQueued();
    enqueue({Kind::Speak, text});
}

void DesktopCharacter::Think(const QString &text) { enqueue({Kind::Think, text}); }
void DesktopCharacter::Play(const QString &animation) { enqueue({Kind::Play, animation}); }
void DesktopCharacter::MoveTo(int x, int y, int speed) { enqueue({Kind::MoveTo, {}, x, y, speed}); }
void DesktopCharacter::GestureAt(int x, int y) { enqueue({Kind::GestureAt, {}, x, y}); }

void DesktopCharacter::enqueue(Request r)
{
    if (!m_busy && m_queue.empty() && (r.kind == Kind::Show || r.kind == Kind::Hide)) {
        // An idle character shows or hides at once.
        if (r.kind == Kind::Show)
            showNow();
        else
            hideNow();
        return;
    }
    // While something runs or waits, Show and Hide take their turn in the queue behind earlier
    // requests.
    m_queue.push_back(std::move(r));
    schedule();
}

void DesktopCharacter::schedule()
{
    // m_scheduled keeps a second processNext from being posted while one is pending. The zero
    // timer runs it from the event loop, so start never runs inside the caller's enqueue or done.
    if (m_busy || m_scheduled || m_queue.empty())
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        processNext();
    });
}

void DesktopCharacter::processNext()
{
    if (m_busy || m_queue.empty())
        return;
    Request r = std::move(m_queue.front());
    m_queue.pop_front();
    m_busy = true;
    m_current = r.kind;
    start(r);
}

void DesktopCharacter::done()
{
    // With m_busy cleared, schedule lets the next queued request start on a later event-loop turn.
    m_busy = false;
    schedule();
}

void DesktopCharacter::showNow()
{
    const bool was = m_visible;
    m_visible = true;
    m_window->resize(m_width, m_height);
    m_window->show();
    raiseWindow();
    if (!m_frame.isActive())
        m_frame.start();
    // m_fade is reset only when the figure was hidden before.
    if (!was)
        m_fade = 1.0;
    // The Show signal is posted through a QPointer, so a control destroyed before the event loop
    // gets to it is skipped.
    QPointer<DesktopAgentControl> ctl(&m_control);
    const QString id = m_id;
    QTimer::singleShot(0, &m_control, [ctl, id] {
        if (ctl)
            emit ctl->Show(id, 1);
    });
}

void DesktopCharacter::hideNow()
{
    m_visible = false;
    m_window->hide();
    hideBalloon();
    // Frames keep running while a request is busy; frame stops the timer itself once the figure is
    // hidden and idle.
    if (!m_busy)
        m_frame.stop();
}

void DesktopCharacter::start(const Request &r)
{
    // Durations go through SpeechEngine::scaled, and the gesture length uses the same scaled
    // value, so the animation reaches t = 1 as the step timer fires.
    auto timed = [this](int ms) { m_stepTimer.start(std::max(0, SpeechEngine::scaled(ms))); };
    switch (r.kind) {
    case Kind::Show: {
        // a character already on screen just goes on: no greeting between two speeches
        const bool schonDa = m_visible && m_window->isVisible();
        showNow();
        if (r.fast || schonDa)
            done();
        else {
            m_gesture = QStringLiteral("greet");
            m_gestureStart = m_clock.elapsed();
            m_gestureMs = std::max(1, SpeechEngine::scaled(500));
            timed(500);
        }
        break;
    }
    case Kind::Hide:
        // A fast Hide, or one for a figure already hidden, completes at once. Otherwise a 300 ms
        // blink plays and the step timer hides the window.
        if (r.fast || !m_visible) {
            hideNow();
            done();
        } else {
            m_gesture = QStringLiteral("blink");
            m_gestureStart = m_clock.elapsed();
            m_gestureMs = std::max(1, SpeechEngine::scaled(300));
            timed(300);
        }
        break;
    case Kind::Speak: {
        SpeechEngine::Job job;
        job.text = r.text;
        job.start.pitch = -1; // the speaker's own until a tag sets it
        job.voice = voice();
        m_speechText.clear();
        // Without pacing, the balloon text is worked out once from the tags, after cutting the
        // input to 2000 characters. With AutoPace, placeBalloon asks the engine for the spoken
        // part instead.
        if ((m_style & BalloonStyle::On) && !(m_style & BalloonStyle::AutoPace))
            m_speechText = speechtags::plainText(speechtags::parse(r.text.left(2000))).simplified();
        if (!m_frame.isActive())
            m_frame.start();
        // The request stays busy until finished arrives with this id; done is not called here.
        m_speechId = SpeechEngine::instance().speak(job);
        if (m_visible && (m_style & BalloonStyle::On) && !(m_style & BalloonStyle::AutoPace))
            placeBalloon();
        break;
    }
    case Kind::Think:
        m_thinking = true;
        m_speechText = speechtags::plainText(speechtags::parse(r.text)).simplified();
        if (m_visible && (m_style & BalloonStyle::On) && m_width > 1)
            m_balloon->present(m_speechText, true, m_style, m_window->geometry());
        m_gesture = QStringLiteral("think");
        m_gestureStart = m_clock.elapsed();
        // A thought lasts 60 ms per character, kept within 1.5 to 6 seconds: 10 characters give
        // 1500 ms, 50 give 3000 ms and 200 give 6000 ms.
        m_gestureMs = std::max(1, SpeechEngine::scaled(std::clamp(int(m_speechText.size()) * 60, 1500, 6000)));
        timed(std::clamp(int(m_speechText.size()) * 60, 1500, 6000));
        break;
    case Kind::Play: {
        // Animation names are matched trimmed and in lower case, the way parse stored them.
        const QString g = m_design.animations.value(r.text.trimmed().toLower());
        if (g.isEmpty()) {
            done(); // unknown animations do nothing
            break;
        }
        m_gesture = g;
        m_gestureStart = m_clock.elapsed();
        m_gestureMs = std::max(1, SpeechEngine::scaled(art::gestureMs(g)));
        if (!m_frame.isActive())
            m_frame.start();
        timed(art::gestureMs(g));
        break;
    }
    case Kind::MoveTo:
        // With no speed, or while hidden, the move is instant. Otherwise speed is the duration in
        // milliseconds, capped at 10 seconds.
        if (r.speed <= 0 || !m_visible) {
            m_window->move(r.x, r.y);
            placeBalloon();
            done();
        } else {
            m_moveFrom = m_window->pos();
            m_moveTo = QPoint(r.x, r.y);
            m_moveStart = m_clock.elapsed();
            m_moveMs = std::max(1, SpeechEngine::scaled(std::min(r.speed, 10000)));
            m_moving = true;
            if (!m_frame.isActive())
                m_frame.start();
            timed(std::min(r.speed, 10000));
        }
        break;
    case Kind::GestureAt: {
        // The direction is measured from the window's centre, so x and y are screen coordinates;
        // the pointing pose is held for 1.2 seconds.
        const QPoint c = m_window->geometry().center();
        m_fixedPose = art::pointAt(r.x - c.x(), r.y - c.y());
        m_useFixedPose = true;
        if (!m_frame.isActive())
            m_frame.start();
        timed(1200);
        break;
    }
    }
    // One frame right away shows the new state without waiting for the next 40 ms tick.
    frame();
}

void DesktopCharacter::onSpeechFinished(quint64 id)
{
    // Zero means no speech. Ids from other characters, or from speeches already dropped, do not
    // match m_speechId and are ignored.
    if (id == 0 || id != m_speechId)
        return;
    m_speechId = 0;
    SpeechEngine::instance().requestDone();
    if (m_style & BalloonStyle::AutoHide)
        hideBalloon();
    done();
}

void DesktopCharacter::StopAll()
{
    int speeches = 0;
    for (const Request &r : m_queue)
        if (r.kind == Kind::Speak)
            ++speeches;
    m_queue.clear();
    // The running speech counts as one more dropped request. With m_speechId cleared, a later
    // finished signal for it no longer matches.
    if (m_speechId) {
        SpeechEngine::instance().cancel(m_speechId);
        m_speechId = 0;
        ++speeches;
    }
    // also with nothing of this character's left: a finished speech nobody asked the status about
    // is not reported as running after a stop
    SpeechEngine::instance().requestsDropped(speeches);
    m_stepTimer.stop();
    // A slow Hide that is cut short still hides, and an interrupted move lands on its target.
    if (m_busy && m_current == Kind::Hide)
        hideNow();
    if (m_moving)
        m_window->move(m_moveTo);
    m_moving = false;
    m_gesture.clear();
    m_useFixedPose = false;
    m_thinking = false;
    m_busy = false;
    hideBalloon();
    // A last frame draws the rest pose and stops the timer if the figure is hidden.
    if (m_window)
        frame();
}

bool DesktopCharacter::Activate()
{
    if (!m_visible)
        return false;
    raiseWindow();
    return true;
}

void DesktopCharacter::raiseWindow()
{
    DialogWatch &watch = DialogWatch::instance();
    if (watch.dialogOpen())
        watch.raiseDialogs(); // a window that just came up would stand above them
    else
        m_window->raise();
}

int DesktopCharacter::Left() const { return m_window->x(); }
int DesktopCharacter::Top() const { return m_window->y(); }

void DesktopCharacter::setLeft(int v)
{
    m_window->move(v, m_window->y());
    placeBalloon();
}

void DesktopCharacter::setTop(int v)
{
    m_window->move(m_window->x(), v);
    placeBalloon();
}

void DesktopCharacter::setWidth(int v)
{
    // Sizes are kept at least 1; placeBalloon treats 1 as too small for a balloon.
    m_width = std::max(1, v);
    m_window->resize(m_width, m_height);
}

void DesktopCharacter::setHeight(int v)
{
    m_height = std::max(1, v);
    m_window->resize(m_width, m_height);
}

void DesktopCharacter::setBalloon_Style(uint32_t style)
{
    m_style = style;
    if (!(style & BalloonStyle::On))
        hideBalloon();
}

void DesktopCharacter::placeBalloon()
{
    if (!m_visible || !(m_style & BalloonStyle::On) || m_width <= 1 || m_height <= 1)
        return;
    if (m_speechId) {
        // without pacing the balloon shows the beginning of the text
        QString text = m_speechText.left(std::max(1, BalloonStyle::lines(m_style))
                                         * std::max(8, BalloonStyle::charsPerLine(m_style)));
        // The cut length is lines times characters per line, with floors of 1 and 8, so a style of
        // 2 lines of 32 characters shows 64 characters. With AutoPace the engine's spoken part
        // replaces this, and an empty text leaves the balloon as it is.
        if (m_style & BalloonStyle::AutoPace)
            text = SpeechEngine::instance().spokenText(m_speechId);
        if (!text.isEmpty())
            m_balloon->present(text, false, m_style, m_window->geometry());
    } else if (m_thinking && m_balloon->isVisible()) {
        m_balloon->present(m_speechText, true, m_style, m_window->geometry());
    }
}

void DesktopCharacter::hideBalloon()
{
    if (m_balloon)
        m_balloon->hide();
}

void DesktopCharacter::frame()
{
    const qint64 now = m_clock.elapsed();
    Pose pose;
    if (m_useFixedPose) {
        pose = m_fixedPose;
    } else if (!m_gesture.isEmpty()) {
        // Gesture time runs from 0 to 1 over m_gestureMs and then stays at 1, so a finished
        // gesture holds its last pose until the step timer clears it.
        const double t = std::clamp(double(now - m_gestureStart) / std::max(1, m_gestureMs), 0.0, 1.0);
        pose = art::gesturePose(m_gesture, t);
    } else {
        // idle: blink now and then
        if (now >= m_nextBlink) {
            if (now > m_nextBlink + 160)
                m_nextBlink = now + 2500 + QRandomGenerator::global()->bounded(3500);
            else
                pose.eyesOpen = 0.0;
        }
    }
    if (m_moving) {
        // Smoothstep easing, s = t²(3−2t), starts and ends slowly: t = 0.25 gives s = 0.15625 and
        // t = 0.5 gives 0.5.
        const double t = std::clamp(double(now - m_moveStart) / m_moveMs, 0.0, 1.0);
        const double s = t * t * (3 - 2 * t);
        m_window->move(m_moveFrom + (m_moveTo - m_moveFrom) * s);
        if (t >= 1.0)
            m_moving = false;
    }
    // The mouth moves only while the engine is playing this character's speech, not while that
    // speech is still waiting.
    if (m_speechId && SpeechEngine::instance().playing() == m_speechId) {
        const double lvl = SpeechEngine::instance().level();
        // the mouth follows the loudness, with a little flutter
        pose.mouthOpen = std::max(pose.mouthOpen, std::min(1.0, lvl * (0.7 + 0.3 * std::abs(std::sin(now / 55.0)))));
    }
    m_window->setPose(pose);
    placeBalloon();
    // Frames stop once the figure is hidden and idle; showNow and the timed requests start them
    // again.
    if (!m_visible && !m_busy)
        m_frame.stop();
}

void DesktopCharacter::mouseClick(int button, int shift, QPoint global, bool dbl)
{
    // Click and DblClick carry the id as given at creation, not the lower-cased key.
    if (dbl)
        emit m_control.DblClick(m_id, button, shift, global.x(), global.y());
    else
        emit m_control.Click(m_id, button, shift, global.x(), global.y());
}

// ---------------------------------------------------------------- control

DesktopAgentControl::DesktopAgentControl(QObject *parent) : AgentControl(parent) {}

// The characters are destroyed first, while the control they emit through still exists.
DesktopAgentControl::~DesktopAgentControl() { m_chars.clear(); }

int DesktopAgentControl::AudioOutput_Status() { return SpeechEngine::instance().status(); }

DesktopCharacter *DesktopAgentControl::desktopCharacter(const QString &id) const
{
    // Ids are matched case-insensitively by lower-casing them.
    auto it = m_chars.find(id.toLower());
    return it == m_chars.end() ? nullptr : it->second.get();
}

void DesktopAgentControl::loadCharacter(const QString &id, const QString &file)
{
    // load throws before the map is touched, so a failed load keeps any character already stored
    // under this id.
    CharacterDesign design = CharacterDesign::load(file); // throws AgentError
    // Loading under an existing id replaces the old character and destroys it.
    m_chars[id.toLower()] = std::make_unique<DesktopCharacter>(*this, id, std::move(design));
}

// Unknown ids are ignored.
void DesktopAgentControl::unloadCharacter(const QString &id) { m_chars.erase(id.toLower()); }

AgentCharacter *DesktopAgentControl::character(const QString &id) const { return desktopCharacter(id); }

AgentControl *createDesktopAgentControl(QObject *parent) { return new DesktopAgentControl(parent); }

} // namespace agent
