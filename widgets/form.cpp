// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"

#include <QPalette>

TForm::TForm() {
    setAutoFillBackground(true);
}

QColor TForm::Color() const {
    return palette().color(QPalette::Window);
}

void TForm::SetColor(const QColor& color) {
    QPalette colors = palette();
    colors.setColor(QPalette::Window, color);
    // On a form the colour of the highlight, focus rings and selected cells would vanish; a
    // darker highlight keeps them visible.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        if (colors.color(group, QPalette::Highlight) == color) {
            colors.setColor(group, QPalette::Highlight, color.darker(170));
        }
    }
    setPalette(colors);
}

void TForm::SetBounds(int left, int top, int width, int height) {
    outerBounds = QRect(left, top, width, height);
    frameFitted = false;
    resize(width, height);
    move(left, top);
    FitClientToFrame();
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FitClientToFrame();
}

void TForm::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    FitClientToFrame();
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitClientToFrame();
}

void TForm::FitClientToFrame() {
    if (frameFitted || outerBounds.isNull() || !isVisible()) {
        return;
    }
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    if (frame == client) {
        return;
    }
    frameFitted = true;
    resize(outerBounds.width() - (frame.width() - client.width()),
           outerBounds.height() - (frame.height() - client.height()));
    move(outerBounds.topLeft());
}
