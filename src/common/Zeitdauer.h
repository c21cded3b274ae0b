#pragma once
#include <QString>
#include <cstdint>

namespace gemeinsam {

// A number of seconds as a duration text. Compact: "01 Tag  01:01:01"; long: "  1 Tag  1 h 1 min 1 s".
QString Zeitdauer_Text(int32_t sekunden, bool kompakt);

} // namespace gemeinsam
