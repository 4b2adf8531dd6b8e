// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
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
        if (auto* form = dynamic_cast<QtForm*>(object)) {
            return new QAccessibleWidget(form, QAccessible::Window);
        }
    }
    return nullptr;
}

} // namespace

QtForm::QtForm() {
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(FormAccessible);
        return true;
    }();
    (void)accessibleInstalled;
    setAutoFillBackground(true);
    // A control reached by the keyboard while scrolled out of sight is scrolled into it.
    followingFocus = connect(qApp, &QApplication::focusChanged, this,
                             [this](QWidget* /*old*/, QWidget* now) { ShowFocused(now); });
}

// The controls, closed as the form goes, move the focus; the form is no longer there to follow.
QtForm::~QtForm() {
    disconnect(followingFocus);
}

QColor QtForm::Color() const {
    return palette().color(QPalette::Window);
}

void QtForm::SetColor(const QColor& color) {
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

void QtForm::SetBounds(int left, int top, int width, int height) {
    outerBounds = QRect(left, top, width, height);
    frameFit = FrameFit::None;
    resize(width, height);
    move(left, top);
    FitClientToFrame();
}

void QtForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FitClientToFrame();
}

void QtForm::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    FitClientToFrame();
}

void QtForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitClientToFrame();
    UpdateScrollBars();
}

QRect QtForm::Viewport(bool* horizontal, bool* vertical) const {
    const QSize client = size();
    const QSize designed = designedClient.isValid() ? designedClient : client;
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool across = client.width() < designed.width();
    bool down = client.height() < designed.height();
    // Each bar takes room from the other direction.
    down = down || (across && client.height() - extent < designed.height());
    across = across || (down && client.width() - extent < designed.width());
    down = down || (across && client.height() - extent < designed.height());
    if (horizontal != nullptr) {
        *horizontal = across;
    }
    if (vertical != nullptr) {
        *vertical = down;
    }
    return {0, 0, client.width() - (down ? extent : 0), client.height() - (across ? extent : 0)};
}

QRect QtForm::ContentRect() const {
    bool across = false;
    bool down = false;
    const QRect viewport = Viewport(&across, &down);
    const QSize content(across ? designedClient.width() : viewport.width(),
                        down ? designedClient.height() : viewport.height());
    return {-scrolled, content};
}

void QtForm::UpdateScrollBars() {
    bool across = false;
    bool down = false;
    const QRect viewport = Viewport(&across, &down);
    const auto place = [this](QScrollBar*& bar, Qt::Orientation direction, bool wanted,
                              const QRect& where, int range, int page) {
        if (!wanted) {
            if (bar != nullptr) {
                bar->setValue(0);
                bar->hide();
            }
            return;
        }
        if (bar == nullptr) {
            bar = new QScrollBar(direction, this);
            bar->setFocusPolicy(Qt::NoFocus);
            connect(bar, &QScrollBar::valueChanged, this, [this] {
                ScrollTo({horizontalBar != nullptr ? horizontalBar->value() : 0,
                          verticalBar != nullptr ? verticalBar->value() : 0});
            });
        }
        bar->setGeometry(where);
        bar->setRange(0, range);
        bar->setPageStep(page);
        bar->setSingleStep(20);
        bar->show();
        bar->raise();
    };
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    place(horizontalBar, Qt::Horizontal, across,
          {0, viewport.bottom() + 1, viewport.width(), extent},
          designedClient.width() - viewport.width(), viewport.width());
    place(verticalBar, Qt::Vertical, down, {viewport.right() + 1, 0, extent, viewport.height()},
          designedClient.height() - viewport.height(), viewport.height());
}

void QtForm::ScrollTo(QPoint offset) {
    const QPoint step = offset - scrolled;
    if (step.isNull()) {
        return;
    }
    scrolled = offset;
    for (QObject* child : children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control != nullptr && !control->isWindow() && control != horizontalBar &&
            control != verticalBar) {
            control->move(control->pos() - step);
        }
    }
}

void QtForm::ShowFocused(QWidget* focused) {
    if (focused == nullptr || !isAncestorOf(focused) || focused->isWindow()) {
        return;
    }
    const QRect viewport = Viewport();
    const QRect shown(focused->mapTo(this, QPoint(0, 0)), focused->size());
    const auto follow = [](QScrollBar* bar, int start, int end, int viewStart, int viewEnd) {
        if (bar == nullptr || bar->isHidden()) {
            return;
        }
        // The control's start is kept in sight when the whole of it cannot be.
        if (end > viewEnd) {
            bar->setValue(bar->value() + std::min(end - viewEnd, start - viewStart));
        } else if (start < viewStart) {
            bar->setValue(bar->value() - (viewStart - start));
        }
    };
    follow(horizontalBar, shown.left(), shown.right(), viewport.left(), viewport.right());
    follow(verticalBar, shown.top(), shown.bottom(), viewport.top(), viewport.bottom());
}

void QtForm::wheelEvent(QWheelEvent* event) {
    QScrollBar* bar =
        verticalBar != nullptr && !verticalBar->isHidden() ? verticalBar : horizontalBar;
    if (bar != nullptr && !bar->isHidden()) {
        QApplication::sendEvent(bar, event);
        return;
    }
    QWidget::wheelEvent(event);
}

bool QtForm::event(QEvent* event) {
    // A window manager that frames the window where it was asked to put it moves nothing; by the
    // time it activates the window its frame is known.
    if (event->type() == QEvent::WindowActivate) {
        FitClientToFrame();
    }
    return QWidget::event(event);
}

void QtForm::FitClientToFrame() {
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
    designedClient = outerBounds.size() - (frame.size() - client.size());
    // At a high scale the designed frame can pass the screen's edges, its close button with it.
    const QRect target =
        FitFrameInside(outerBounds, screen() ? screen()->availableGeometry() : QRect());
    resize(target.width() - (frame.width() - client.width()),
           target.height() - (frame.height() - client.height()));
    move(target.topLeft());
    UpdateScrollBars();
}
