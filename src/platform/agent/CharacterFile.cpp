/*
 * Turns a character file into a CharacterDesign. load checks that the path is an existing file,
 * opens it and caps its size, then hands the bytes to parse. parse checks the first line for the
 * magic word and version, then reads the JSON that follows into name, figure, size, pitch, nine
 * colours and an animation table. Every rejected field ends in damaged, which throws, so a caller
 * gets either a complete design or an AgentError and never a half-filled one. builtIn returns the
 * program's own file text in the same format that parse reads, built from a head text and a shared
 * animation block.
 */
#include "platform/agent/CharacterFile.h"
#include "platform/agent/AgentControl.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace agent {

namespace {

// Must be the whole first word of the file's first line; parse compares it with the first
// space-separated part of the trimmed line.
const char kMagic[] = "TPAGENT-CHARACTER";
// Only this exact version is accepted; any other number, or a non-numeric one, makes the file
// damaged.
constexpr int kVersion = 1;

// The two characters as shipped; resources/peedy.acs and resources/Vrgirl.acs hold the same.
// Each file is its own head (name, figure, size, pitch, colours) and the animations both share.
const char kPeedy[] = R"(TPAGENT-CHARACTER 1
{
  "name": "Peedy",
  "figure": "male",
  "size": [160, 128],
  "pitch": 85,
  "colours": {
    "skin": "#f0c39b", "hair": "#5a3a22", "shirt": "#2f6db5", "legs": "#3b3f4c",
    "shoes": "#2a1e16", "accent": "#e2b93b", "outline": "#2b2b2b",
    "balloon": "#fffde8", "balloonText": "#1a1a1a"
  },
)";

// Neither head text closes its JSON object. builtIn appends kAnimations, which supplies the
// animations member and the closing brace, so a head on its own would fail in parse as unreadable
// content.
const char kGirl[] = R"(TPAGENT-CHARACTER 1
{
  "name": "Girl",
  "figure": "female",
  "size": [128, 128],
  "pitch": 160,
  "colours": {
    "skin": "#f6d2b4", "hair": "#b5542c", "shirt": "#c8365a", "legs": "#c8365a",
    "shoes": "#6b2a3a", "accent": "#ffd75e", "outline": "#2b2b2b",
    "balloon": "#fff4f8", "balloonText": "#1a1a1a"
  },
)";

// Shared by both built-in characters. Several names map to one gesture (pleased and congratulate
// both give cheer), and every value must be listed in gesture::All or parse rejects the whole
// file.
const char kAnimations[] = R"(  "animations": {
    "pleased": "cheer", "announce": "announce", "blink": "blink", "read": "read",
    "write": "write", "writereturn": "idle", "suggest": "suggest", "lookup": "look_up",
    "getattention": "attention", "gestureleft": "point_left", "gestureright": "point_right",
    "gestureup": "point_up", "explain": "explain", "alert": "alert", "greet": "greet",
    "lookupleftblink": "look_up_left", "lookupleftreturn": "idle", "startlistening": "listen",
    "idle1_4": "idle", "idle1_5": "blink", "idle2_2": "idle", "think": "think", "wave": "greet",
    "congratulate": "cheer", "confused": "think", "surprised": "alert", "thinking": "think",
    "reading": "read", "writing": "write", "hearing_1": "listen", "show": "greet", "hide": "idle"
  }
}
)";

// Marked noreturn so callers can use it in an if without an else. The message shows only the
// file's base name plus the short reason passed in.
[[noreturn]] void damaged(const QString &file, const QString &why)
{
    throw AgentError(AgentError::DateiBeschaedigt,
                     QStringLiteral("Die Figurendatei \"%1\" ist beschädigt oder keine Figurendatei (%2).")
                         .arg(QFileInfo(file).fileName(), why));
}

QColor colour(const QJsonObject &o, const char *key, const QString &file)
{
    // A missing key reads as an empty string, which gives an invalid QColor, so it counts as
    // damaged just like an unparsable colour.
    const QColor c(o.value(QLatin1String(key)).toString());
    if (!c.isValid())
        damaged(file, QStringLiteral("Farbe %1").arg(QLatin1String(key)));
    return c;
}

} // namespace

// Linear, case-sensitive comparison against every entry of gesture::All, so "Cheer" is not known.
bool gesture::known(const QString &g)
{
    for (const char *a : All)
        if (g == QLatin1String(a))
            return true;
    return false;
}

CharacterDesign CharacterDesign::load(const QString &file)
{
    QFileInfo fi(file);
    // Checked before opening, so a missing path or a directory gives AgentError::DateiFehlt rather
    // than the read error below.
    if (!fi.exists() || !fi.isFile())
        throw AgentError(AgentError::DateiFehlt,
                         QStringLiteral("Die Figurendatei \"%1\" wurde nicht gefunden.").arg(file));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw AgentError(AgentError::Zugriff,
                         QStringLiteral("Die Figurendatei \"%1\" kann nicht gelesen werden.").arg(file));
    // The cap is checked after opening but before reading, so an oversized file is never read in;
    // 1048576 bytes pass and one more byte fails.
    if (f.size() > 1024 * 1024)
        damaged(file, QStringLiteral("zu groß"));
    return parse(f.readAll(), file);
}

CharacterDesign CharacterDesign::parse(const QByteArray &content, const QString &file)
{
    // The header ends at the first newline. Without one, the whole content is the header and the
    // JSON body is empty, which fails later as unreadable content.
    const qsizetype nl = content.indexOf('\n');
    const QByteArray head = (nl < 0 ? content : content.left(nl)).trimmed();
    // Trimming removes a trailing carriage return, so a CRLF first line still splits into two
    // parts. Two spaces between the words give an empty middle part, three parts in all, and the
    // file fails.
    const QList<QByteArray> parts = head.split(' ');
    if (parts.size() != 2 || parts[0] != kMagic)
        damaged(file, QStringLiteral("Kennung fehlt"));
    bool ok = false;
    const int version = parts[1].toInt(&ok);
    if (!ok || version != kVersion)
        damaged(file, QStringLiteral("Version %1 unbekannt").arg(QString::fromLatin1(parts[1])));
    QJsonParseError err{};
    // The body starts just after the first newline and may span any number of lines.
    const QJsonDocument doc = QJsonDocument::fromJson(nl < 0 ? QByteArray() : content.mid(nl + 1), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        damaged(file, QStringLiteral("Inhalt unlesbar"));
    const QJsonObject o = doc.object();

    CharacterDesign d;
    d.name = o.value(QLatin1String("name")).toString();
    if (d.name.isEmpty())
        damaged(file, QStringLiteral("Name fehlt"));
    const QString figure = o.value(QLatin1String("figure")).toString();
    if (figure != QLatin1String("male") && figure != QLatin1String("female"))
        damaged(file, QStringLiteral("Figur"));
    d.female = figure == QLatin1String("female");
    const QJsonArray size = o.value(QLatin1String("size")).toArray();
    // Both sides must lie in 16..1024. A missing or non-numeric entry reads as 0 and fails the
    // lower bound.
    if (size.size() != 2 || size[0].toInt() < 16 || size[1].toInt() < 16 || size[0].toInt() > 1024
        || size[1].toInt() > 1024)
        damaged(file, QStringLiteral("Größe"));
    d.size = QSize(size[0].toInt(), size[1].toInt());
    // A missing pitch falls back to 160 for female and 85 for male figures. A value that is
    // present but outside 25..800 fails.
    d.pitch = o.value(QLatin1String("pitch")).toInt(d.female ? 160 : 85);
    if (d.pitch < 25 || d.pitch > 800)
        damaged(file, QStringLiteral("Stimmlage"));
    const QJsonObject c = o.value(QLatin1String("colours")).toObject();
    d.skin = colour(c, "skin", file);
    d.hair = colour(c, "hair", file);
    d.shirt = colour(c, "shirt", file);
    d.legs = colour(c, "legs", file);
    d.shoes = colour(c, "shoes", file);
    d.accent = colour(c, "accent", file);
    d.outline = colour(c, "outline", file);
    d.balloon = colour(c, "balloon", file);
    d.balloonText = colour(c, "balloonText", file);
    // A missing animations object reads as empty; that is accepted and leaves the table empty.
    const QJsonObject anims = o.value(QLatin1String("animations")).toObject();
    for (auto it = anims.begin(); it != anims.end(); ++it) {
        const QString g = it.value().toString();
        if (!gesture::known(g))
            damaged(file, QStringLiteral("Animation %1").arg(it.key()));
        // Keys are lower-cased so lookups can ignore case. Two keys that differ only in case
        // collapse into one entry, and the later one in iteration order wins.
        d.animations.insert(it.key().toLower(), g);
    }
    return d;
}

QByteArray CharacterDesign::builtIn(const QString &id)
{
    // Ids are compared case-insensitively. "girl" and "vrgirl" give the same text, and any other
    // id gives an empty array.
    if (id.compare(QLatin1String("peedy"), Qt::CaseInsensitive) == 0)
        return QByteArray(kPeedy) + kAnimations;
    if (id.compare(QLatin1String("girl"), Qt::CaseInsensitive) == 0
        || id.compare(QLatin1String("vrgirl"), Qt::CaseInsensitive) == 0)
        return QByteArray(kGirl) + kAnimations;
    return QByteArray();
}

} // namespace agent
