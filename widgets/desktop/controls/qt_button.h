// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

// A push button that is never a default button, so Enter elsewhere presses nothing; Enter on
// the focused button presses it. The keyboard focus shows as a dotted frame inside it.
class QtButton : public QPushButton {
public:
    explicit QtButton(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
