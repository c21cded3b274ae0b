#pragma once
#include "platform/agent/CharacterFile.h"

#include <QRectF>

class QPainter;

namespace agent {

// One moment of a figure: arm angles in degrees (0 hanging down, 90 straight out sideways,
// 180 straight up), elbow bend, eyes, mouth and small extras.
struct Pose
{
    double leftUpper = 12, leftLower = 0;   // the figure's left arm (on the right of the picture)
    double rightUpper = 12, rightLower = 0;
    double eyesOpen = 1.0;   // 0 closed
    double lookX = 0, lookY = 0; // -1..1
    double mouthOpen = 0;    // 0..1
    double bodyDy = 0;       // jump, in figure units (negative up)
    double headTilt = 0;     // degrees
    bool smile = true;
    enum Prop { None, Book, Pen, Trumpet, Bubble } prop = None;
    bool operator==(const Pose &) const = default;
};

namespace art {
// The pose of `gesture` at time t in 0..1 (unknown gestures give the rest pose).
Pose gesturePose(const QString &gesture, double t);
// The gesture's length in milliseconds of program time.
int gestureMs(const QString &gesture);
// Pointing towards a screen direction (dx, dy from the figure's centre).
Pose pointAt(double dx, double dy);
// Draws the figure into `box` (kept in proportion, standing on the box's bottom).
void paintCharacter(QPainter &p, const CharacterDesign &d, const Pose &pose, const QRectF &box);
} // namespace art

} // namespace agent
