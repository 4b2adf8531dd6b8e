// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPalette>
#include <QScreen>
#include <algorithm>

QRect FitFrameInside(const QRect& frame, const QRect& available) {
    if (available.isEmpty() || available.contains(frame)) {
        return frame;
    }
    // Moved first, so the window keeps its size wherever it can.
    const QSize size = frame.size().boundedTo(available.size());
    const int left =
        std::clamp(frame.left(), available.left(), available.right() - size.width() + 1);
    const int top =
        std::clamp(frame.top(), available.top(), available.bottom() - size.height() + 1);
    return {QPoint(left, top), size};
}

namespace {

// A top-level form is a frame to a screen reader, as a main window is, not a bare panel: its
// title is then the window's title.
QAccessibleInterface* FormAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("QWidget")) {
        if (auto* form = dynamic_cast<TForm*>(object)) {
            return new QAccessibleWidget(form, QAccessible::Window);
        }
    }
    return nullptr;
}

} // namespace

TForm::TForm() {
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(FormAccessible);
        return true;
    }();
    (void)accessibleInstalled;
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
    frameFit = FrameFit::None;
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

bool TForm::event(QEvent* event) {
    // A window manager that frames the window where it was asked to put it moves nothing; by the
    // time it activates the window its frame is known.
    if (event->type() == QEvent::WindowActivate) {
        FitClientToFrame();
    }
    return QWidget::event(event);
}

void TForm::FitClientToFrame() {
    if (frameFit == FrameFit::WithFrame || outerBounds.isNull() || !isVisible()) {
        return;
    }
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    // Fitted at once as if there were no frame, since there may never be one (no window
    // manager), and once more when a window manager has framed the window.
    const bool framed = frame != client;
    if (!framed && frameFit == FrameFit::WithoutFrame) {
        return;
    }
    frameFit = framed ? FrameFit::WithFrame : FrameFit::WithoutFrame;
    // At a high scale the designed frame can pass the screen's edges, its close button with it.
    const QRect target =
        FitFrameInside(outerBounds, screen() ? screen()->availableGeometry() : QRect());
    resize(target.width() - (frame.width() - client.width()),
           target.height() - (frame.height() - client.height()));
    move(target.topLeft());
}
