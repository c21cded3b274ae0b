#include <gtest/gtest.h>

#include "common/FastReplace.h"

using gemeinsam::FastReplace;

namespace {
struct Fall {
    const char *text, *find, *ersatz;
    int start, count;
    bool compare;
    const char *erwartet;
};
} // namespace

TEST(FastReplace, Table)
{
    const Fall faelle[] = {
        {"aaaa", "aa", "b", 1, 0x7FFFFFFF, false, "bb"},               // no overlapping matches
        {"banana", "a", "xyz", 1, 0x7FFFFFFF, false, "bxyznxyznxyz"},  // longer replacement
        {"banana", "a", "x", 1, 1, false, "bxnana"},                   // count 1
        {"banana", "", "x", 1, 0x7FFFFFFF, false, "banana"},           // empty find
        {"banana", "a", "x", 7, 0x7FFFFFFF, false, "banana"},          // start behind the end
        {"banana", "a", "x", 3, 0x7FFFFFFF, false, "banxnx"},          // start inside
        {"banana", "a", "x", -5, 0x7FFFFFFF, false, "bxnxnx"},         // start below 1 counts as 1
        {"AbAB", "ab", "x", 1, 0x7FFFFFFF, true, "xx"},                // compareText
        {"AbAB", "ab", "x", 1, 0x7FFFFFFF, false, "AbAB"},             // case-sensitive
        {"a--b--c", "--", "", 1, 0x7FFFFFFF, false, "abc"},            // shorter (removal)
        {"Größe Größe", "ö", "oe", 1, 0x7FFFFFFF, false, "Groeße Groeße"},
        {"xyz", "q", "r", 1, 0x7FFFFFFF, false, "xyz"},                // no match
    };
    for (const auto &f : faelle)
        EXPECT_EQ(FastReplace(QString::fromUtf8(f.text), QString::fromUtf8(f.find),
                              QString::fromUtf8(f.ersatz), f.start, f.count, f.compare),
                  QString::fromUtf8(f.erwartet))
            << f.text << " / " << f.find;
}

TEST(FastReplace, ReusedBufferAcrossCallsOfDifferentSizes)
{
    // A long replace followed by a short one must not leak the long one's tail.
    const QString lang = QString(100000, QLatin1Char('a'));
    EXPECT_EQ(FastReplace(lang, "a", "bc").size(), 200000);
    EXPECT_EQ(FastReplace("xax", "a", "bc"), QString("xbcx"));
    EXPECT_EQ(FastReplace("xaax", "aa", ""), QString("xx"));
}
