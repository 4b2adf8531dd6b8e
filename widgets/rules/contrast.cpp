// SPDX-License-Identifier: GPL-3.0-or-later
#include "contrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace contrast {

namespace {

// Undoes sRGB's transfer curve: a straight line near black, a power beyond it. Channel 10 is
// 0.0392 and is divided by 12.92; channel 11 is 0.0431 and takes the power.
double Linear(std::uint8_t channel) {
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

std::uint8_t Encoded(double linear) {
    const double value =
        linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    // Clamped before rounding, since a channel InGamut lets through may lie a hair outside 0 to 1
    // and would not fit the byte.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

using Linears = std::array<double, 3>;

// OKLab's published matrices, sRGB's linear channels to L, a, b and back.
std::array<double, 3> ToLab(const Linears& rgb) {
    const double l =
        std::cbrt(0.4122214708 * rgb[0] + 0.5363325363 * rgb[1] + 0.0514459929 * rgb[2]);
    const double m =
        std::cbrt(0.2119034982 * rgb[0] + 0.6806995451 * rgb[1] + 0.1073969566 * rgb[2]);
    const double s =
        std::cbrt(0.0883024619 * rgb[0] + 0.2817188376 * rgb[1] + 0.6299787005 * rgb[2]);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Linears FromLab(const std::array<double, 3>& lab) {
    // Cubing undoes ToLab's cube root, and with a whole exponent a negative base keeps its sign
    // instead of giving NaN.
    const double l = std::pow(lab[0] + 0.3963377774 * lab[1] + 0.2158037573 * lab[2], 3);
    const double m = std::pow(lab[0] - 0.1055613458 * lab[1] - 0.0638541728 * lab[2], 3);
    const double s = std::pow(lab[0] - 0.0894841775 * lab[1] - 1.2914855480 * lab[2], 3);
    return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

Linears FromLch(double lightness, double chroma, double hue) {
    const double radians = hue * std::numbers::pi / 180;
    return FromLab({lightness, chroma * std::cos(radians), chroma * std::sin(radians)});
}

bool InGamut(const Linears& rgb) {
    // Room for the rounding in the matrices; without it a colour on the very edge of sRGB, such as
    // white, could count as outside and lose chroma.
    constexpr double Slack = 1e-7;
    return std::all_of(rgb.begin(), rgb.end(),
                       [](double channel) { return channel >= -Slack && channel <= 1 + Slack; });
}

// The colour of this lightness and hue, with as much of the chroma as sRGB can show.
Rgb AtLightness(const Lch& color, double lightness) {
    double kept = color.chroma;
    if (!InGamut(FromLch(lightness, kept, color.hue))) {
        // Bisection: `low` is always showable, as chroma 0 is a grey for any lightness from 0 to
        // 1, and `high` never is. After 32 halvings the gap is negligible, and `low` is taken
        // because it is the side known to fit.
        double low = 0;
        double high = kept;
        for (int step = 0; step < 32; ++step) {
            const double middle = (low + high) / 2;
            (InGamut(FromLch(lightness, middle, color.hue)) ? low : high) = middle;
        }
        kept = low;
    }
    const Linears rgb = FromLch(lightness, kept, color.hue);
    return {Encoded(rgb[0]), Encoded(rgb[1]), Encoded(rgb[2])};
}

// The first shade from the colour towards black (step < 0) or white that reaches the ratio.
std::optional<Rgb> ShadeTowards(Rgb color, Rgb other, double ratio, double step) {
    const Lch lch = ToLch(color);
    // Starts one step away because ShadedFrom has already turned down the colour itself. The
    // bounds end the walk in either direction, so `step` must not be 0.
    for (double lightness = lch.lightness + step; lightness >= 0 && lightness <= 1;
         lightness += step) {
        const Rgb shade = AtLightness(lch, lightness);
        // Measured on the shade already rounded to bytes, so the colour returned meets the ratio
        // itself.
        if (ContrastRatio(shade, other) >= ratio) {
            return shade;
        }
    }
    return std::nullopt;
}

} // namespace

double RelativeLuminance(Rgb color) {
    return 0.2126 * Linear(color.red) + 0.7152 * Linear(color.green) + 0.0722 * Linear(color.blue);
}

double ContrastRatio(Rgb first, Rgb second) {
    const double one = RelativeLuminance(first);
    const double two = RelativeLuminance(second);
    // The lighter goes on top, so the order of arguments does not matter. The 0.05 keeps black
    // from dividing by zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(one, two) + 0.05) / (std::min(one, two) + 0.05);
}

Lch ToLch(Rgb color) {
    const auto lab = ToLab({Linear(color.red), Linear(color.green), Linear(color.blue)});
    // atan2 answers from -180 to 180 degrees; a negative hue is turned once round below, -90
    // becoming 270.
    const double hue = std::atan2(lab[2], lab[1]) * 180 / std::numbers::pi;
    return {lab[0], std::hypot(lab[1], lab[2]), hue < 0 ? hue + 360 : hue};
}

Rgb ShadedFrom(Rgb color, Rgb other, double ratio) {
    if (ContrastRatio(color, other) >= ratio) {
        return color;
    }
    // Small enough steps that the shade found is within a rounding of the lightest that will do.
    constexpr double Step = 0.001;
    const bool darker = RelativeLuminance(other) >= RelativeLuminance(color);
    // The second direction is tried only when the first runs out. A grey of 140 against one of 128
    // at 4.5 goes lighter first, but white reaches only about 3.9, so it turns darker, where black
    // reaches about 5.3.
    for (const double step : {darker ? -Step : Step, darker ? Step : -Step}) {
        if (const auto shade = ShadeTowards(color, other, ratio, step)) {
            return *shade;
        }
    }
    constexpr Rgb Black{0, 0, 0};
    constexpr Rgb White{255, 255, 255};
    // The result here can fall short of `ratio`; a tie goes to black.
    return ContrastRatio(Black, other) >= ContrastRatio(White, other) ? Black : White;
}

} // namespace contrast
