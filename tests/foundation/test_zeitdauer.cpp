/*
 * Compares Zeitdauer_Text against a fixed table: the compact form pads hours, minutes and seconds
 * to two digits and puts days and years in front, while the long form names each unit and leaves
 * out the ones that are zero.
 */
#include <gtest/gtest.h>

#include "common/Zeitdauer.h"

using gemeinsam::Zeitdauer_Text;

namespace {
struct Fall {
    int sekunden;
    const char *kompakt;
    const char *lang;
};
} // namespace

TEST(ZeitdauerText, GoldenTable)
{
    // A year counts 365 days: 31978865 = 365×86400 + 5×86400 + 3×3600 + 65, which gives 1 Jahr, 5
    // Tage, 3 h 1 min 5 s.
    const Fall faelle[] = {
        {5, "00:00:05", "      5 s"},
        {75, "00:01:15", "     1 min 15 s"},
        {360, "00:06:00", "     6 min "},
        {3725, "01:02:05", "    1 h 2 min 5 s"},
        {90061, "01 Tag  01:01:01", "  1 Tag  1 h 1 min 1 s"},
        {183600, "02 Tage  03:00:00", "  2 Tage  3 h  "},
        {86400, "01 Tag  00:00:00", "  1 Tag    "},
        {3456000, "40 Tage  00:00:00", "  40 Tage    "},
        {31978865, "1 Jahr  05 Tage  03:01:05", "1 Jahr  5 Tage  3 h 1 min 5 s"},
        {63158400, "2 Jahre  01 Tag  00:00:00", "2 Jahre  1 Tag    "},
        {0, "00:00:00", "      "},
        {600, "00:10:00", "     10 min "},
        {36000, "10:00:00", "    10 h  "},
    };
    for (const auto &f : faelle) {
        // true selects the compact form, false the long one.
        EXPECT_EQ(Zeitdauer_Text(f.sekunden, true), QString::fromUtf8(f.kompakt)) << f.sekunden;
        EXPECT_EQ(Zeitdauer_Text(f.sekunden, false), QString::fromUtf8(f.lang)) << f.sekunden;
    }
}
