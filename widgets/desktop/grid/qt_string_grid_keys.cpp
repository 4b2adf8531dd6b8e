// SPDX-License-Identifier: GPL-3.0-or-later
// Which key does what in the grid, and in its editor before the editor sees it.
#include "qt_string_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <optional>

void QtStringGrid::keyPressEvent(QKeyEvent* event) {
    // A key the cell editor left unused comes on up to the grid; HandleKey has had it already.
    if (editor != nullptr && QApplication::focusWidget() == editor) {
        event->ignore();
        return;
    }
    if (!HandleKey(*event, nullptr)) {
        QTableWidget::keyPressEvent(event);
    }
}

// The one way out of a grid that keeps Tab for itself: Ctrl+Tab, as in Qt's text editors.
void QtStringGrid::LeaveGrid(bool forward) {
    QWidget* next = this;
    do {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    } while (next != this && (isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus) ||
                              !next->isVisibleTo(window()) || !next->isEnabled()));
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool QtStringGrid::Move(grid_rules::GridKey key, const QLineEdit* keyEditor) {
    const grid_rules::GridPlace place{
        .col = Col(), .fixedCols = fixedCols, .colCount = ColCount(), .tabs = options.Has(goTabs)};
    std::optional<grid_rules::EditorCaret> caret;
    if (keyEditor != nullptr) {
        caret = grid_rules::EditorCaret{
            .length = static_cast<std::size_t>(keyEditor->text().size()),
            .position = static_cast<std::size_t>(keyEditor->cursorPosition()),
            .selectionLength = static_cast<std::size_t>(keyEditor->selectedText().size())};
    }
    const auto move = grid_rules::MoveForKey(key, place, caret ? &*caret : nullptr);
    if (!move) {
        return false;
    }
    switch (move->kind) {
    case grid_rules::GridMove::Kind::ToCol:
        SetCol(move->col);
        break;
    case grid_rules::GridMove::Kind::LeaveForward:
        LeaveGrid(true);
        break;
    case grid_rules::GridMove::Kind::LeaveBackward:
        LeaveGrid(false);
        break;
    }
    return true;
}

namespace {

// The character a key types. Some platforms leave the text of the control keys empty; their
// character comes from the key code, as the desktop's keyboards give it.
QString KeyText(const QKeyEvent& event) {
    if (!event.text().isEmpty()) {
        return event.text();
    }
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    default:
        return {};
    }
}

// The grid's move keys as the shared rule names them; nothing for any other key.
std::optional<grid_rules::GridKey> GridKeyOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool control = (modifiers & Qt::ControlModifier) != 0;
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool backwards = event.key() == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
        if (control) {
            return backwards ? grid_rules::GridKey::LeaveBackward
                             : grid_rules::GridKey::LeaveForward;
        }
        return backwards ? grid_rules::GridKey::BackTab : grid_rules::GridKey::Tab;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
        if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return std::nullopt;
        }
        return event.key() == Qt::Key_Left ? grid_rules::GridKey::Left : grid_rules::GridKey::Right;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!control) {
            return std::nullopt;
        }
        return event.key() == Qt::Key_Home ? grid_rules::GridKey::CtrlHome
                                           : grid_rules::GridKey::CtrlEnd;
    default:
        return std::nullopt;
    }
}

} // namespace

bool QtStringGrid::HandleKey(const QKeyEvent& event, QLineEdit* keyEditor) {
    const std::optional<grid_rules::GridKey> gridKey = GridKeyOf(event);
    const bool leaving = gridKey == grid_rules::GridKey::LeaveForward ||
                         gridKey == grid_rules::GridKey::LeaveBackward;
    // Ctrl+Tab leaves the grid before it is a character.
    if (leaving) {
        return Move(*gridKey, keyEditor);
    }

    const QString text = KeyText(event);
    if (!text.isEmpty()) {
        const QChar typed = text.front();
        QChar changed = typed;
        if (OnKeyPress) {
            OnKeyPress(changed);
        }
        if (changed.isNull()) {
            return true;
        }
        if (changed != typed) {
            if (keyEditor != nullptr) {
                keyEditor->insert(QString(changed));
            }
            return true;
        }
    }

    if (gridKey && Move(*gridKey, keyEditor)) {
        return true;
    }
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // The editor stays open on its cell; OnKeyPress has had the key.
        return keyEditor != nullptr;
    default:
        if (event.matches(QKeySequence::Undo)) {
            return UndoPaste();
        }
        if (event.matches(QKeySequence::Redo)) {
            return RedoPaste();
        }
        if (event.matches(QKeySequence::Copy)) {
            return CopyBlock();
        }
        if (event.matches(QKeySequence::Paste)) {
            return PasteBlock(QGuiApplication::clipboard()->text(), keyEditor);
        }
        return false;
    }
}
