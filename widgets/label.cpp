// SPDX-License-Identifier: GPL-3.0-or-later
#include "label.h"

#include "announcement.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStringList>

TLabel::TLabel(QWidget* parent)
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

void TLabel::SetCaption(const QString& text) {
    caption = text;
    ShowCaption();
    adjustSize();
    // A caption that changes while the window is in use is news, as a status line's is: a screen
    // reader says it, or that it is now blank.
    if (isVisible() && window()->isActiveWindow()) {
        AnnounceToScreenReader(*this, text.trimmed().isEmpty() ? QStringLiteral("пусто") : text);
    }
}

void TLabel::ShowCaption() {
    // Qt draws a bare carriage return as a blank; the caption keeps it, the display breaks there.
    QString shown = caption;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A line wider than the room up to the parent's right edge breaks between its words.
    if (parentWidget() != nullptr) {
        shown = WrapAtBlanks(shown, fontMetrics(), parentWidget()->width() - x());
    }
    if (text() != shown) {
        setText(shown);
        adjustSize();
    }
}

bool TLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && !caption.isEmpty()) {
        ShowCaption();
    }
    return QLabel::eventFilter(watched, event);
}
