/*
 * Converts packed ARGB colours to and from an HSV form: value is the largest channel byte
 * (0..255), saturation runs 0..65535, and hue is in hundredths of a degree, with HSVNoHue for
 * greys. MakeColorLighter and MakeColorDarker scale that value, and each hands a factor below 100
 * to the other as 10000/factor. A luminance test and channel averaging complete the set.
 */
#include "Base/QuorColors.h"

#include "Platform/QuorAssert.h"

#include <algorithm>
#include <cmath>

QUOR_UNIT("Source/Base/QuorGraphics")

namespace Quor {

namespace {
// Scales saturation and channel fractions in both directions.
constexpr double HSVScale = 65535;
constexpr double HueScale = 100;    // hundredths of a degree
constexpr double HueSextant = 6000; // 60 degrees
constexpr double FullCircle = 36000;
constexpr int MaxValue = 255;

bool FuzzyEqual(double x, double y) {
    // Uses a relative tolerance; when either operand is 0, only exact equality passes.
    return std::abs(x - y) * 1e12 <= std::min(std::abs(x), std::abs(y));
}

quint8 ChannelByte(double fraction) {
    // Undoes the division by HSVScale. Only the low byte is kept, so 256 would wrap to 0.
    return quint8(Round(HSVScale * fraction) & 0xFF);
}

// Returns the hue in sextants, with ties going to red, then green. For example, (0,255,0) gives 2,
// which is 120 degrees.
double HueSextantOf(double r, double g, double b, double max, double delta) {
    if (FuzzyEqual(max, r))
        return (g - b) / delta;
    if (FuzzyEqual(max, g))
        return (b - r) / delta + 2;
    if (FuzzyEqual(max, b))
        return (r - g) / delta + 4;
    QUOR_ASSERT_MSG(false, "ToAlphaHSVColor internal error");
    return 0;
}

THSVColor WithSaturationAndValue(const THSVColor& hsv, double saturation, double value) {
    THSVColor result = hsv;
    result.Saturnation = saturation;
    result.Value = value;
    return result;
}
} // namespace

THSVColor::THSVColor(TAlphaColor color) {
    *this = ToHSVColor(color);
}
TAlphaColor THSVColor::ToColor() const {
    return FromHSVColor(*this);
}

THSVColor ToHSVColor(TAlphaColor color) {
    THSVColor hsv;
    hsv.Alpha = AlphaOf(color);
    const double r = RedOf(color) / HSVScale;
    const double g = GreenOf(color) / HSVScale;
    const double b = BlueOf(color) / HSVScale;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    hsv.Value = double(Round(HSVScale * max));
    if (std::abs(delta) <= 1e-12) {
        hsv.Hue = HSVNoHue;
        hsv.Saturnation = 0;
        return hsv;
    }
    // For (200,100,50), the value is 200, the saturation is 150/200*65535 (about 49151), and the
    // hue of 20 degrees is stored as 2000.
    hsv.Saturnation = double(Round(delta / max * HSVScale));
    double h = HueSextantOf(r, g, b, max, delta) * 60;
    // A red maximum with blue above green gives a negative angle; for example, (255,0,128) gives
    // about -30, which moves to about 330.
    if (h < 0)
        h += 360;
    hsv.Hue = double(Round(h * HueScale));
    return hsv;
}

TAlphaColor FromHSVColor(const THSVColor& hsv) {
    const quint8 a = quint8(Trunc(hsv.Alpha));
    if (hsv.Saturnation == 0 || hsv.Hue == HSVNoHue) {
        const quint8 v = quint8(Trunc(hsv.Value));
        return MakeAlphaColor(a, v, v, v);
    }
    // A hue of exactly 36000 maps to 0, so the sextant index stays in 0..5; h is in sextants and f
    // is the fraction within one.
    const double h = hsv.Hue == FullCircle ? 0 : hsv.Hue / HueSextant;
    const double s = hsv.Saturnation / HSVScale;
    const double v = hsv.Value / HSVScale;
    const qint64 i = Trunc(h);
    const double f = h - double(i);
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    double r = 0, g = 0, b = 0;
    switch (i) {
    case 0:
        r = v, g = t, b = p;
        break;
    case 1:
        r = q, g = v, b = p;
        break;
    case 2:
        r = p, g = v, b = t;
        break;
    case 3:
        r = p, g = q, b = v;
        break;
    case 4:
        r = t, g = p, b = v;
        break;
    case 5:
        r = v, g = p, b = q;
        break;
    // A hue outside that range (apart from HSVNoHue) gives black with the original alpha.
    default:
        return MakeAlphaColor(a, 0, 0, 0);
    }
    return MakeAlphaColor(a, ChannelByte(r), ChannelByte(g), ChannelByte(b));
}

bool IsColorLight(TAlphaColor color) {
    // Weighted luminance on 0..255 channels: white scores 255 and is light, while pure green
    // scores about 149.7 and is not.
    return 0.299 * RedOf(color) + 0.587 * GreenOf(color) + 0.114 * BlueOf(color) > 150;
}

TAlphaColor MakeColorLighter(TAlphaColor color, double factor) {
    if (factor <= 0)
        return color;
    // For example, lighter at 50 is the same as darker at 200.
    if (factor < 100)
        return MakeColorDarker(color, 10000 / factor);
    const THSVColor hsv = ToHSVColor(color);
    const double s = double(Trunc(hsv.Saturnation));
    qint64 v = Trunc(hsv.Value);
    // Black has value 0 and cannot be scaled, so it becomes a grey of factor-100; factor 150 gives
    // value 50. Otherwise, value 200 at factor 150 gives 300, which is capped below.
    v = v == 0 ? Round(factor) - 100 : Round(double(v) * factor / 100);
    // The brightest channel saturates at 255; letting it grow further would wrap it around to dark.
    v = std::min<qint64>(v, MaxValue);
    return FromHSVColor(WithSaturationAndValue(hsv, s, double(v)));
}

TAlphaColor MakeColorDarker(TAlphaColor color, double factor) {
    if (factor <= 0)
        return color;
    if (factor < 100)
        return MakeColorLighter(color, 10000 / factor);
    THSVColor hsv = ToHSVColor(color);
    // The value is divided by factor/100, so 200 at factor 200 becomes 100.
    hsv.Value = hsv.Value * 100 / factor;
    return FromHSVColor(hsv);
}

TAlphaColor qcolor_mix_rgb(TAlphaColor a, TAlphaColor b) {
    const auto mix = [](quint8 x, quint8 y) { return quint8(Round((double(x) + y) / 2)); };
    return MakeAlphaColor(mix(AlphaOf(a), AlphaOf(b)), mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)),
                          mix(BlueOf(a), BlueOf(b)));
}

TAlphaColor qcolor_mix_cmy(TAlphaColor a, TAlphaColor b) {
    // Gives the same result as the RGB mix, with each channel averaged.
    return qcolor_mix_rgb(a, b);
}

} // namespace Quor
