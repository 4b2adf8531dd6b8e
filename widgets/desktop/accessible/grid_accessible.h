// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QModelIndex;

// What a screen reader calls a cell's editor when the caret comes to the cell: its column, its
// row too when the grid has more than one row of cells (`cellRows`, its rows less the fixed
// ones), and "пусто" for an empty cell, so a blank cell is heard as blank and not as nothing.
QString GridCellAccessibleName(const QModelIndex& cell, int cellRows);

// What UI Automation calls a cell of the grid itself. Windows screen readers come to the cells
// as the table's items, which have no value there, so the name carries the column and the text:
// "Столбец 3, 42", "Столбец 3, пусто", a long text cut as in speech. Null for a fixed cell and
// on other platforms, where a cell is named by its text as AT-SPI's clients read it.
QString GridCellItemName(const QModelIndex& cell, int cellRows);

// Screen readers ask for the index of every ancestor of the focus in its parent. Qt's table counts
// its cells, headers and corner as its children, but not the viewport the cell editor lies on nor
// the scroll bars' holders, and writes a warning for each such question. These are told as
// panes, which the table places without a word, and which screen readers pass over as layout.
void InstallItemViewAccessible();
