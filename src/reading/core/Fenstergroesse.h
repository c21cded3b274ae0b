#pragma once
// The three sizes of the reading window: Mini (frmLesen3), Midi (frmLesen2), Maxi (frmLesen).
namespace lesen {
enum class Fenstergroesse { Mini, Midi, Maxi };
} // namespace lesen
