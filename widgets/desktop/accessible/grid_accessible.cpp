// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid_accessible.h"

#include "announcement.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QModelIndex>

namespace {

// Names grid cells for screen readers and gives an item view's inner plain widgets an accessible
// object. GridCellItemName builds on GridCellAccessibleName, adding the cell's text. The factory
// takes effect once installed, and answers null for each object it does not claim.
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
    // With 5 rows of cells, an empty cell at row 2, column 3 becomes "Строка 2, столбец 3, пусто";
    // with one row the row number is left out.
    if (cellRows > 1) {
        name = QStringLiteral("Строка %1, столбец %2").arg(cell.row()).arg(cell.column());
    }
    if (cell.data(Qt::EditRole).toString().isEmpty()) {
        name += QStringLiteral(", пусто");
    }
    return name;
}

QString GridCellItemName(const QModelIndex& cell, int cellRows) {
    if (!cell.flags().testFlag(Qt::ItemIsEnabled) ||
        QGuiApplication::platformName() != QLatin1String("windows")) {
        return {};
    }
    QString name = GridCellAccessibleName(cell, cellRows);
    const QString text = cell.data(Qt::EditRole).toString();
    // An empty text adds nothing here, as the name already ends in "пусто".
    if (!text.isEmpty()) {
        name += QStringLiteral(", ") + SpokenText(text);
    }
    return name;
}

void InstallItemViewAccessible() {
    QAccessible::installFactory(ItemViewPartAccessible);
}
