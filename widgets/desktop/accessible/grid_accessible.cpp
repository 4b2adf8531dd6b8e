// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid_accessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QModelIndex>

namespace {

QAccessibleInterface* ItemViewPartAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("QWidget")) {
        return nullptr;
    }
    auto* part = qobject_cast<QWidget*>(object);
    if (part == nullptr || qobject_cast<QAbstractItemView*>(part->parentWidget()) == nullptr ||
        !part->objectName().startsWith(QLatin1String("qt_scrollarea_"))) {
        return nullptr;
    }
    return new QAccessibleWidget(part, QAccessible::Pane);
}

} // namespace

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

void InstallItemViewAccessible() {
    QAccessible::installFactory(ItemViewPartAccessible);
}
