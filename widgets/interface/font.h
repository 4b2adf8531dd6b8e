// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "color.h"

#include <string>

enum class TFontCharset { Default, Russian };

enum class TFontStyle { None, Bold, Italic };

// A font as the window describes it: a family, a character height in pixels (negative: without
// internal leading), a colour and one style. The charset is kept as asked; each backend picks a
// face that covers the scripts of the text.
struct TFont {
    std::string Name;
    int Height = -11;
    TColor Color = clWindowText;
    TFontCharset Charset = TFontCharset::Default;
    TFontStyle Style = TFontStyle::None;
};
