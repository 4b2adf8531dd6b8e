// SPDX-License-Identifier: GPL-3.0-or-later
// The grid itself: its cells, their settings and rebuilding, and the mouse on them.
#include "qt_string_grid.h"

#include "contrast.h"
#include "grid_accessible.h"
#include "grid_cell_delegate.h"
#include "qt_color.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A cell: its text, and the name UI Automation gives it, which carries its column.
class TGridCellItem : public QTableWidgetItem {
public:
    QVariant data(int role) const override {
        if (role == Qt::AccessibleTextRole && tableWidget() != nullptr) {
            const auto* grid = static_cast<const QtStringGrid*>(tableWidget());
            QString name = GridCellItemName(grid->model()->index(row(), column()),
                                            grid->RowCount() - grid->FixedRows());
            if (!name.isNull()) {
                return name;
            }
        }
        return QTableWidgetItem::data(role);
    }
};

} // namespace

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
    // Qt's own lines are a pixel of the layout wide, which at a fractional scale is one device
    // pixel here and two there; the grid draws its lines itself, in the room Qt leaves them.
    setGridStyle(Qt::NoPen);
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
                cell = new TGridCellItem;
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

void QtStringGrid::paintEvent(QPaintEvent* event) {
    QTableWidget::paintEvent(event);
    if (showGrid()) {
        PaintGridLines();
    }
}

QColor QtStringGrid::GridLineColor() {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor styled = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const QColor cells = palette().color(QPalette::Base);
    if (styled != lineStyled || cells != lineCells) {
        lineStyled = styled;
        lineCells = cells;
        lineShaded = ShadedFrom(styled, cells, contrast::NonTextRatio);
    }
    return lineShaded;
}

void QtStringGrid::PaintGridLines() {
    if (columnCount() == 0 || rowCount() == 0) {
        return;
    }
    QPainter painter(viewport());
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale) {
        return;
    }
    // From here on in device pixels.
    painter.setWorldTransform(toDevice.inverted());
    const auto deviceX = [&toDevice](int x) { return qRound(toDevice.map(QPointF(x, 0)).x()); };
    const auto deviceY = [&toDevice](int y) { return qRound(toDevice.map(QPointF(0, y)).y()); };
    const int across = std::max(1, static_cast<int>(std::lround(toDevice.m11())));
    const int down = std::max(1, static_cast<int>(std::lround(toDevice.m22())));

    const bool rightToLeft = isRightToLeft();
    const int lastCol = columnCount() - 1;
    const int lastRow = rowCount() - 1;
    const int left = rightToLeft ? columnViewportPosition(lastCol) : columnViewportPosition(0);
    const int right = rightToLeft ? columnViewportPosition(0) + columnWidth(0)
                                  : columnViewportPosition(lastCol) + columnWidth(lastCol);
    const int top = rowViewportPosition(0);
    const int bottom = rowViewportPosition(lastRow) + rowHeight(lastRow);
    const QRect cells(QPoint(deviceX(left), deviceY(top)),
                      QPoint(deviceX(right) - 1, deviceY(bottom) - 1));

    // Each line's room, the last layout pixel of its section, covers one device pixel or two;
    // the cells' colour fills it, and the line, as wide at every section, is drawn over it.
    const QColor cellsColor = palette().color(QPalette::Base);
    const QColor lineColor = GridLineColor();
    for (int col = 0; col <= lastCol; ++col) {
        const int start = columnViewportPosition(col) + (rightToLeft ? 0 : columnWidth(col) - 1);
        const int from = deviceX(start);
        painter.fillRect(QRect(from, cells.top(), deviceX(start + 1) - from, cells.height()),
                         cellsColor);
        painter.fillRect(QRect(from, cells.top(), across, cells.height()), lineColor);
    }
    for (int row = 0; row <= lastRow; ++row) {
        const int start = rowViewportPosition(row) + rowHeight(row) - 1;
        const int from = deviceY(start);
        painter.fillRect(QRect(cells.left(), from, cells.width(), deviceY(start + 1) - from),
                         cellsColor);
        painter.fillRect(QRect(cells.left(), from, cells.width(), down), lineColor);
    }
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
