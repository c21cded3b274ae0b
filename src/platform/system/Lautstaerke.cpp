/*
 * Reads and sets the default sink's volume by running pactl through Prozess::ausfuehren with a
 * five-second limit; while another ausfuehren call waits, the call is refused, giving nullopt or
 * false.
 */
#include "platform/system/Lautstaerke.h"
#include "platform/system/Prozess.h"

#include <QRegularExpression>
#include <QStringList>

namespace systemnah {

namespace {
const QString kPactl = QStringLiteral("pactl");
const QString kSenke = QStringLiteral("@DEFAULT_SINK@");
}

std::optional<int> lautstaerkeAusPactl(const QByteArray &ausgabe)
{
    // "Volume: front-left: 39322 /  60% / -13.31 dB,   front-right: ..."
    static const QRegularExpression re(QStringLiteral("(\\d+)\\s*%"));
    // Takes the first number followed by a percent sign: in the example 39322 is followed by a
    // slash, so the capture is 60.
    const auto m = re.match(QString::fromUtf8(ausgabe));
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

std::optional<int> WaveOutLautstaerke()
{
    const auto e = Prozess::ausfuehren(kPactl, {QStringLiteral("get-sink-volume"), kSenke}, 5000, true);
    if (!e.ok())
        return std::nullopt;
    return lautstaerkeAusPactl(e.ausgabe);
}

bool setWaveOutLautstaerke(int prozent)
{
    prozent = qBound(0, prozent, 100);
    const auto e = Prozess::ausfuehren(
        kPactl, {QStringLiteral("set-sink-volume"), kSenke, QString::number(prozent) + QLatin1Char('%')}, 5000);
    return e.ok();
}

} // namespace systemnah
