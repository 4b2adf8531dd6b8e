// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QModelIndex;

// What a screen reader calls a cell's editor when the caret comes to the cell: its column, its
// row too when the grid has more than one row of cells (`cellRows`, its rows less the fixed
// ones), and "пусто" for an empty cell, so a blank cell is heard as blank and not as nothing.
QString GridCellAccessibleName(const QModelIndex& cell, int cellRows);
