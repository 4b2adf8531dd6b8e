// SPDX-License-Identifier: GPL-3.0-or-later
#include "colors.h"

namespace page {

std::string CssColor(TColor color) {
    switch (color.kind) {
    case TColor::Kind::ActiveCaption:
        return "var(--active-caption)";
    case TColor::Kind::WindowText:
        return "var(--window-text)";
    case TColor::Kind::BtnFace:
        return "var(--btn-face)";
    case TColor::Kind::Rgb:
        break;
    }
    // The uint8_t channels become int in to_string and so come out as decimal numbers: clYellow
    // gives "rgb(255 255 0)".
    return "rgb(" + std::to_string(color.red) + " " + std::to_string(color.green) + " " +
           std::to_string(color.blue) + ")";
}

} // namespace page
