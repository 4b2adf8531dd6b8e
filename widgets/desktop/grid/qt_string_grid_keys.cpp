// SPDX-License-Identifier: GPL-3.0-or-later
// Which key does what in the grid, and in its editor before the editor sees it.
#include "application.h"
#include "string_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

void TStringGrid::keyPressEvent(QKeyEvent* event) {
    // A key the cell editor left unused comes on up to the grid; HandleKey has had it already.
    if (editor != nullptr && QApplication::focusWidget() == editor) {
        event->ignore();
        return;
    }
    if (!HandleKey(*event, nullptr)) {
        QTableWidget::keyPressEvent(event);
    }
}

void TStringGrid::MoveCol(int step, bool wrap) {
    int col = Col() + step;
    if (col >= ColCount()) {
        col = wrap ? fixedCols : ColCount() - 1;
    } else if (col < fixedCols) {
        col = wrap ? ColCount() - 1 : fixedCols;
    }
    SetCol(col);
}

// The one way out of a grid that keeps Tab for itself: Ctrl+Tab, as in Qt's text editors.
void TStringGrid::LeaveGrid(bool forward) {
    QWidget* next = this;
    do {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    } while (next != this && (isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus) ||
                              !next->isVisibleTo(window()) || !next->isEnabled()));
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

namespace {

// The character a key types. Some platforms (the browser's) leave the text of the control keys
// empty; their character comes from the key code, as the desktop's keyboards give it.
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

} // namespace

bool TStringGrid::HandleKey(const QKeyEvent& event, QLineEdit* keyEditor) {
    const int key = event.key();
    const bool isTab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    const bool backwards = key == Qt::Key_Backtab || (event.modifiers() & Qt::ShiftModifier);
    if (isTab && (event.modifiers() & Qt::ControlModifier)) {
        LeaveGrid(!backwards);
        return true;
    }

    const QString text = KeyText(event);
    if (!text.isEmpty()) {
        const QChar typed = text.front();
        QChar changed = typed;
        if (OnKeyPress) {
            Application->Invoke([this, &changed] { OnKeyPress(changed); });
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

    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (options & goTabs) {
            MoveCol(backwards ? -1 : 1, true);
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // The editor stays open on its cell; OnKeyPress has had the key.
        return keyEditor != nullptr;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (keyEditor == nullptr || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return false;
        }
        const bool left = key == Qt::Key_Left;
        const bool wholeSelected = keyEditor->hasSelectedText() &&
                                   keyEditor->selectedText().size() == keyEditor->text().size();
        const bool atEdge = !keyEditor->hasSelectedText() &&
                            keyEditor->cursorPosition() == (left ? 0 : keyEditor->text().size());
        if (wholeSelected || atEdge) {
            MoveCol(left ? -1 : 1, false);
            return true;
        }
        return false;
    }
    case Qt::Key_Home:
    case Qt::Key_End:
        if (event.modifiers() & Qt::ControlModifier) {
            SetCol(key == Qt::Key_Home ? fixedCols : ColCount() - 1);
            return true;
        }
        return false;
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
