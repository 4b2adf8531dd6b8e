// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_view.h"

#include <QFontMetricsF>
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

} // namespace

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
