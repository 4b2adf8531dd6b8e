// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

// Named colours. The system ones come from the application palette; Qt knows no title-bar
// colour, so an active title bar is taken to be the active highlight.
inline QColor clYellow() {
    return {255, 255, 0};
}
inline QColor clWindowText() {
    return QGuiApplication::palette().color(QPalette::WindowText);
}
inline QColor clBtnFace() {
    return QGuiApplication::palette().color(QPalette::Button);
}
inline QColor clActiveCaption() {
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}
