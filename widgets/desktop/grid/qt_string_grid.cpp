// SPDX-License-Identifier: GPL-3.0-or-later
// The grid itself: its cells, their settings and rebuilding, and the mouse on them.
#include "string_grid.h"

#include "grid_cell_delegate.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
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
