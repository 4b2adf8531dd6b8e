// SPDX-License-Identifier: GPL-3.0-or-later
#include "string_grid_peer.h"

namespace {

// The edits a cell remembers; the oldest go first.
constexpr std::size_t HistoryLength = 100;

} // namespace

// The arguments come column first, but the storage is indexed by row first.
TStringGrid::Peer::CellHistory& TStringGrid::Peer::HistoryOf(int c, int r) {
    return histories[r][c];
}

void TStringGrid::Peer::Arrive(int c, int r) {
    // Compared before col and row change below: entering another cell drops that cell's old
    // history, while arriving in the current cell again keeps it.
    if (c != col || r != row) {
        HistoryOf(c, r) = {};
    }
    col = c;
    row = r;
}

void TStringGrid::Peer::BeforeInput(const page::val& event) {
    const auto cell = CellOf(event["target"]);
    if (!cell || IsFixed(cell->col, cell->row)) {
        return;
    }
    const std::string kind = event["inputType"].as<std::string>();
    // The browser's own Undo and Redo (its menus') go to the cell's history too.
    if (kind == "historyUndo" || kind == "historyRedo") {
        event.call<void>("preventDefault");
        // A block paste is tried first, and the cell's own edits only when UndoPaste reports
        // false. UndoEdit works on the current cell, so an event from another cell changes
        // nothing.
        if (cell->col == col && cell->row == row && !UndoPaste(kind == "historyRedo")) {
            UndoEdit(kind == "historyRedo");
        }
        return;
    }
    CellHistory& history = HistoryOf(cell->col, cell->row);
    // A beforeinput event comes before the field changes, so this is the text from before the
    // edit.
    history.undo.push_back(Cells(cell->col, cell->row));
    if (history.undo.size() > HistoryLength) {
        history.undo.erase(history.undo.begin());
    }
    history.redo.clear();
}

bool TStringGrid::Peer::UndoEdit(bool redo) {
    const page::val editor = Editor(col, row);
    if (editor.isUndefined()) {
        return false;
    }
    CellHistory& history = HistoryOf(col, row);
    std::vector<std::string>& from = redo ? history.redo : history.undo;
    std::vector<std::string>& to = redo ? history.undo : history.redo;
    if (from.empty()) {
        return false;
    }
    // The present text goes to the opposite list before it is overwritten. With "abc" showing and
    // undo holding "a", "ab", an undo shows "ab", leaves "a" and puts "abc" in redo.
    to.push_back(Cells(col, row));
    page::Set(editor, "value", page::Text(from.back()));
    from.pop_back();
    pastes.Forget();
    return true;
}
