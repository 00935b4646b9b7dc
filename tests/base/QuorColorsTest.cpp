/*
 * Checks the colour helpers against fixed ARGB values: conversion to HSV and back with alpha
 * carried through, the light-or-dark test, brightening and darkening by a percentage factor, and
 * per-channel mixing. Most cases pin exact results, so a change in rounding or clamping shows up
 * at once.
 */
#include "Base/QuorColors.h"

#include <gtest/gtest.h>

using namespace Quor;

TEST(ColorsTest, HSVOfGreysAndPrimaries) {
    struct Case {
        TAlphaColor Color;
        double Hue, Saturation, Value;
    };
    // Hue steps 12000 per primary and 6000 per sixth of the circle, saturation runs up to 65535,
    // and value is the largest channel. For 0xFF804020: value is 0x80 = 128, saturation is 65535 *
    // (128 - 32) / 128 = 49151, and hue is 6000 * (64 - 32) / (128 - 32) = 2000. Greys and black
    // carry hue 65535 with zero saturation.
    const Case cases[] = {
        {0xFF808080, 65535, 0, 128},     {0xFFFF0000, 0, 65535, 255}, {0xFF00FF00, 12000, 65535, 255},
        {0xFF0000FF, 24000, 65535, 255}, {0xFF000000, 65535, 0, 0},   {0x80FF00FF, 30000, 65535, 255},
        {0xFF804020, 2000, 49151, 128},
    };
    for (const Case& c : cases) {
        const THSVColor hsv = ToHSVColor(c.Color);
        EXPECT_EQ(hsv.Hue, c.Hue) << std::hex << c.Color;
        EXPECT_EQ(hsv.Saturnation, c.Saturation) << std::hex << c.Color;
        EXPECT_EQ(hsv.Value, c.Value) << std::hex << c.Color;
        EXPECT_EQ(hsv.Alpha, AlphaOf(c.Color));
        EXPECT_EQ(FromHSVColor(hsv), c.Color) << std::hex << c.Color; // round trip
        EXPECT_EQ(THSVColor(c.Color).ToColor(), c.Color);
    }
}

TEST(ColorsTest, HueOfAFullCircleIsRed) {
    THSVColor hsv;
    hsv.Alpha = 255;
    // 36000 is one full turn past hue 0, so it gives the same red as hue 0.
    hsv.Hue = 36000;
    hsv.Saturnation = 65535;
    hsv.Value = 255;
    EXPECT_EQ(FromHSVColor(hsv), 0xFFFF0000u);
}

TEST(ColorsTest, IsColorLight) {
    // Grey 0x80 counts as dark and grey 0xC0 as light, so the threshold lies between them; pure
    // blue counts as dark despite its full channel.
    EXPECT_FALSE(IsColorLight(0xFF808080));
    EXPECT_TRUE(IsColorLight(0xFFC0C0C0));
    EXPECT_TRUE(IsColorLight(0xFFFFFFFF));
    EXPECT_FALSE(IsColorLight(0xFF0000FF));
}

TEST(ColorsTest, LighterAndDarker) {
    const TAlphaColor colors[] = {0xFF336699, 0xFF808080, 0x80C04020, 0xFF000000, 0xFFFFFFFF};
    for (TAlphaColor c : colors) {
        // A factor of 100 is the identity, and zero or negative factors also leave the colour
        // unchanged. Lightening by 50 matches darkening by 200, and the reverse holds too.
        EXPECT_EQ(MakeColorLighter(c, 100), c);
        EXPECT_EQ(MakeColorDarker(c, 100), c);
        EXPECT_EQ(MakeColorLighter(c, 0), c);
        EXPECT_EQ(MakeColorDarker(c, -5), c);
        EXPECT_EQ(MakeColorLighter(c, 50), MakeColorDarker(c, 200));
        EXPECT_EQ(MakeColorDarker(c, 50), MakeColorLighter(c, 200));
    }
    EXPECT_EQ(MakeColorLighter(0xFF644B32, 150), 0xFF96704B); // brightest channel 100 -> 150, same hue
    // Darkening by 200 halves each channel: 0x80 = 128 becomes 64 = 0x40.
    EXPECT_EQ(MakeColorDarker(0xFF808080, 200), 0xFF404040);
    EXPECT_EQ(MakeColorLighter(0xFF000000, 150), 0xFF323232); // black gains factor - 100
}

TEST(ColorsTest, LighterSaturatesAtWhiteInsteadOfWrapping) {
    // Each channel is clamped at 255: 0xC0 = 192 times 1.5 is 288, stored as 0xFF. Alpha stays as
    // it was even at factor 300.
    EXPECT_EQ(MakeColorLighter(0xFFFFFFFF, 150), 0xFFFFFFFF);
    EXPECT_EQ(MakeColorLighter(0xFFF0F0F0, 200), 0xFFFFFFFF);
    EXPECT_EQ(MakeColorLighter(0xFFC00000, 150), 0xFFFF0000);
    EXPECT_EQ(AlphaOf(MakeColorLighter(0x40E0E0E0, 300)), 0x40);
}

TEST(ColorsTest, MixRoundsEachChannelHalfToEven) {
    EXPECT_EQ(qcolor_mix_rgb(0xFF000000, 0xFFFFFFFF), 0xFF808080); // 127.5 -> 128
    EXPECT_EQ(qcolor_mix_rgb(0x00010203, 0x00020304), 0x00020204); // 1.5->2, 2.5->2, 3.5->4
    // For these two inputs the CMY mix gives the same result as the RGB mix, alpha included.
    EXPECT_EQ(qcolor_mix_cmy(0xFF102030, 0x80302010), qcolor_mix_rgb(0xFF102030, 0x80302010));
}
