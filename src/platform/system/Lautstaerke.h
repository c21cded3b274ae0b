#pragma once
// The wave-out volume: the volume of the sound server's default output (PulseAudio), 0..100 %.
#include <QByteArray>
#include <optional>

namespace systemnah {

// std::nullopt when the sound server cannot be asked.
std::optional<int> WaveOutLautstaerke();
// Values outside 0..100 are clamped. False when the sound server refused.
bool setWaveOutLautstaerke(int prozent);

// The first percentage in the output of "pactl get-sink-volume" (the left channel).
std::optional<int> lautstaerkeAusPactl(const QByteArray &ausgabe);

} // namespace systemnah
