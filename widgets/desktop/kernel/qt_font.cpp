// SPDX-License-Identifier: GPL-3.0-or-later
#include "font.h"

#include <QPalette>
#include <QWidget>
#include <cstdlib>

QFont TFont::ToQFont() const {
    QFont font(Name);
    font.setPixelSize(std::abs(Height));
    font.setBold(Style == TFontStyle::Bold);
    font.setItalic(Style == TFontStyle::Italic);
    return font;
}

void ApplyFont(QWidget& widget, const TFont& font) {
    widget.setFont(font.ToQFont());
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, font.Color);
    palette.setColor(QPalette::Text, font.Color);
    widget.setPalette(palette);
}
