// SPDX-License-Identifier: GPL-3.0-or-later
#include "string_grid.h"

#include "application.h"
#include "grid_cell_delegate.h"
#include "table_html.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <algorithm>
#include <memory>
#include <utility>

TStringGrid::TStringGrid(QWidget* parent)
    : QTableWidget(parent) {
    setItemDelegate(new TGridCellDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A section holds the cell and the line after it.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setMinimumSectionSize(0);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    horizontalHeader()->setDefaultSectionSize(DefaultColWidth + GridLineWidth);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight + GridLineWidth);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectItems);
    setWordWrap(false);
    SetOptions(options);
    // A new grid is five by five, its first row and column fixed, until its owner says otherwise.
    setColumnCount(5);
    setRowCount(5);
    RebuildCells();
    // Any other change to a cell ends the paste's undo.
    connect(this, &QTableWidget::itemChanged, this, [this] {
        if (!writingPaste) {
            lastPaste.reset();
        }
    });
}

void TStringGrid::SetColCount(int count) {
    setColumnCount(count);
    RebuildCells();
}

void TStringGrid::SetRowCount(int count) {
    setRowCount(count);
    RebuildCells();
}

void TStringGrid::SetFixedCols(int count) {
    fixedCols = count;
    RebuildCells();
}

void TStringGrid::SetFixedRows(int count) {
    fixedRows = count;
    RebuildCells();
}

void TStringGrid::SetOptions(TGridOptions value) {
    options = value;
    setShowGrid(options & (goVertLine | goHorzLine));
    setSelectionMode(options & goRangeSelect ? ContiguousSelection : SingleSelection);
    setTabKeyNavigation(options & goTabs);
    RebuildCells();
}

QString TStringGrid::Cells(int col, int row) const {
    const QTableWidgetItem* cell = item(row, col);
    return cell ? cell->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
    if (QTableWidgetItem* cell = item(row, col)) {
        cell->setText(text);
    }
}

void TStringGrid::SetCol(int col) {
    if (col >= fixedCols && col < ColCount()) {
        setCurrentCell(Row() < fixedRows ? fixedRows : Row(), col);
    }
}

// Every cell has an item, so a cell's text is always there to read; fixed cells are disabled,
// which keeps the mouse and the keyboard off them.
void TStringGrid::RebuildCells() {
    Qt::ItemFlags editable = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (options & goEditing) {
        editable |= Qt::ItemIsEditable;
    }
    for (int row = 0; row < rowCount(); ++row) {
        for (int col = 0; col < columnCount(); ++col) {
            QTableWidgetItem* cell = item(row, col);
            if (cell == nullptr) {
                cell = new QTableWidgetItem;
                setItem(row, col, cell);
            }
            cell->setFlags(IsFixed(col, row) ? Qt::NoItemFlags : editable);
        }
    }
    if (!currentIndex().isValid() || IsFixed(Col(), Row())) {
        if (fixedRows < rowCount() && fixedCols < columnCount()) {
            setCurrentCell(fixedRows, fixedCols);
        }
    }
    UpdateEditor();
}

bool TStringGrid::HasFocusWithin() const {
    const QWidget* focused = QApplication::focusWidget();
    return focused != nullptr && (focused == this || isAncestorOf(focused));
}

void TStringGrid::UpdateEditor() {
    const QModelIndex current = currentIndex();
    const bool wanted = (options & goAlwaysShowEditor) && (options & goEditing) &&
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

void TStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableWidget::currentChanged(current, previous);
    UpdateEditor();
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    if (editor && !passingFocus) {
        const QScopedValueRollback passing(passingFocus, true);
        editor->setFocus(event->reason());
    }
}

// While the editor is open the grid only passes input method events on to it. The view's own
// handling would move the focus to the editor, and an input method that commits to the focused
// widget on every focus move (Wayland's) sends the next event straight back here, without end.
void TStringGrid::inputMethodEvent(QInputMethodEvent* event) {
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
QVariant TStringGrid::inputMethodQuery(Qt::InputMethodQuery query) const {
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

void TStringGrid::mousePressEvent(QMouseEvent* event) {
    // A press on a fixed cell, or past the cells, starts no selection, nor does the drag after it.
    const QModelIndex pressed = indexAt(event->position().toPoint());
    pressOutsideCells = !pressed.isValid() || IsFixed(pressed.column(), pressed.row());
    if (pressOutsideCells) {
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
    if (pressOutsideCells && event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTableWidget::mouseMoveEvent(event);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (std::exchange(pressOutsideCells, false)) {
        event->accept();
        return;
    }
    QTableWidget::mouseReleaseEvent(event);
}

// The right press has made the cell current and opened its editor; its menu opens at once.
void TStringGrid::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex clicked = indexAt(event->pos());
    if (editor == nullptr || !clicked.isValid() || clicked != currentIndex()) {
        QTableWidget::contextMenuEvent(event);
        return;
    }
    const QPoint at = editor->mapFromGlobal(event->globalPos());
    QContextMenuEvent forwarded(event->reason(), at, event->globalPos(), event->modifiers());
    QApplication::sendEvent(editor, &forwarded);
}

void TStringGrid::SelectWholeText(QLineEdit& line) {
    // Anchored at the end with the caret at the start, so a text wider than the cell shows its
    // start, sign included.
    line.setSelection(static_cast<int>(line.text().size()), -static_cast<int>(line.text().size()));
}

void TStringGrid::SelectOnlyCurrent() {
    if (currentIndex().isValid() && selectionModel()->selectedIndexes().size() > 1) {
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
    }
}

void TStringGrid::DragBlockTo(QPoint at) {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !(options & goRangeSelect)) {
        return;
    }
    const QRect cells = viewport()->rect();
    const int x = std::clamp(at.x(), cells.left(), cells.right());
    const int y = std::clamp(at.y(), cells.top(), cells.bottom());
    const int col = columnAt(x) < 0 ? ColCount() - 1 : std::max(columnAt(x), fixedCols);
    const int row = rowAt(y) < 0 ? RowCount() - 1 : std::max(rowAt(y), fixedRows);
    selectionModel()->select(QItemSelection(current, model()->index(row, col)),
                             QItemSelectionModel::ClearAndSelect);
    // Typing after the drag replaces the cell's text, as after any click.
    if (editor) {
        SelectWholeText(*editor);
    }
}

QList<QStringList> TStringGrid::SelectedBlock() const {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.size() != 1) {
        return {};
    }
    const QTableWidgetSelectionRange& block = ranges.front();
    QList<QStringList> rows;
    for (int row = block.topRow(); row <= block.bottomRow(); ++row) {
        QStringList fields;
        for (int col = block.leftColumn(); col <= block.rightColumn(); ++col) {
            fields.push_back(Cells(col, row));
        }
        rows.push_back(fields);
    }
    return rows;
}

QString TStringGrid::SelectedBlockText() const {
    QStringList lines;
    for (const QStringList& fields : SelectedBlock()) {
        lines.push_back(fields.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\n'));
}

bool TStringGrid::CopyBlock() {
    const QList<QStringList> rows = SelectedBlock();
    if (rows.isEmpty() || rows.size() * rows.front().size() < 2) {
        return false;
    }
    // Beside the text, the table a spreadsheet pastes as cells without asking how to split it.
    auto data = std::make_unique<QMimeData>();
    data->setText(SelectedBlockText());
    data->setHtml(TableHtml(rows));
    QGuiApplication::clipboard()->setMimeData(data.release());
    return true;
}

bool TStringGrid::PasteBlock(const QString& text, QLineEdit* keyEditor) {
    static const QRegularExpression separator(QStringLiteral("\t|\r\n|\r|\n"));
    if (!text.contains(separator) || !(options & goEditing)) {
        return false;
    }
    QString fieldsText = text;
    // A copied block ends with a line break; it closes the last field, it is not one more.
    static const QRegularExpression lastBreak(QStringLiteral("(\r\n|\r|\n)$"));
    fieldsText.remove(lastBreak);
    const QStringList fields = fieldsText.split(separator);
    PastedBlock paste;
    paste.row = Row();
    paste.col = Col();
    paste.editor = keyEditor != nullptr ? keyEditor : editor.data();
    for (qsizetype i = 0; i < fields.size() && Col() + i < ColCount(); ++i) {
        paste.before.push_back(Cells(Col() + static_cast<int>(i), paste.row));
        paste.after.push_back(fields[i]);
    }
    const QScopedValueRollback writing(writingPaste, true);
    for (qsizetype i = 0; i < paste.after.size(); ++i) {
        const int col = paste.col + static_cast<int>(i);
        if (i == 0 && paste.editor != nullptr) {
            // Through the editor, so the cell's own Undo takes the paste back as well.
            paste.editor->selectAll();
            paste.editor->insert(paste.after[i]);
            SelectWholeText(*paste.editor);
        }
        SetCells(col, paste.row, paste.after[i]);
    }
    lastPaste = paste;
    return true;
}

bool TStringGrid::UndoPaste() {
    if (!lastPaste || lastPaste->undone) {
        return false;
    }
    WritePaste(*lastPaste, true);
    lastPaste->undone = true;
    return true;
}

bool TStringGrid::RedoPaste() {
    if (!lastPaste || !lastPaste->undone) {
        return false;
    }
    WritePaste(*lastPaste, false);
    lastPaste->undone = false;
    return true;
}

void TStringGrid::WritePaste(const PastedBlock& paste, bool undo) {
    const QScopedValueRollback writing(writingPaste, true);
    const QStringList& texts = undo ? paste.before : paste.after;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const int col = paste.col + static_cast<int>(i);
        // The editor the paste went through, still open, steps through its own history, so its
        // Undo and Redo stay in step with the grid's.
        if (i == 0 && paste.editor != nullptr && paste.editor == editor) {
            if (undo ? paste.editor->isUndoAvailable() : paste.editor->isRedoAvailable()) {
                undo ? paste.editor->undo() : paste.editor->redo();
            }
            if (paste.editor->text() != texts[i]) {
                paste.editor->setText(texts[i]);
            }
            SelectWholeText(*paste.editor);
        }
        SetCells(col, paste.row, texts[i]);
    }
}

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

bool TStringGrid::HandleKey(const QKeyEvent& event, QLineEdit* keyEditor) {
    const int key = event.key();
    const bool isTab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    const bool backwards = key == Qt::Key_Backtab || (event.modifiers() & Qt::ShiftModifier);
    if (isTab && (event.modifiers() & Qt::ControlModifier)) {
        LeaveGrid(!backwards);
        return true;
    }

    if (!event.text().isEmpty()) {
        const QChar typed = event.text().front();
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
