#include "platform/ui/Twips.h"

#include <gtest/gtest.h>

using ui::inTwips;
using ui::pixelAusTwips;
using ui::twips;

TEST(Twips, FuenfzehnZuEinemPixel)
{
    const struct {
        double twips;
        int pixel;
    } faelle[] = {
        {0, 0}, {7, 0}, {8, 1}, {15, 1}, {5415, 361}, {1440, 96},
        {-7, 0}, {-8, -1}, {-1440, -96}, // a ticker left of its strip rounds like the right side
    };
    for (const auto &f : faelle)
        EXPECT_EQ(twips(f.twips), f.pixel) << f.twips;
    EXPECT_EQ(inTwips(361), 5415);
    EXPECT_EQ(inTwips(-2), -30);
    EXPECT_DOUBLE_EQ(pixelAusTwips(720), 48.0);
    // A measure read from a file and written again stays the same number of twips.
    for (int t : {1, 7, 283, 1134, 11906, -360})
        EXPECT_EQ(inTwips(pixelAusTwips(t)), t) << t;
}
