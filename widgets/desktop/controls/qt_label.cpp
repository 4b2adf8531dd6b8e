// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_label.h"

#include "announcement.h"
#include "qt_form.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <limits>

QtLabel::QtLabel(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
}

QString WrapAtBlanks(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (metrics.horizontalAdvance(line) <= width) {
            continue;
        }
        QString wrapped;
        qsizetype lineStart = 0;
        qsizetype lastBlank = -1;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i] != QLatin1Char(' ')) {
                continue;
            }
            const qsizetype start = lineStart;
            if (lastBlank > start &&
                metrics.horizontalAdvance(line.mid(start, i - start)) > width) {
                // Break at the blank before this word; the blank becomes the line break.
                wrapped += line.mid(start, lastBlank - start) + QLatin1Char('\n');
                lineStart = lastBlank + 1;
            }
            lastBlank = i;
        }
        if (lastBlank > lineStart && metrics.horizontalAdvance(line.mid(lineStart)) > width) {
            wrapped += line.mid(lineStart, lastBlank - lineStart) + QLatin1Char('\n');
            lineStart = lastBlank + 1;
        }
        line = wrapped + line.mid(lineStart);
    }
    return lines.join(QLatin1Char('\n'));
}

void QtLabel::SetCaption(const QString& text) {
    caption = text;
    ShowCaption();
    FitRoom();
    // A caption that changes while the window is in use is news, as a status line's is: a screen
    // reader says it, or that it is now blank.
    if (isVisible() && window()->isActiveWindow()) {
        AnnounceToScreenReader(*this, text.trimmed().isEmpty() ? QStringLiteral("пусто") : text);
    }
}

void QtLabel::ShowCaption() {
    // Qt draws a bare carriage return as a blank; the caption keeps it, the display breaks there.
    QString shown = caption;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A line wider than the room up to the parent's right edge breaks between its words.
    if (parentWidget() != nullptr) {
        const int room = ContentRight() - x();
        QString wrapped = WrapAtBlanks(shown, fontMetrics(), room);
        // Too tall for its room, the text scrolls, and the scroll bar takes room on the right.
        if (contentsMargins().top() + InkHeight(wrapped, fontMetrics()) > RoomBelow(room)) {
            wrapped = WrapAtBlanks(shown, fontMetrics(),
                                   room - style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        }
        shown = wrapped;
    }
    if (text() != shown) {
        setText(shown);
        FitRoom();
    }
}

int QtLabel::ContentRight() const {
    // A form smaller than its design scrolls; its controls keep the designed room.
    if (const auto* form = dynamic_cast<const QtForm*>(parentWidget())) {
        return form->ContentRect().right() + 1;
    }
    return parentWidget()->width();
}

int QtLabel::RoomBelow(int width) const {
    int room = std::numeric_limits<int>::max();
    if (parentWidget() == nullptr) {
        return room;
    }
    const QRect across(x(), y(), width, 1);
    for (const QObject* child : parentWidget()->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        // A scroll bar of the parent's own lies over its edge, not below the label.
        if (sibling == nullptr || sibling == this || sibling->isWindow() ||
            !sibling->isVisibleTo(parentWidget()) || qobject_cast<const QScrollBar*>(sibling)) {
            continue;
        }
        const QRect other = sibling->geometry();
        if (other.top() > y() && other.left() <= across.right() && other.right() >= x()) {
            room = std::min(room, other.top() - y());
        }
    }
    return room;
}

int InkHeight(const QString& text, const QFontMetrics& metrics) {
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty()) {
        lines.pop_back();
    }
    if (lines.isEmpty()) {
        return 0;
    }
    const int lastBaseline =
        static_cast<int>(lines.size() - 1) * metrics.lineSpacing() + metrics.ascent();
    return lastBaseline + std::max(0, metrics.tightBoundingRect(lines.back()).bottom()) + 1;
}

void QtLabel::FitRoom() {
    const QSize natural = sizeHint();
    const int room = RoomBelow(natural.width());
    const int drawn = contentsMargins().top() + InkHeight(text(), fontMetrics());
    if (natural.height() <= room || drawn <= room) {
        if (scroller != nullptr) {
            scroller->hide();
        }
        resize(natural.width(), std::min(natural.height(), room));
        return;
    }
    if (scroller == nullptr) {
        scroller = new QScrollBar(Qt::Vertical, this);
        connect(scroller, &QScrollBar::valueChanged, this, [this] { update(); });
    }
    const int barWidth = scroller->sizeHint().width();
    resize(natural.width() + barWidth, room);
    scroller->setGeometry(natural.width(), 0, barWidth, room);
    scroller->setRange(0, drawn - room);
    scroller->setPageStep(room);
    scroller->setSingleStep(fontMetrics().lineSpacing());
    scroller->show();
}

bool QtLabel::Scrolls() const {
    return scroller != nullptr && !scroller->isHidden();
}

void QtLabel::paintEvent(QPaintEvent* event) {
    if (!Scrolls()) {
        QLabel::paintEvent(event);
        return;
    }
    // The text drawn as the label draws it, moved up by the scrolled distance and cut off at
    // the scroll bar.
    QPainter painter(this);
    QRect area = contentsRect();
    area.setRight(scroller->x() - 1);
    painter.setClipRect(area);
    area.translate(0, -scroller->value());
    area.setHeight(area.height() + scroller->maximum());
    const auto flags = static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment()));
    style()->drawItemText(&painter, area, flags, palette(), isEnabled(), text(), foregroundRole());
}

void QtLabel::wheelEvent(QWheelEvent* event) {
    if (Scrolls()) {
        QApplication::sendEvent(scroller, event);
        return;
    }
    QLabel::wheelEvent(event);
}

bool QtLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && !caption.isEmpty()) {
        ShowCaption();
    }
    return QLabel::eventFilter(watched, event);
}
