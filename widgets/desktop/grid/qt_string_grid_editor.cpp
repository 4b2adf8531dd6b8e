// SPDX-License-Identifier: GPL-3.0-or-later
// The current cell's editor: opened and closed as the current cell moves, and given the focus.
#include "qt_string_grid.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <utility>

bool QtStringGrid::HasFocusWithin() const {
    const QWidget* focused = QApplication::focusWidget();
    return focused != nullptr && (focused == this || isAncestorOf(focused));
}

void QtStringGrid::UpdateEditor() {
    const QModelIndex current = currentIndex();
    const bool wanted = options.Has(goAlwaysShowEditor) && options.Has(goEditing) &&
                        current.isValid() && !IsFixed(current.column(), current.row());
    if (editorCell.isValid() && (!wanted || editorCell != current)) {
        // Forget the old editor first: closing it moves the focus, which can bring us back here.
        const QPersistentModelIndex closing = std::exchange(editorCell, QPersistentModelIndex());
        editor = nullptr;
        if (HasFocusWithin()) {
            setFocus(Qt::OtherFocusReason);
        }
        QAbstractItemView::closePersistentEditor(closing);
    }
    if (wanted && !editorCell.isValid()) {
        const bool hadFocus = HasFocusWithin();
        editorCell = current;
        QAbstractItemView::openPersistentEditor(current);
        if (editor) {
            SelectWholeText(*editor);
            if (hadFocus) {
                editor->setFocus(Qt::OtherFocusReason);
            }
        }
    }
}

void QtStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableWidget::currentChanged(current, previous);
    UpdateEditor();
}

void QtStringGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    if (editor && !passingFocus) {
        const QScopedValueRollback passing(passingFocus, true);
        editor->setFocus(event->reason());
    }
}

// While the editor is open the grid only passes input method events on to it. The view's own
// handling would move the focus to the editor, and an input method that commits to the focused
// widget on every focus move (Wayland's) sends the next event straight back here, without end.
void QtStringGrid::inputMethodEvent(QInputMethodEvent* event) {
    if (!editor) {
        QTableWidget::inputMethodEvent(event);
        return;
    }
    if (!passingInputMethod) {
        const QScopedValueRollback passing(passingInputMethod, true);
        QApplication::sendEvent(editor, event);
    }
    event->accept();
}

// An input method that still sees the grid as focused asks about the editor's text and caret.
QVariant QtStringGrid::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (!editor) {
        return QTableWidget::inputMethodQuery(query);
    }
    QVariant answer = editor->inputMethodQuery(query);
    const QPoint offset = editor->mapTo(this, QPoint(0, 0));
    switch (answer.typeId()) {
    case QMetaType::QRect:
        return answer.toRect().translated(offset);
    case QMetaType::QRectF:
        return answer.toRectF().translated(offset);
    default:
        return answer;
    }
}

// The right press has made the cell current and opened its editor; its menu opens at once.
void QtStringGrid::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex clicked = indexAt(event->pos());
    if (editor == nullptr || !clicked.isValid() || clicked != currentIndex()) {
        QTableWidget::contextMenuEvent(event);
        return;
    }
    const QPoint at = editor->mapFromGlobal(event->globalPos());
    QContextMenuEvent forwarded(event->reason(), at, event->globalPos(), event->modifiers());
    QApplication::sendEvent(editor, &forwarded);
}

void QtStringGrid::SelectWholeText(QLineEdit& line) {
    // Anchored at the end with the caret at the start, so a text wider than the cell shows its
    // start, sign included.
    line.setSelection(static_cast<int>(line.text().size()), -static_cast<int>(line.text().size()));
}
