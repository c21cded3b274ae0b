/*
 * Draws the speaking characters with QPainter and computes their poses. gestureMs gives a
 * gesture's length, gesturePose maps a gesture name and a time t from 0 to 1 to a Pose, and
 * pointAt aims an arm at an offset. paintCharacter then draws any Pose for a CharacterDesign,
 * scaled into a box. Each pose shape rises and falls through envelope, so every gesture starts and
 * ends at the resting pose.
 */
#include "platform/agent/CharacterArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

namespace agent {

namespace {

// Runs `cycles` full sine periods across t from 0 to 1; with cycles 2, t = 0.25 gives sin(π) = 0.
double wave(double t, double cycles) { return std::sin(t * cycles * 2 * M_PI); }
// 0 -> 1 -> 0 over the gesture, holding in the middle.
double envelope(double t)
{
    // Rises over the first fifth and falls over the last: t = 0.1 gives 0.5, t = 0.5 gives 1, t =
    // 0.9 gives 0.5.
    if (t < 0.2)
        return t / 0.2;
    if (t > 0.8)
        return (1.0 - t) / 0.2;
    return 1.0;
}

// Angles are in degrees. 0 hangs straight down because y grows downward, and the lower angle adds
// to the upper one. With upper 90, lower 0 and side +1, the elbow lies 15 to the right of the
// shoulder and the hand 13 further. `elbow` must point to storage.
QPointF armEnd(QPointF shoulder, double upperDeg, double lowerDeg, double side, double len1, double len2,
               QPointF *elbow)
{
    // side: +1 the arm swings to the right of the picture, -1 to the left
    const double a1 = qDegreesToRadians(upperDeg);
    const QPointF e = shoulder + QPointF(side * std::sin(a1) * len1, std::cos(a1) * len1);
    const double a2 = qDegreesToRadians(upperDeg + lowerDeg);
    *elbow = e;
    return e + QPointF(side * std::sin(a2) * len2, std::cos(a2) * len2);
}

} // namespace

namespace art {

// Lengths in milliseconds; names compare exactly, with case, and every other name lasts 1200.
int gestureMs(const QString &g)
{
    if (g == QLatin1String("blink"))
        return 400;
    if (g == QLatin1String("idle"))
        return 900;
    if (g == QLatin1String("greet") || g == QLatin1String("attention") || g == QLatin1String("cheer"))
        return 1500;
    return 1200;
}

// Each branch sets only the fields its gesture moves, and the rest keep Pose's defaults; an
// unknown name returns the default pose unchanged.
Pose gesturePose(const QString &g, double t)
{
    Pose p;
    const double e = envelope(t);
    if (g == QLatin1String("cheer")) {
        // At the peak (e = 1) both upper arms stand at 152 degrees, nearly straight up.
        p.leftUpper = 12 + 140 * e;
        p.rightUpper = 12 + 140 * e;
        p.leftLower = p.rightLower = 20 * e;
        // A negative bodyDy lifts the figure; the absolute value of two periods gives four hops,
        // at rest when t is 0, 0.25, 0.5, 0.75 and 1.
        p.bodyDy = -4 * std::abs(wave(t, 2)) * e;
        p.mouthOpen = 0.4 * e;
    } else if (g == QLatin1String("announce")) {
        p.rightUpper = 12 + 95 * e;
        p.rightLower = 40 * e;
        // The trumpet shows only while e exceeds 0.5, which is t between 0.1 and 0.9.
        p.prop = e > 0.5 ? Pose::Trumpet : Pose::None;
        p.lookX = -0.5 * e;
    } else if (g == QLatin1String("blink")) {
        // Uses no envelope: the eyes close fully at t = 0.5 and reopen by t = 1, and
        // paintCharacter draws them shut below 0.15.
        p.eyesOpen = std::abs(std::cos(t * M_PI));
    } else if (g == QLatin1String("read")) {
        // forearms folded in front, a book between the hands
        p.leftUpper = p.rightUpper = 12 + 8 * e;
        // Negative lower angles fold the forearms back across the body: 20 - 110 = -90 points each
        // hand toward the middle, where the book sits between them.
        p.leftLower = p.rightLower = -110 * e;
        p.lookY = 0.8 * e;
        p.prop = e > 0.3 ? Pose::Book : Pose::None;
    } else if (g == QLatin1String("write")) {
        p.leftUpper = 12 + 8 * e;
        p.leftLower = -105 * e;
        p.rightUpper = 12 + 10 * e;
        p.rightLower = (-95 + 12 * wave(t, 4)) * e;
        p.lookY = 0.8 * e;
        p.prop = e > 0.3 ? Pose::Pen : Pose::None;
    } else if (g == QLatin1String("point_left")) {
        // The right shoulder lies on the picture's left, so this arm points left.
        p.rightUpper = 12 + 78 * e;
        p.lookX = -1 * e;
    } else if (g == QLatin1String("point_right")) {
        p.leftUpper = 12 + 78 * e;
        p.lookX = 1 * e;
    } else if (g == QLatin1String("point_up")) {
        p.leftUpper = 12 + 155 * e;
        p.lookY = -1 * e;
    } else if (g == QLatin1String("explain")) {
        p.leftUpper = p.rightUpper = 12 + 45 * e;
        p.leftLower = p.rightLower = (40 + 15 * wave(t, 2)) * e;
        p.mouthOpen = 0.2 * e;
    } else if (g == QLatin1String("suggest")) {
        p.leftUpper = 12 + 40 * e;
        p.leftLower = 100 * e;
        p.headTilt = 8 * e;
    } else if (g == QLatin1String("look_up")) {
        p.lookY = -1 * e;
        p.headTilt = -4 * e;
    } else if (g == QLatin1String("look_up_left")) {
        p.lookY = -1 * e;
        p.lookX = -1 * e;
        // A short blink in the middle tenth of the gesture.
        p.eyesOpen = (t > 0.45 && t < 0.55) ? 0.1 : 1.0;
    } else if (g == QLatin1String("attention")) {
        p.leftUpper = p.rightUpper = 12 + (130 + 25 * wave(t, 3)) * e;
        p.bodyDy = -3 * std::abs(wave(t, 3)) * e;
        p.mouthOpen = 0.3 * e;
    } else if (g == QLatin1String("alert")) {
        // Uses sin(tπ) instead of the envelope: a single jump, 6 units high at t = 0.5.
        p.bodyDy = -6 * std::sin(t * M_PI);
        p.leftUpper = p.rightUpper = 12 + 50 * e;
        p.eyesOpen = 1.0;
        p.mouthOpen = 0.6 * e;
        p.smile = false;
    } else if (g == QLatin1String("greet")) {
        p.leftUpper = 12 + 130 * e;
        p.leftLower = (25 * wave(t, 3)) * e;
        p.headTilt = 6 * e;
    } else if (g == QLatin1String("listen")) {
        p.rightUpper = 12 + 120 * e;
        p.rightLower = 90 * e;
        p.headTilt = -8 * e;
    } else if (g == QLatin1String("idle")) {
        p.headTilt = 4 * wave(t, 1);
    } else if (g == QLatin1String("think")) {
        p.rightUpper = 12 + 35 * e;
        p.rightLower = 120 * e;
        p.lookY = -0.7 * e;
        p.lookX = 0.6 * e;
        p.prop = e > 0.5 ? Pose::Bubble : Pose::None;
    }
    return p;
}

// dx and dy run from the figure to the target; under 1 pixel away the default pose is returned.
// The angle counts from straight down (0) to straight up (180), clamped to 20..170. Example: dx =
// -10, dy = 0 gives 90, so the right arm is held level toward the left and lookX is -1.
Pose pointAt(double dx, double dy)
{
    Pose p;
    const double len = std::hypot(dx, dy);
    if (len < 1)
        return p;
    const double angle = qRadiansToDegrees(std::atan2(std::abs(dx), dy)); // 0 down, 180 up
    if (dx < 0) {
        p.rightUpper = std::clamp(angle, 20.0, 170.0);
        p.lookX = -1;
    } else {
        p.leftUpper = std::clamp(angle, 20.0, 170.0);
        p.lookX = 1;
    }
    // dy/len is the cosine of the direction, so a target straight below looks fully down (1).
    p.lookY = std::clamp(dy / len, -1.0, 1.0);
    return p;
}

void paintCharacter(QPainter &p, const CharacterDesign &d, const Pose &pose, const QRectF &box)
{
    // The figure is drawn on a 100 x 110 canvas.
    const double W = 100, H = 110;
    // Fits the 100 x 110 canvas into the box without distortion. A 200 x 110 box gives scale
    // min(2, 1) = 1, and the figure is centred at x 50..150 and stands on the box's bottom edge.
    const double scale = std::min(box.width() / W, box.height() / H);
    // Boxes too small to draw into, and empty or negative ones, draw nothing.
    if (scale <= 0.02)
        return;
    // Paired with the restore at the end, so the caller's painter state comes back unchanged.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.center().x() - W * scale / 2, box.bottom() - H * scale);
    p.scale(scale, scale);
    // Applied after scaling, so bodyDy is in canvas units and moves the whole figure, head
    // included.
    p.translate(0, pose.bodyDy);

    const QPen outline(d.outline, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const double cx = 50;
    // Named from the figure's own view: its left shoulder lies on the picture's right, which is
    // why it swings with side +1.
    const QPointF shoulderL(cx + 13, 52), shoulderR(cx - 13, 52);

    // Draws a 7.5-wide outline stroke, then 5.5-wide coloured strokes over it, leaving a 1-unit
    // border on each side. It returns the hand so that props can be placed at it.
    auto drawArm = [&](QPointF shoulder, double up, double low, double side) {
        QPointF elbow;
        const QPointF hand = armEnd(shoulder, up, low, side, 15, 13, &elbow);
        QPen sleeve(d.outline, 7.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(sleeve);
        QPainterPath path(shoulder);
        path.lineTo(elbow);
        path.lineTo(hand);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        sleeve.setColor(d.shirt);
        sleeve.setWidthF(5.5);
        p.setPen(sleeve);
        p.drawLine(shoulder, elbow);
        // Her forearms show skin; his wear a slightly darker sleeve.
        sleeve.setColor(d.female ? d.skin : d.shirt.darker(110));
        p.setPen(sleeve);
        p.drawLine(elbow, hand);
        p.setPen(outline);
        p.setBrush(d.skin);
        p.drawEllipse(hand, 3.6, 3.6);
        return hand;
    };

    // Long hair behind the head.
    if (d.female) {
        // Drawn first, so the head and dress painted later cover everything but its edge.
        p.setPen(outline);
        p.setBrush(d.hair);
        QPainterPath hair;
        hair.moveTo(cx - 19, 28);
        hair.cubicTo(cx - 24, 44, cx - 20, 56, cx - 12, 58);
        hair.lineTo(cx + 12, 58);
        hair.cubicTo(cx + 20, 56, cx + 24, 44, cx + 19, 28);
        hair.closeSubpath();
        p.drawPath(hair);
    }

    // Legs and shoes.
    p.setPen(outline);
    if (d.female) {
        p.setBrush(d.skin);
        p.drawRoundedRect(QRectF(cx - 9, 84, 6, 18), 2, 2);
        p.drawRoundedRect(QRectF(cx + 3, 84, 6, 18), 2, 2);
    } else {
        p.setBrush(d.legs);
        p.drawRoundedRect(QRectF(cx - 11, 78, 9, 25), 2, 2);
        p.drawRoundedRect(QRectF(cx + 2, 78, 9, 25), 2, 2);
    }
    p.setBrush(d.shoes);
    p.drawRoundedRect(QRectF(cx - 14, 101, 12, 6), 3, 3);
    p.drawRoundedRect(QRectF(cx + 2, 101, 12, 6), 3, 3);

    // Body: a shirt for him, a dress for her.
    p.setBrush(d.shirt);
    QPainterPath body;
    if (d.female) {
        body.moveTo(cx - 11, 49);
        body.lineTo(cx + 11, 49);
        body.quadTo(cx + 14, 62, cx + 22, 88);
        body.lineTo(cx - 22, 88);
        body.quadTo(cx - 14, 62, cx - 11, 49);
    } else {
        body.moveTo(cx - 15, 51);
        body.quadTo(cx, 47, cx + 15, 51);
        body.lineTo(cx + 13, 81);
        body.lineTo(cx - 13, 81);
        body.closeSubpath();
    }
    p.drawPath(body);
    if (d.female) {
        // a belt and a collar
        p.setBrush(d.accent);
        p.drawRect(QRectF(cx - 12.5, 61, 25, 3));
    } else {
        // a tie
        QPainterPath tie;
        tie.moveTo(cx - 2.5, 50);
        tie.lineTo(cx + 2.5, 50);
        tie.lineTo(cx + 3.5, 68);
        tie.lineTo(cx, 72);
        tie.lineTo(cx - 3.5, 68);
        tie.closeSubpath();
        p.setBrush(d.accent);
        p.drawPath(tie);
        p.setBrush(d.legs);
        p.drawRect(QRectF(cx - 13, 76, 26, 4));
    }

    // Props held in front.
    const QPointF handL = drawArm(shoulderL, pose.leftUpper, pose.leftLower, +1);
    const QPointF handR = drawArm(shoulderR, pose.rightUpper, pose.rightLower, -1);
    // Arms and props come after the body so they appear in front of it; book and paper are centred
    // between the two hands.
    p.setPen(outline);
    if (pose.prop == Pose::Book) {
        p.setBrush(QColor(0xa0, 0x3c, 0x2c));
        const QPointF c = (handL + handR) / 2;
        p.drawRect(QRectF(c.x() - 10, c.y() - 8, 20, 13));
        p.setBrush(QColor(0xfa, 0xf6, 0xe8));
        p.drawRect(QRectF(c.x() - 9, c.y() - 7, 18, 11));
        p.drawLine(QPointF(c.x(), c.y() - 7), QPointF(c.x(), c.y() + 4));
    } else if (pose.prop == Pose::Pen) {
        p.setBrush(QColor(0xfa, 0xf6, 0xe8));
        const QPointF c = (handL + handR) / 2;
        p.drawRect(QRectF(c.x() - 9, c.y() - 5, 18, 11));
        QPen pen(QColor(0x20, 0x40, 0xa0), 2, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        // The pen stroke starts at the right hand and rises up and to the right.
        p.drawLine(handR, handR + QPointF(5, -8));
        p.setPen(outline);
    } else if (pose.prop == Pose::Trumpet) {
        p.setBrush(d.accent);
        QPainterPath tr;
        // The trumpet runs from the right hand toward the picture's left and flares to a 14-unit
        // bell.
        tr.moveTo(handR);
        tr.lineTo(handR + QPointF(-12, -3));
        tr.lineTo(handR + QPointF(-17, -9));
        tr.lineTo(handR + QPointF(-17, 5));
        tr.lineTo(handR + QPointF(-12, 1));
        tr.closeSubpath();
        p.drawPath(tr);
    }

    // Neck and head.
    p.save();
    // Rotates about the neck point (50, 44), so the head tilts on the neck; the save and restore
    // confine the tilt to the head and face.
    p.translate(cx, 44);
    p.rotate(pose.headTilt);
    p.translate(-cx, -44);
    p.setBrush(d.skin);
    p.drawRect(QRectF(cx - 3.5, 40, 7, 9));
    p.drawEllipse(QPointF(cx, 28), 17, 18);
    // ears
    p.drawEllipse(QPointF(cx - 17, 30), 3, 4.5);
    p.drawEllipse(QPointF(cx + 17, 30), 3, 4.5);

    // Hair on top.
    p.setBrush(d.hair);
    QPainterPath top;
    if (d.female) {
        top.moveTo(cx - 18, 30);
        top.cubicTo(cx - 20, 6, cx + 20, 6, cx + 18, 30);
        top.cubicTo(cx + 12, 18, cx + 2, 16, cx - 4, 14);
        top.cubicTo(cx - 8, 20, cx - 14, 22, cx - 18, 30);
        p.drawPath(top);
        // a bow
        p.setBrush(d.accent);
        QPainterPath bow;
        bow.moveTo(cx + 10, 12);
        bow.lineTo(cx + 20, 6);
        bow.lineTo(cx + 20, 16);
        bow.closeSubpath();
        bow.moveTo(cx + 10, 12);
        bow.lineTo(cx + 1, 5);
        bow.lineTo(cx + 2, 16);
        bow.closeSubpath();
        p.drawPath(bow);
    } else {
        top.moveTo(cx - 17, 26);
        top.cubicTo(cx - 19, 7, cx + 19, 7, cx + 17, 26);
        top.cubicTo(cx + 12, 17, cx - 6, 20, cx - 10, 14);
        top.cubicTo(cx - 12, 19, cx - 15, 21, cx - 17, 26);
        p.drawPath(top);
    }

    // Eyes.
    const double ey = 27, ex = 6.5;
    // Pupils shift at most 1.6 units sideways and 1.4 up or down for look values of -1 to 1; no
    // clamp is applied here.
    const double lookX = pose.lookX * 1.6, lookY = pose.lookY * 1.4;
    for (int s : {-1, 1}) {
        const QPointF c(cx + s * ex, ey);
        // Nearly closed eyes (0.15 or less) are drawn as a line instead of a squashed oval.
        if (pose.eyesOpen > 0.15) {
            p.setBrush(Qt::white);
            p.setPen(QPen(d.outline, 1.0));
            p.drawEllipse(c, 3.6, 4.2 * pose.eyesOpen);
            p.setBrush(d.female ? QColor(0x2e, 0x7d, 0x4f) : QColor(0x3a, 0x5a, 0x8c));
            p.setPen(Qt::NoPen);
            p.drawEllipse(c + QPointF(lookX, lookY), 2.0, 2.0 * std::min(1.0, pose.eyesOpen + 0.1));
            p.setBrush(Qt::black);
            p.drawEllipse(c + QPointF(lookX, lookY), 1.0, 1.0 * pose.eyesOpen);
        } else {
            p.setPen(QPen(d.outline, 1.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(-3.2, 0.5), c + QPointF(3.2, 0.5));
        }
        if (d.female) {
            p.setPen(QPen(d.outline, 1.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(s * 3.2, -2.8), c + QPointF(s * 4.8, -4.2));
        }
    }
    // Brows.
    p.setPen(QPen(d.hair.darker(130), 1.3, Qt::SolidLine, Qt::RoundCap));
    // Without a smile the outer ends of the brows rise 1 unit higher than the inner ends.
    p.drawLine(QPointF(cx - ex - 3, ey - 6.5 - (pose.smile ? 0 : 1)), QPointF(cx - ex + 3, ey - 7));
    p.drawLine(QPointF(cx + ex - 3, ey - 7), QPointF(cx + ex + 3, ey - 6.5 - (pose.smile ? 0 : 1)));
    // Nose and cheeks.
    p.setPen(QPen(d.skin.darker(140), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx, 30), QPointF(cx - 1.2, 34));
    p.setPen(Qt::NoPen);
    QColor cheek(0xf0, 0x80, 0x80, d.female ? 110 : 60);
    p.setBrush(cheek);
    p.drawEllipse(QPointF(cx - 11, 35), 3, 2);
    p.drawEllipse(QPointF(cx + 11, 35), 3, 2);

    // Mouth: a smile, opening while speaking.
    const double open = std::clamp(pose.mouthOpen, 0.0, 1.0);
    p.setPen(QPen(d.outline, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // An open mouth is a dark oval whose half-height grows with the opening, e.g. 0.8 + 4 × 0.4 =
    // 2.4 at cheer's peak. A closed one is a curve that sags to 41.5 for a smile and stays flat
    // otherwise.
    if (open > 0.05) {
        p.setBrush(QColor(0x7a, 0x1f, 0x2a));
        p.drawEllipse(QPointF(cx, 38.5), 4.5, 0.8 + 4.0 * open);
    } else {
        p.setBrush(Qt::NoBrush);
        QPainterPath m;
        m.moveTo(cx - 5, 37.5);
        m.quadTo(cx, pose.smile ? 41.5 : 37.5, cx + 5, 37.5);
        p.drawPath(m);
    }
    if (d.female) {
        p.setPen(Qt::NoPen);
    }
    p.restore();

    // Drawn after the head's restore, so the bubble does not tilt with the head, yet it still
    // moves with bodyDy and the scale.
    if (pose.prop == Pose::Bubble) {
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(cx + 22, 8), 2, 2);
        p.drawEllipse(QPointF(cx + 27, 3), 3, 3);
    }
    p.restore();
}

} // namespace art

} // namespace agent
