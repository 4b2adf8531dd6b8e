// SPDX-License-Identifier: GPL-3.0-or-later
#include "contrast.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string_view>

namespace {

using contrast::ContrastRatio;
using contrast::Rgb;
using contrast::ShadedFrom;
using contrast::ToLch;

constexpr Rgb Yellow{255, 255, 0};
constexpr Rgb White{255, 255, 255};
constexpr Rgb Black{0, 0, 0};

// Hues apart, the short way round the circle.
double HueDistance(double one, double two) {
    const double apart = std::fmod(std::abs(one - two), 360.0);
    return apart > 180 ? 360 - apart : apart;
}

struct RatioCase {
    std::string_view name;
    Rgb first;
    Rgb second;
    double ratio; // to two decimals
};

void PrintTo(const RatioCase& row, std::ostream* os) {
    *os << row.name;
}

const RatioCase Ratios[] = {
    {"black on white", Black, White, 21.00},
    {"white on white", White, White, 1.00},
    {"yellow on Breeze highlight", Yellow, {61, 174, 233}, 2.32},
    {"yellow on Fusion highlight", Yellow, {48, 140, 198}, 3.44},
    {"yellow on black", Yellow, Black, 19.56},
    {"grey on white", {118, 118, 118}, White, 4.54},
};

class Ratio : public testing::TestWithParam<RatioCase> {};

TEST_P(Ratio, IsWcagsEitherWayRound) {
    const RatioCase& row = GetParam();
    EXPECT_NEAR(ContrastRatio(row.first, row.second), row.ratio, 0.005);
    EXPECT_DOUBLE_EQ(ContrastRatio(row.first, row.second), ContrastRatio(row.second, row.first));
}

INSTANTIATE_TEST_SUITE_P(Rules, Ratio, testing::ValuesIn(Ratios));

struct ShadeCase {
    std::string_view name;
    Rgb color;
    Rgb other;
    bool darker; // the shade is darker than the colour, else lighter
    double ratio;
};

void PrintTo(const ShadeCase& row, std::ostream* os) {
    *os << row.name;
}

// Highlights of the palettes a form takes its colour from, under yellow text; grid lines on
// light and dark cells.
const ShadeCase Shades[] = {
    {"Fusion highlight", {48, 140, 198}, Yellow, true, 4.5},
    {"Breeze highlight", {61, 174, 233}, Yellow, true, 4.5},
    {"Breeze Dark highlight", {61, 174, 233}, Yellow, true, 4.5},
    {"GNOME dark accent", {53, 132, 228}, Yellow, true, 4.5},
    {"pure white", White, Yellow, true, 4.5},
    {"pale yellow", {255, 255, 160}, Yellow, true, 4.5},
    {"Fusion grid line on white", {160, 160, 160}, White, true, 3.0},
    {"Breeze Dark grid line on its cells", {59, 64, 69}, {20, 22, 24}, false, 3.0},
    {"red line on black", {120, 0, 0}, Black, false, 3.0},
    // As light as the text it is against: away from it the short way, darker.
    {"yellow under yellow", Yellow, Yellow, true, 4.5},
};

class Shade : public testing::TestWithParam<ShadeCase> {};

TEST_P(Shade, ReachesTheRatioKeepingTheHue) {
    const ShadeCase& row = GetParam();
    const Rgb shade = ShadedFrom(row.color, row.other, row.ratio);
    const double reached = ContrastRatio(shade, row.other);
    EXPECT_GE(reached, row.ratio);
    // The lightest (or darkest) shade that will do, not black or white outright.
    EXPECT_LT(reached, row.ratio + 0.25);
    const auto before = ToLch(row.color);
    const auto after = ToLch(shade);
    EXPECT_EQ(after.lightness < before.lightness, row.darker);
    // A hue is kept where there is one to keep; a grey, or nearly one, stays as grey as the
    // rounding to whole channels lets it.
    if (before.chroma > 0.02) {
        EXPECT_LT(HueDistance(after.hue, before.hue), 2.0)
            << int{shade.red} << "," << int{shade.green} << "," << int{shade.blue};
    } else {
        EXPECT_LT(after.chroma, before.chroma + 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, Shade, testing::ValuesIn(Shades));

struct KeptCase {
    std::string_view name;
    Rgb color;
    Rgb other;
    double ratio;
};

void PrintTo(const KeptCase& row, std::ostream* os) {
    *os << row.name;
}

const KeptCase Standing[] = {
    {"black under yellow", Black, Yellow, 4.5},
    {"navy under yellow", {0, 48, 87}, Yellow, 4.5},
    {"black line on white", Black, White, 3.0},
    {"white line on black", White, Black, 3.0},
};

class Kept : public testing::TestWithParam<KeptCase> {};

TEST_P(Kept, WhenItAlreadyStandsOut) {
    const KeptCase& row = GetParam();
    EXPECT_EQ(ShadedFrom(row.color, row.other, row.ratio), row.color);
}

INSTANTIATE_TEST_SUITE_P(Rules, Kept, testing::ValuesIn(Standing));

// Grey against grey can reach 4.5:1 neither way: the better of black and white.
TEST(Shade, UnreachableRatioGivesTheBetterOfBlackAndWhite) {
    constexpr Rgb MidGrey{119, 119, 119};
    EXPECT_EQ(ShadedFrom(MidGrey, MidGrey, 7.0), Black);
    EXPECT_EQ(ShadedFrom({200, 200, 200}, {40, 40, 40}, 18.0), White);
}

} // namespace
