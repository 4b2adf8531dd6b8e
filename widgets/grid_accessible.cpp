// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid_accessible.h"

#include "string_grid.h"

#include <QLineEdit>
#include <QModelIndex>

// Builds the name from the cell's index and its model text, which decides the ending.
QString GridCellAccessibleName(const TStringGrid& grid, const QModelIndex& cell) {
    // Numbered as Cells() numbers them, the fixed columns counted.
    QString name = QStringLiteral("Столбец %1").arg(cell.column());
    // With 2 rows, 1 of them fixed, 2 - 1 = 1, so the row goes unsaid.
    if (grid.RowCount() - grid.FixedRows() > 1) {
        name = QStringLiteral("Строка %1, столбец %2").arg(cell.row()).arg(cell.column());
    }
    if (cell.data(Qt::EditRole).toString().isEmpty()) {
        name += QStringLiteral(", пусто");
    }
    return name;
}
