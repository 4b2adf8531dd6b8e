// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QModelIndex;
class TStringGrid;

// What a screen reader calls a cell's editor when the caret comes to the cell: its column, its
// row too in a grid of more than one row of cells, and "пусто" for an empty cell, so a blank cell
// is heard as blank and not as nothing.
QString GridCellAccessibleName(const TStringGrid& grid, const QModelIndex& cell);
