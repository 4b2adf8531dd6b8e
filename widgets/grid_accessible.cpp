// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid_accessible.h"

#include "string_grid.h"

#include <QAccessible>
#include <QLineEdit>
#include <QModelIndex>
#include <QPointer>
#include <QTimer>

QString GridCellAccessibleName(const TStringGrid& grid, const QModelIndex& cell) {
    // Numbered as Cells() numbers them, which is what the fixed cells show.
    QString name = QStringLiteral("Столбец %1").arg(cell.column());
    if (grid.RowCount() - grid.FixedRows() > 1) {
        name = QStringLiteral("Строка %1, столбец %2").arg(cell.row()).arg(cell.column());
    }
    if (cell.data(Qt::EditRole).toString().isEmpty()) {
        name += QStringLiteral(", пусто");
    }
    return name;
}

void TellCaretAfterFocus(QLineEdit& editor) {
    if (!QAccessible::isActive()) {
        return;
    }
    // Queued: Qt announces the focus only once the focus-in event has been handled.
    QTimer::singleShot(0, &editor, [line = QPointer<QLineEdit>(&editor)] {
        if (line != nullptr && line->hasFocus()) {
            QAccessibleTextCursorEvent caret(line, line->cursorPosition());
            QAccessible::updateAccessibility(&caret);
        }
    });
}
