#pragma once
// HSV colour conversion, lighter/darker colour derivation and colour averaging.

#include "Platform/QuorTypes.h"

namespace Quor {

// Alpha 0..255; Hue in hundredths of a degree (0..36000, 65535 = no hue); Saturnation 0..65535; Value 0..255.
struct THSVColor {
    double Alpha = 0;
    double Hue = 0;
    double Saturnation = 0;
    double Value = 0;

    THSVColor() = default;
    explicit THSVColor(TAlphaColor color);
    TAlphaColor ToColor() const;
};

// Hue value meaning "grey, no hue".
inline constexpr double HSVNoHue = 65535;

THSVColor ToHSVColor(TAlphaColor color);
TAlphaColor FromHSVColor(const THSVColor& hsv);
bool IsColorLight(TAlphaColor color);
// Factor 150 makes the brightest channel half as bright again; factors below 100 darken.
TAlphaColor MakeColorLighter(TAlphaColor color, double factor);
// Factor 200 halves the brightness; factors below 100 lighten.
TAlphaColor MakeColorDarker(TAlphaColor color, double factor);
TAlphaColor qcolor_mix_rgb(TAlphaColor a, TAlphaColor b);
TAlphaColor qcolor_mix_cmy(TAlphaColor a, TAlphaColor b);

} // namespace Quor
