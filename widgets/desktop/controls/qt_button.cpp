// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_button.h"

#include <QKeyEvent>
#include <QPainter>

QtButton::QtButton(QWidget* parent)
    : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
}

void QtButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    // Styles mark focus in the highlight colour, which a form of that colour swallows.
    if (hasFocus()) {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}

void QtButton::keyPressEvent(QKeyEvent* event) {
    // Enter presses a focused button as Space does; a held key presses it once.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat()) {
            click();
        }
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}
