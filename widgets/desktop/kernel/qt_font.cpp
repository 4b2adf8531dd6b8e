// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_font.h"

#include "qt_color.h"
#include "qt_text.h"

#include <QPalette>
#include <QWidget>
#include <cstdlib>

// Turns a TFont into a QFont and gives it to a widget together with its text colour.
QFont ToQFont(const TFont& font) {
    QFont shown(ToQString(font.Name));
    // Only the size of the number counts: -13 and 13 both give 13 pixels.
    shown.setPixelSize(std::abs(font.Height));
    shown.setBold(font.Style == TFontStyle::Bold);
    shown.setItalic(font.Style == TFontStyle::Italic);
    return shown;
}

void ApplyFont(QWidget& widget, const TFont& font) {
    widget.setFont(ToQFont(font));
    const QColor color = ToQColor(font.Color);
    // Changing a copy of the widget's palette keeps its other roles, such as a form's background.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget.setPalette(palette);
}
