// SPDX-License-Identifier: GPL-3.0-or-later
#include "button.h"

#include "application.h"

#include <QPainter>

TButton::TButton(QWidget* parent)
    : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Application->Invoke(OnClick); });
}

void TButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    // Styles mark focus in the highlight colour, which a form of that colour swallows.
    if (hasFocus()) {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}
