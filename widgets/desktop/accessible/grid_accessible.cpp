// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid_accessible.h"

#include <QModelIndex>

QString GridCellAccessibleName(const QModelIndex& cell, int cellRows) {
    // Numbered as Cells() numbers them, the fixed columns counted.
    QString name = QStringLiteral("Столбец %1").arg(cell.column());
    if (cellRows > 1) {
        name = QStringLiteral("Строка %1, столбец %2").arg(cell.row()).arg(cell.column());
    }
    if (cell.data(Qt::EditRole).toString().isEmpty()) {
        name += QStringLiteral(", пусто");
    }
    return name;
}
