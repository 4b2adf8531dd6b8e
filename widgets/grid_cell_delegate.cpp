// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid_cell_delegate.h"

#include "string_grid.h"
#include "text_length.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

TGridCellDelegate::TGridCellDelegate(TStringGrid* grid)
    : QStyledItemDelegate(grid)
    , grid(grid) {}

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

QWidget* TGridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                         const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setMaxLength(MaxTextLength);
    // The cell's text follows the editor keystroke by keystroke, not only when editing ends.
    connect(editor, &QLineEdit::textEdited, editor,
            [this, editor, cell = QPersistentModelIndex(index)] {
                if (cell.isValid()) {
                    grid->model()->setData(cell, editor->text(), Qt::EditRole);
                }
            });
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

bool TGridCellDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        if (auto* editor = qobject_cast<QLineEdit*>(watched)) {
            if (grid->HandleKey(*static_cast<QKeyEvent*>(event), editor)) {
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}
