// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cell_block.h"
#include "control_peer.h"
#include "dom.h"
#include "string_grid.h"

#include <optional>
#include <string>
#include <vector>

// A string grid on the page: a table whose cells each hold a text field, so the current cell's
// editor is always open. Only the current cell's field is a tab stop; the grid moves it.
class TStringGrid::Peer : public TControl::Peer {
public:
    Peer(TStringGrid& grid, TForm& owner);

    bool TakesFocus() const override { return true; }
    page::val FocusElement() const override;

    int colCount = 5;
    int rowCount = 5;
    int fixedCols = 1;
    int fixedRows = 1;
    TGridOptions options;

    // Makes the table's rows and cells anew for the counts, each cell keeping its text.
    void Rebuild();
    void ApplyOptions();

    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, std::string_view text);
    bool IsFixed(int col, int row) const { return col < fixedCols || row < fixedRows; }

    int Col() const { return col; }
    int Row() const { return row; }
    // Makes (col, row) the current cell; with the focus in the grid, its field takes it, its text
    // selected, as on arriving in a cell. A block selected goes unless `keepBlock`.
    void MoveTo(int col, int row, bool keepBlock = false);

private:
    bool HasFocus() const;
    page::val Editor(int col, int row) const;
    struct Place {
        int col = 0;
        int row = 0;
    };
    // The cell an element is in.
    std::optional<Place> CellOf(const page::val& element) const;
    void UpdateTabStop();

    // string_grid_keys.cpp
    void KeyDown(const page::val& event);
    bool TypeCharacter(const page::val& event, char16_t typed);

    // string_grid_selection.cpp: the block of cells selected in the current row, from the end
    // that stays to the end that moves.
    void CollapseBlock();
    void SetBlock(int anchorCol, int extentCol);
    bool HasBlock() const { return blockAnchor != blockExtent; }
    void ShowBlock() const;
    void MouseDown(const page::val& event);
    void PointerMove(const page::val& event);
    void FocusIn(const page::val& event);

    // string_grid_clipboard.cpp
    void Copy(const page::val& event) const;
    void Paste(const page::val& event);
    // Takes the last block paste back, or writes it again; false when there is none.
    bool UndoPaste(bool redo);
    void Write(const grid_rules::PasteHistory::Write& write);

    void ListenToEvents();

    TStringGrid& grid;
    page::val body;
    // By row, then column: each cell's element, and its field (undefined in a fixed cell).
    std::vector<std::vector<page::val>> cells;
    std::vector<std::vector<page::val>> editors;
    int col = 1;
    int row = 1;
    int blockAnchor = 1;
    int blockExtent = 1;
    // The mouse's button is down on a cell, and a move selects a block.
    bool dragging = false;
    grid_rules::PasteHistory pastes;
    page::Listeners listeners;
};
