// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "font.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

// A top-level window. Its bounds are its outer size, frame included, as the window manager
// draws it; its colour fills the client area and its font is the one its controls inherit.
class TForm : public QWidget {
public:
    TForm();

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    QColor Color() const;
    void SetColor(const QColor& color);

    void SetFont(const TFont& font) { ApplyFont(*this, font); }

    // Outer frame: left and top on the screen, width and height with title bar and borders.
    void SetBounds(int left, int top, int width, int height);
    QRect Bounds() const { return outerBounds; }

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The frame is known only once a window manager has decorated the window; without one the
    // frame is the client area, for good.
    void FitClientToFrame();

    enum class FrameFit { None, WithoutFrame, WithFrame };

    QRect outerBounds;
    FrameFit frameFit = FrameFit::None;
};

// The frame moved, and if it must then shrunk, to lie inside the available area; unchanged when
// it lies inside already.
QRect FitFrameInside(const QRect& frame, const QRect& available);
