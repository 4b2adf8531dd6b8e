// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QLocale>
#include <QMimeData>
#include <QTextCursor>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Paragraphs up to this long are shown as they are, laid out and wrapped by Qt.
constexpr qsizetype LongParagraph = qsizetype{1} << 16;
// The lines of a long paragraph go into blocks of about this many characters: a block is laid
// out whole when any of it is seen, and a document of many small blocks costs more to build.
constexpr qsizetype BlockChars = 4096;

// Where a text view ends a paragraph: at "\n", "\r" and the paragraph separator, "\r\n" as one.
bool EndsParagraph(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
}

// A line may not start inside a character or before a mark that belongs to the one before it.
bool StartsCharacter(QChar c) {
    return !c.isLowSurrogate() && !c.isMark();
}

// The advance of each UTF-16 unit, measured once each: a long paste repeats a few characters.
class Advances {
public:
    explicit Advances(const QFont& font)
        : metrics(font)
        , widths(0x10000, -1.0F) {}

    qreal Of(QChar c) {
        float& width = widths[c.unicode()];
        if (width < 0) {
            // Half of a surrogate pair counts as the whole character's width.
            width = c.isSurrogate() ? static_cast<float>(metrics.maxWidth()) / 2
                                    : static_cast<float>(metrics.horizontalAdvance(c));
        }
        return width;
    }

private:
    QFontMetricsF metrics;
    std::vector<float> widths;
};

// A screen reader is given the message as it is, its offsets the message's own, not the view's
// text with the breaks of its long paragraphs.
class TMessageViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TMessageViewAccessible(TMessageView* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? View()->Message() : QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        const QTextCursor cursor = View()->textCursor();
        if (selectionIndex == 0 && cursor.hasSelection()) {
            *startOffset = Offset(cursor.selectionStart());
            *endOffset = Offset(cursor.selectionEnd());
        }
    }
    int selectionCount() const override { return View()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            QTextCursor cursor = View()->textCursor();
            cursor.clearSelection();
            View()->setTextCursor(cursor);
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) {
            QTextCursor cursor = View()->textCursor();
            cursor.setPosition(View()->ViewPosition(startOffset));
            cursor.setPosition(View()->ViewPosition(endOffset), QTextCursor::KeepAnchor);
            View()->setTextCursor(cursor);
        }
    }
    int cursorPosition() const override { return Offset(View()->textCursor().position()); }
    void setCursorPosition(int position) override {
        QTextCursor cursor = View()->textCursor();
        cursor.setPosition(View()->ViewPosition(position));
        View()->setTextCursor(cursor);
    }
    QString text(int startOffset, int endOffset) const override {
        const QString& message = View()->Message();
        const qsizetype from = std::clamp<qsizetype>(startOffset, 0, message.size());
        const qsizetype to = std::clamp<qsizetype>(endOffset, from, message.size());
        return message.sliced(from, to - from);
    }
    int characterCount() const override { return static_cast<int>(View()->Message().size()); }
    QRect characterRect(int offset) const override {
        QTextCursor cursor(View()->document());
        cursor.setPosition(View()->ViewPosition(offset));
        const QRect caret = View()->cursorRect(cursor);
        const QString& message = View()->Message();
        const int width = offset >= 0 && offset < message.size()
                              ? View()->fontMetrics().horizontalAdvance(message[offset])
                              : 0;
        return {View()->viewport()->mapToGlobal(caret.topLeft()), QSize(width, caret.height())};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint at = View()->viewport()->mapFromGlobal(point);
        return Offset(View()->cursorForPosition(at).position());
    }
    void scrollToSubstring(int startIndex, int /*endIndex*/) override {
        setCursorPosition(startIndex);
        View()->ensureCursorVisible();
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // One run over the whole text: it has one font and one language.
        *startOffset = 0;
        *endOffset = std::max(characterCount(), offset);
        return QStringLiteral("language:") +
               View()->locale().name().replace(QLatin1Char('_'), QLatin1Char('-')) +
               QLatin1Char(';');
    }

private:
    TMessageView* View() const { return static_cast<TMessageView*>(widget()); }
    int Offset(int position) const { return static_cast<int>(View()->MessageOffset(position)); }
};

QAccessibleInterface* MessageViewAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("QPlainTextEdit")) {
        if (auto* view = dynamic_cast<TMessageView*>(object)) {
            return new TMessageViewAccessible(view);
        }
    }
    return nullptr;
}

} // namespace

TMessageView::TMessageView(QWidget* parent)
    : QPlainTextEdit(parent) {
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(MessageViewAccessible);
        return true;
    }();
    (void)accessibleInstalled;
}

void TMessageView::SetMessage(const QString& text) {
    message = text;
    inserted.clear();
    collapsed.clear();
    // A line is kept a character's width short of the view, so that Qt, measuring the line
    // with kerning, never wraps it once more.
    const QFontMetricsF metrics(font());
    const qreal room =
        std::max<qreal>(metrics.maxWidth(), viewport()->width() - metrics.averageCharWidth() * 2);
    std::optional<Advances> advances;
    QString shown;
    shown.reserve(text.size() + text.size() / 16);
    qsizetype paragraph = 0;
    while (paragraph < text.size()) {
        qsizetype end = paragraph;
        while (end < text.size() && !EndsParagraph(text[end])) {
            ++end;
        }
        if (end - paragraph <= LongParagraph) {
            shown += QStringView(text).sliced(paragraph, end - paragraph);
        } else {
            if (!advances) {
                advances.emplace(font());
            }
            qreal width = 0;
            qsizetype blockStart = shown.size();
            for (qsizetype i = paragraph; i < end; ++i) {
                const QChar c = text[i];
                const qreal advance = advances->Of(c);
                if (width + advance > room && width > 0 && StartsCharacter(c)) {
                    // A line break inside a block; a new block once this one is full.
                    const bool newBlock = shown.size() - blockStart >= BlockChars;
                    inserted.push_back(shown.size());
                    shown += newBlock ? QChar(QLatin1Char('\n')) : QChar(QChar::LineSeparator);
                    if (newBlock) {
                        blockStart = shown.size();
                    }
                    width = 0;
                }
                shown += c;
                width += advance;
            }
        }
        if (end < text.size()) {
            if (text[end] == QLatin1Char('\r') && end + 1 < text.size() &&
                text[end + 1] == QLatin1Char('\n')) {
                collapsed.push_back(shown.size());
                ++end;
            }
            shown += text[end];
        }
        paragraph = end + 1;
    }
    setPlainText(shown);
}

qsizetype TMessageView::MessageOffset(int position) const {
    const auto before = [position](const std::vector<qsizetype>& places) {
        return std::lower_bound(places.begin(), places.end(), qsizetype{position}) - places.begin();
    };
    return std::clamp<qsizetype>(position - before(inserted) + before(collapsed), 0,
                                 message.size());
}

int TMessageView::ViewPosition(qsizetype offset) const {
    // The first place in the view at or after the message's offset.
    qsizetype low = 0;
    qsizetype high = document()->characterCount() - 1;
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (MessageOffset(static_cast<int>(middle)) < offset) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return static_cast<int>(low);
}

QString TMessageView::MessageText(int from, int to) const {
    const qsizetype begin = MessageOffset(std::min(from, to));
    return message.sliced(begin, MessageOffset(std::max(from, to)) - begin);
}

QMimeData* TMessageView::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    auto data = std::make_unique<QMimeData>();
    data->setText(MessageText(cursor.selectionStart(), cursor.selectionEnd()));
    return data.release();
}
