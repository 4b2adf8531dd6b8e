// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QWidget>

class QScrollBar;

// A top-level window. Its bounds are its outer size, frame included, as the window manager draws
// it; its colour fills the client area and its font is the one its controls inherit. Smaller than
// designed, it scrolls its controls.
class QtForm : public QWidget {
public:
    QtForm();
    ~QtForm() override;
    QtForm(const QtForm&) = delete;
    QtForm& operator=(const QtForm&) = delete;

    QColor Color() const;
    void SetColor(const QColor& color);

    // Outer frame: left and top on the screen, width and height with title bar and borders.
    void SetBounds(int left, int top, int width, int height);
    QRect Bounds() const { return outerBounds; }

    // The area the controls are laid out in, in the form's own coordinates: the client area, or
    // the designed one where the window is smaller and scrolls its controls.
    QRect ContentRect() const;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The frame is known only once a window manager has decorated the window; without one the
    // frame is the client area, for good.
    void FitClientToFrame();

    enum class FrameFit { None, WithoutFrame, WithFrame };

    // What is shown of the content, less the scroll bars this client area needs.
    QRect Viewport(bool* horizontal = nullptr, bool* vertical = nullptr) const;
    void UpdateScrollBars();
    void ScrollTo(QPoint offset);
    // Scrolls the focused control into sight.
    void ShowFocused(QWidget* focused);

    QRect outerBounds;
    FrameFit frameFit = FrameFit::None;
    // The client area the bounds were meant to give, once the frame is known.
    QSize designedClient;
    QPoint scrolled;
    QScrollBar* horizontalBar = nullptr;
    QScrollBar* verticalBar = nullptr;
    QMetaObject::Connection followingFocus;
};

// The frame moved, and if it must then shrunk, to lie inside the available area; unchanged when
// it lies inside already.
QRect FitFrameInside(const QRect& frame, const QRect& available);
