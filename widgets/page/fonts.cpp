// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include "colors.h"

#include <cstdlib>
#include <string>

namespace page {

namespace {

// The family as a CSS string; the stylesheet's faces answer to the names the form uses.
std::string QuotedFamily(std::string_view name) {
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\", sans-serif";
}

// In rem, so a reader's own default text size scales it too; 16 px to the rem, as browsers
// start with. A negative height is the character height in pixels; a positive one counts the
// internal leading too, which the page does not know, and is taken as it is.
std::string FontSize(int height) {
    return "calc(" + std::to_string(std::abs(height)) + "rem / 16)";
}

} // namespace

void ApplyFont(const val& element, const TFont& font) {
    SetStyle(element, "font-family", QuotedFamily(font.Name));
    SetStyle(element, "font-size", FontSize(font.Height));
    SetStyle(element, "font-weight", font.Style == TFontStyle::Bold ? "bold" : "normal");
    SetStyle(element, "font-style", font.Style == TFontStyle::Italic ? "italic" : "normal");
    SetStyle(element, "color", CssColor(font.Color));
}

} // namespace page
