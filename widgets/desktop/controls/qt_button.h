// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>
#include <QString>
#include <functional>

// A push button that is never a default button, so Enter elsewhere presses nothing; Enter on
// the focused button presses it. OnClick runs through the application object. The keyboard
// focus shows as a dotted frame inside it.
class TButton : public QPushButton {
public:
    explicit TButton(QWidget* parent);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }

    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
