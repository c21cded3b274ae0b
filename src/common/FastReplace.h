#pragma once
#include <QString>
#include <cstdint>

namespace gemeinsam {

// Replaces up to `count` non-overlapping occurrences of `find` in `text`, searching from the
// 1-based position `start`. With `compareText` the search ignores case. Long texts are built in
// one reused buffer, never by repeated concatenation.
QString FastReplace(const QString &text, const QString &find, const QString &replacement,
                    int32_t start = 1, int32_t count = 0x7FFFFFFF, bool compareText = false);

} // namespace gemeinsam
