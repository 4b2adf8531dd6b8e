// SPDX-License-Identifier: GPL-3.0-or-later
#include "string_grid_peer.h"

#include <algorithm>

void TStringGrid::Peer::CollapseBlock() {
    SetBlock(col, col);
}

void TStringGrid::Peer::SetBlock(int anchorCol, int extentCol) {
    blockAnchor = anchorCol;
    blockExtent = extentCol;
    ShowBlock();
}

void TStringGrid::Peer::ShowBlock() const {
    const int first = std::min(blockAnchor, blockExtent);
    const int last = std::max(blockAnchor, blockExtent);
    for (int r = 0; r < static_cast<int>(cells.size()); ++r) {
        for (int c = 0; c < static_cast<int>(cells[r].size()); ++c) {
            if (IsFixed(c, r)) {
                continue;
            }
            const page::val& td = cells[r][c];
            const bool selected = HasBlock() && r == row && c >= first && c <= last;
            td["classList"].call<void>("toggle", page::val("selected"), page::val(selected));
            if (selected) {
                page::SetAttribute(td, "aria-selected", "true");
            } else {
                page::RemoveAttribute(td, "aria-selected");
            }
        }
    }
}

void TStringGrid::Peer::MouseDown(const page::val& event) {
    if (event["button"].as<int>() != 0) {
        return;
    }
    const auto cell = CellOf(event["target"]);
    if (!cell || IsFixed(cell->col, cell->row)) {
        // A press on a fixed cell or between the cells gives the grid the focus in its
        // current cell, as a press anywhere on the desktop's grid does; the table itself
        // would otherwise take the focus from the cell and hold it nowhere.
        event.call<void>("preventDefault");
        page::Focus(Editor(col, row));
        return;
    }
    const page::val editor = Editor(cell->col, cell->row);
    const bool rangeSelect = options.Has(goRangeSelect);
    if (event["shiftKey"].as<bool>() && rangeSelect && cell->row == row) {
        // The block from the current cell to this one; the current cell keeps the focus.
        event.call<void>("preventDefault");
        SetBlock(col, cell->col);
        return;
    }
    if (editor == page::Document()["activeElement"]) {
        // In the focused cell a press places the caret, as in any field.
        CollapseBlock();
    } else {
        // The press that brings the focus selects the cell's whole text, as arriving by a key
        // does, and places no caret.
        event.call<void>("preventDefault");
        Arrive(cell->col, cell->row);
        CollapseBlock();
        UpdateTabStop();
        page::Focus(editor);
    }
    dragging = rangeSelect;
}

void TStringGrid::Peer::PointerMove(const page::val& event) {
    if (!dragging || (event["buttons"].as<int>() & 1) == 0) {
        dragging = false;
        return;
    }
    const page::val hit =
        page::Document().call<page::val>("elementFromPoint", event["clientX"], event["clientY"]);
    const auto cell = CellOf(hit);
    // A block stays in the current row.
    if (cell && cell->row == row && !IsFixed(cell->col, row) && cell->col != blockExtent) {
        SetBlock(blockAnchor, cell->col);
        // Typing after the drag replaces the current cell's text, as after any click.
        Editor(col, row).call<void>("select");
    }
}

void TStringGrid::Peer::FocusIn(const page::val& event) {
    const page::val target = event["target"];
    const auto cell = CellOf(target);
    if (!cell || !(Editor(cell->col, cell->row) == target)) {
        return;
    }
    if (cell->col != col || cell->row != row) {
        // Brought by something other than the grid (a screen reader, say): the current cell now.
        Arrive(cell->col, cell->row);
        CollapseBlock();
        UpdateTabStop();
    }
    // Arriving in a cell selects its text, so what is typed replaces it.
    target.call<void>("select");
}
