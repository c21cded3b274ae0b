#pragma once
#include <QColor>
#include <QHash>
#include <QSize>
#include <QString>

namespace agent {

// A character file (peedy.acs, Vrgirl.acs): the first line is the magic "TPAGENT-CHARACTER"
// and the format version, the rest a JSON object with the character's name, figure (male or
// female), colours, size, voice pitch and the animation names with the gesture each one shows:
//
//   TPAGENT-CHARACTER 1
//   {"name": "Peedy", "figure": "male", "size": [160, 128], "pitch": 85,
//    "colours": {"skin": "#f2c8a0", ...}, "animations": {"pleased": "cheer", ...}}
struct CharacterDesign
{
    QString name;
    bool female = false;
    QSize size{128, 128};
    int pitch = 85; // Hz of the speaker's own voice
    QColor skin, hair, shirt, legs, shoes, accent, outline, balloon, balloonText;
    QHash<QString, QString> animations; // name in lower case -> gesture

    // Reads a character file; throws AgentError (53 missing, 75 unreadable, 321 damaged).
    static CharacterDesign load(const QString &file);
    static CharacterDesign parse(const QByteArray &content, const QString &fileForMessages);

    // The program's own copy of a character file ("peedy" or "girl"), for repairs.
    static QByteArray builtIn(const QString &id);
};

// The gestures the figures know.
namespace gesture {
inline constexpr const char *All[] = {"cheer", "announce", "blink", "read", "write", "point_left",
                                      "point_right", "point_up", "explain", "suggest", "look_up",
                                      "look_up_left", "attention", "alert", "greet", "listen",
                                      "idle", "think"};
bool known(const QString &g);
} // namespace gesture

} // namespace agent
