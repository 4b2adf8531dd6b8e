// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_color.h"

#include "contrast.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// Alpha is dropped here, so a colour that passes through the contrast rule comes back opaque.
contrast::Rgb ToRgb(const QColor& color) {
    return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
            static_cast<std::uint8_t>(color.blue())};
}

QColor FromRgb(contrast::Rgb color) {
    return {color.red, color.green, color.blue};
}

} // namespace

QColor ToQColor(TColor color) {
    // Read afresh on each call, so a colour converted earlier does not follow a later palette
    // change.
    const QPalette palette = QGuiApplication::palette();
    switch (color.kind) {
    case TColor::Kind::ActiveCaption:
        // The highlight is the colour that gets shaded; yellow is only what it must stand out
        // from.
        return FromRgb(
            contrast::ShadedFrom(ToRgb(palette.color(QPalette::Active, QPalette::Highlight)),
                                 ToRgb(ToQColor(clYellow)), contrast::TextRatio));
    case TColor::Kind::WindowText:
        return palette.color(QPalette::WindowText);
    case TColor::Kind::BtnFace:
        return palette.color(QPalette::Button);
    case TColor::Kind::Rgb:
        break;
    }
    // Only the Rgb kind leaves the switch, and its components are used as they are.
    return {color.red, color.green, color.blue};
}

QColor ShadedFrom(const QColor& color, const QColor& other, double ratio) {
    return FromRgb(contrast::ShadedFrom(ToRgb(color), ToRgb(other), ratio));
}
