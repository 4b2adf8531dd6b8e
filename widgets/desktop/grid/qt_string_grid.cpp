// SPDX-License-Identifier: GPL-3.0-or-later
// The grid itself: its cells, their settings and rebuilding, and the mouse on them.
#include "qt_string_grid.h"

#include "grid_cell_delegate.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

QtStringGrid::QtStringGrid(QWidget* parent)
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
            pastes.Forget();
        }
    });
}

void QtStringGrid::SetColCount(int count) {
    setColumnCount(count);
    RebuildCells();
}

void QtStringGrid::SetRowCount(int count) {
    setRowCount(count);
    RebuildCells();
}

void QtStringGrid::SetFixedCols(int count) {
    fixedCols = count;
    RebuildCells();
}

void QtStringGrid::SetFixedRows(int count) {
    fixedRows = count;
    RebuildCells();
}

void QtStringGrid::SetOptions(TGridOptions value) {
    options = value;
    setShowGrid(options.Has(goVertLine) || options.Has(goHorzLine));
    setSelectionMode(options.Has(goRangeSelect) ? ContiguousSelection : SingleSelection);
    setTabKeyNavigation(options.Has(goTabs));
    RebuildCells();
}

QString QtStringGrid::Cells(int col, int row) const {
    const QTableWidgetItem* cell = item(row, col);
    return cell ? cell->text() : QString();
}

void QtStringGrid::SetCells(int col, int row, const QString& text) {
    if (QTableWidgetItem* cell = item(row, col)) {
        cell->setText(text);
    }
}

void QtStringGrid::SetCol(int col) {
    if (col >= fixedCols && col < ColCount()) {
        setCurrentCell(Row() < fixedRows ? fixedRows : Row(), col);
    }
}

// Every cell has an item, so a cell's text is always there to read; fixed cells are disabled,
// which keeps the mouse and the keyboard off them.
void QtStringGrid::RebuildCells() {
    Qt::ItemFlags editable = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (options.Has(goEditing)) {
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

void QtStringGrid::mousePressEvent(QMouseEvent* event) {
    // A press on a fixed cell, or past the cells, starts no selection, nor does the drag after it.
    const QModelIndex pressed = indexAt(event->position().toPoint());
    pressOutsideCells = !pressed.isValid() || IsFixed(pressed.column(), pressed.row());
    if (pressOutsideCells) {
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void QtStringGrid::mouseMoveEvent(QMouseEvent* event) {
    if (pressOutsideCells && event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTableWidget::mouseMoveEvent(event);
}

void QtStringGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (std::exchange(pressOutsideCells, false)) {
        event->accept();
        return;
    }
    QTableWidget::mouseReleaseEvent(event);
}

void QtStringGrid::SelectOnlyCurrent() {
    if (currentIndex().isValid() && selectionModel()->selectedIndexes().size() > 1) {
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
    }
}

void QtStringGrid::DragBlockTo(QPoint at) {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !options.Has(goRangeSelect)) {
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
