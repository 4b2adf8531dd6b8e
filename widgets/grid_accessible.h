// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLineEdit;
class QModelIndex;
class TStringGrid;

// What a screen reader calls a cell's editor when the caret comes to the cell: its column, its
// row too in a grid of more than one row of cells, and "пусто" for an empty cell, so a blank cell
// is heard as blank and not as nothing.
QString GridCellAccessibleName(const TStringGrid& grid, const QModelIndex& cell);

// A new editor hears of its text and caret before it has the focus. Orca takes the first caret
// event of a field it has not seen focused as the focus and then reads nothing; it skips a caret
// event when a later one of the same field is waiting. So the caret is told once more, after the
// focus has been announced.
void TellCaretAfterFocus(QLineEdit& editor);
