// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid_cell_delegate.h"

#include "grid_accessible.h"
#include "line_edit_accessible.h"
#include "qt_string_grid.h"
#include "text_length.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <utility>

namespace {

// Room the editor and the painted cell keep between the text and the cell's edges.
constexpr int TextMargins = 6;
// A tip shows this many characters a line, and at most this many lines.
constexpr qsizetype TipLineChars = 64;
constexpr qsizetype TipLines = 64;

bool FitsCell(const QFontMetrics& metrics, const QString& text, int cellWidth) {
    // No glyph is narrower than a pixel, so a long text is not measured at all.
    return text.size() <= cellWidth && metrics.horizontalAdvance(text) <= cellWidth - TextMargins;
}

} // namespace

// The cell's text as rich text that shows every character as typed: markup in it stays text.
// A text past the tip's room ends in an ellipsis.
QString GridCellTip(const QString& text) {
    QStringList lines;
    for (qsizetype from = 0; from < text.size() && lines.size() < TipLines; from += TipLineChars) {
        lines.push_back(text.mid(from, TipLineChars).toHtmlEscaped());
    }
    if (text.size() > TipLineChars * TipLines) {
        lines.back() += QChar(0x2026);
    }
    return QStringLiteral("<p style='white-space:pre'>") + lines.join(QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}

TGridCellDelegate::TGridCellDelegate(QtStringGrid* grid)
    : QStyledItemDelegate(grid)
    , grid(grid)
    , gridViewport(grid->viewport()) {
    grid->viewport()->installEventFilter(this);
}

void TGridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    if (!grid->IsFixed(index.column(), index.row())) {
        // The viewport is see-through, so the space past the last column shows the form.
        painter->fillRect(option.rect, option.palette.base());
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QPalette& palette = option.palette;
    const QRect cell = option.rect;
    painter->fillRect(cell, palette.color(QPalette::Button));
    // A raised edge, as fixed cells have always been drawn.
    painter->setPen(palette.color(QPalette::Light));
    painter->drawLine(cell.topLeft(), cell.topRight());
    painter->drawLine(cell.topLeft(), cell.bottomLeft());
    painter->setPen(palette.color(QPalette::Mid));
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->setPen(palette.color(QPalette::ButtonText));
    painter->drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data().toString());
}

void TGridCellDelegate::initStyleOption(QStyleOptionViewItem* option,
                                        const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The style lays the whole text out to elide it; a cell shows no more characters than it is
    // pixels wide, so a pasted mebibyte is cut to that before it is drawn.
    const qsizetype room = option->rect.width() + 1;
    if (option->text.size() > room) {
        option->text.truncate(room);
    }
}

void TGridCellDelegate::NameEditor(QLineEdit& editor, const QModelIndex& cell) const {
    const QString name = GridCellAccessibleName(cell, grid->RowCount() - grid->FixedRows());
    // An equal name set again would still be told to screen readers as a change.
    if (editor.accessibleName() != name) {
        editor.setAccessibleName(name);
    }
}

QWidget* TGridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                         const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setMaxLength(MaxTextLength);
    // The cell's text follows the editor keystroke by keystroke, not only when editing ends.
    connect(editor, &QLineEdit::textEdited, editor,
            [this, editor, cell = QPersistentModelIndex(index)] {
                if (cell.isValid()) {
                    grid->SelectOnlyCurrent();
                    grid->model()->setData(cell, editor->text(), Qt::EditRole);
                }
            });

    NameEditor(*editor, index);
    grid->EditorCreated(editor);
    return editor;
}

void TGridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* line = static_cast<QLineEdit*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    // The model echoes every keystroke back; resetting equal text would move the caret.
    if (line->text() != text) {
        line->setText(text);
    }
}

bool TGridCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid()) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    if (FitsCell(option.fontMetrics, text, option.rect.width())) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(event->globalPos(), GridCellTip(text), view->viewport(), option.rect);
    }
    return true;
}

bool TGridCellDelegate::eventFilter(QObject* watched, QEvent* event) {
    auto* line = qobject_cast<QLineEdit*>(watched);
    if (line != nullptr && event->type() == QEvent::MouseButtonDblClick) {
        // The whole number, its sign included, not the word under the pointer.
        QtStringGrid::SelectWholeText(*line);
        return true;
    }
    if (line != nullptr && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (FitsCell(line->fontMetrics(), line->text(), line->width())) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), GridCellTip(line->text()), line);
        }
        return true;
    }
    if (line != nullptr && event->type() == QEvent::FocusIn) {
        // Coming to the cell from anywhere selects its whole text, as moving to it does, so
        // typing replaces it; back from another window or a menu it keeps its selection.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            QtStringGrid::SelectWholeText(*line);
        }
        // A press gives the focus before it arrives itself: here, or at the grid's viewport.
        focusedByPress = reason == Qt::MouseFocusReason;
        // The editor stays open while the focus is away, and its text may have changed since it
        // was named: Qt tells of the focus after this, with the name it has by then.
        if (line == grid->InplaceEditor()) {
            NameEditor(*line, grid->currentIndex());
        }
        RetellFocus(*line);
    }
    if (watched == gridViewport && event->type() == QEvent::MouseButtonPress) {
        focusedByPress = false;
    }
    if (line != nullptr && event->type() == QEvent::MouseButtonPress) {
        // A press starts afresh: an editor closed in the middle of a drag never saw its release.
        drag = Drag::None;
        grid->SelectOnlyCurrent();
        // The click that brings the focus selects; only a click in a focused cell places the
        // caret.
        if (std::exchange(focusedByPress, false) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            drag = Drag::Kept;
            return true;
        }
    }
    if (line != nullptr && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        const QPoint at = move->position().toPoint();
        // The editor covers the current cell, so a block dragged from it starts here: once the
        // pointer leaves the cell, the drag selects cells, not text.
        if ((move->buttons() & Qt::LeftButton) &&
            (drag == Drag::Block || !line->rect().contains(at))) {
            drag = Drag::Block;
            grid->DragBlockTo(line->mapTo(grid->viewport(), at));
            return true;
        }
        if (drag == Drag::Kept) {
            return true;
        }
    }
    if (line != nullptr && event->type() == QEvent::MouseButtonRelease && drag != Drag::None) {
        drag = Drag::None;
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        if (auto* editor = qobject_cast<QLineEdit*>(watched)) {
            if (grid->HandleKey(*static_cast<QKeyEvent*>(event), editor)) {
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}
