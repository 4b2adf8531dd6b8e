// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// How well one colour stands out from another, as WCAG 2 measures it, and a colour shaded until
// it does, the same for every backend.
namespace contrast {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// Text of 16 px bold or 24 px and larger, and lines a control is told apart by, need 3:1; smaller
// text 4.5:1.
inline constexpr double TextRatio = 4.5;
inline constexpr double LargeTextRatio = 3.0;
inline constexpr double NonTextRatio = 3.0;

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double RelativeLuminance(Rgb color);
// From 1 (the same luminance) to 21 (black and white), whichever of the two is lighter.
double ContrastRatio(Rgb first, Rgb second);

// The colour in OKLCH, a perceptual space: lightness 0 to 1, chroma, hue in degrees.
struct Lch {
    double lightness = 0;
    double chroma = 0;
    double hue = 0;
};
Lch ToLch(Rgb color);

// The colour as it is when it already stands out from `other` by `ratio`; otherwise the closest
// shade of its hue that does, made darker when `other` is the lighter of the two, lighter when
// it is the darker (or the other way when that way cannot reach the ratio). Lightness changes,
// the hue stays; chroma gives way only where sRGB cannot show it at the new lightness. When no
// shade reaches the ratio, black or white, whichever stands out more.
Rgb ShadedFrom(Rgb color, Rgb other, double ratio);

} // namespace contrast
