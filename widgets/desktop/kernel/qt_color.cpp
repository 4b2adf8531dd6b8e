// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_color.h"

#include <QGuiApplication>
#include <QPalette>

QColor ToQColor(TColor color) {
    const QPalette palette = QGuiApplication::palette();
    switch (color.kind) {
    case TColor::Kind::ActiveCaption:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case TColor::Kind::WindowText:
        return palette.color(QPalette::WindowText);
    case TColor::Kind::BtnFace:
        return palette.color(QPalette::Button);
    case TColor::Kind::Rgb:
        break;
    }
    return {color.red, color.green, color.blue};
}
