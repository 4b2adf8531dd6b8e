// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A colour as the window names it: a fixed one, or one of the system's, which each backend
// reads from the system it runs on when the colour is applied.
struct TColor {
    enum class Kind : std::uint8_t { Rgb, ActiveCaption, WindowText, BtnFace };

    Kind kind = Kind::Rgb;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend constexpr bool operator==(const TColor&, const TColor&) = default;
};

inline constexpr TColor clYellow{TColor::Kind::Rgb, 255, 255, 0};
// The title bar of an active window.
inline constexpr TColor clActiveCaption{TColor::Kind::ActiveCaption};
inline constexpr TColor clWindowText{TColor::Kind::WindowText};
inline constexpr TColor clBtnFace{TColor::Kind::BtnFace};
