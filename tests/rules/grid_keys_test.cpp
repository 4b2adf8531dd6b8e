// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid_keys.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace {

using grid_rules::EditorCaret;
using grid_rules::GridKey;
using grid_rules::GridMove;
using grid_rules::GridPlace;
using grid_rules::MoveForKey;

// Checks where a key takes the current cell, and when it is left to the cell's editor instead.
// Each table row gives MoveForKey a key, a place in the grid and the state of the editor, and
// names the move expected back. To and At build the moves and places, so that rows differ only in
// what matters to them.
constexpr GridMove To(int col) {
    return {GridMove::Kind::ToCol, col};
}

// The window's grid: one fixed column, then columns 1 to 11.
constexpr GridPlace At(int col, bool tabs = true) {
    // The count of 12 includes the fixed column 0, so the last column is 11.
    return {.col = col, .fixedCols = 1, .colCount = 12, .tabs = tabs};
}

struct KeyCase {
    const char* name;
    GridKey key;
    GridPlace place;
    // Empty means no editor is open, which is not the same as an open editor without text.
    std::optional<EditorCaret> caret;
    // Empty means the grid does not take the key. A move to the column it is already in, as Right
    // gives in column 11, does take it.
    std::optional<GridMove> move;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase.
void PrintTo(const KeyCase& row, std::ostream* os) {
    *os << row.name;
}

// An editor holding "123".
constexpr EditorCaret WholeSelected{.length = 3, .position = 3, .selectionLength = 3};
constexpr EditorCaret CaretAtStart{.length = 3, .position = 0, .selectionLength = 0};
// Same length and position as WholeSelected; only the selection differs, and it decides whether
// Left leaves the cell.
constexpr EditorCaret CaretAtEnd{.length = 3, .position = 3, .selectionLength = 0};
constexpr EditorCaret CaretInside{.length = 3, .position = 1, .selectionLength = 0};
constexpr EditorCaret PartSelected{.length = 3, .position = 2, .selectionLength = 1};
// With no text the caret is at the start and the end at once, so either arrow leaves the cell.
constexpr EditorCaret Empty{};

// Tab wraps, from 11 to 1 and back, while the arrows stop at columns 1 and 11. The two leaving
// moves carry the current column, 5, unchanged.
const KeyCase Cases[] = {
    {"tab moves right", GridKey::Tab, At(3), WholeSelected, To(4)},
    {"tab from the last column wraps to column 1", GridKey::Tab, At(11), WholeSelected, To(1)},
    {"shift+tab moves left", GridKey::BackTab, At(3), WholeSelected, To(2)},
    {"shift+tab from column 1 wraps to the last", GridKey::BackTab, At(1), WholeSelected, To(11)},
    {"tab without goTabs is not the grid's", GridKey::Tab, At(3, false), WholeSelected,
     std::nullopt},
    {"right with the whole text selected", GridKey::Right, At(3), WholeSelected, To(4)},
    {"left with the whole text selected", GridKey::Left, At(3), WholeSelected, To(2)},
    {"right at the end", GridKey::Right, At(3), CaretAtEnd, To(4)},
    {"left at the start", GridKey::Left, At(3), CaretAtStart, To(2)},
    {"right at the start moves the caret", GridKey::Right, At(3), CaretAtStart, std::nullopt},
    {"left at the end moves the caret", GridKey::Left, At(3), CaretAtEnd, std::nullopt},
    {"left inside the text", GridKey::Left, At(3), CaretInside, std::nullopt},
    {"right with part selected", GridKey::Right, At(3), PartSelected, std::nullopt},
    {"right in an empty cell", GridKey::Right, At(3), Empty, To(4)},
    {"left in an empty cell", GridKey::Left, At(3), Empty, To(2)},
    {"right in the last column stays", GridKey::Right, At(11), WholeSelected, To(11)},
    {"left in column 1 stays off the fixed column", GridKey::Left, At(1), WholeSelected, To(1)},
    {"arrows without an editor are the grid's own", GridKey::Right, At(3), std::nullopt,
     std::nullopt},
    {"ctrl+home goes to column 1", GridKey::CtrlHome, At(7), WholeSelected, To(1)},
    {"ctrl+end goes to the last column", GridKey::CtrlEnd, At(7), WholeSelected, To(11)},
    {"leaving forward", GridKey::LeaveForward, At(5), WholeSelected,
     GridMove{GridMove::Kind::LeaveForward, 5}},
    {"leaving backward", GridKey::LeaveBackward, At(5), WholeSelected,
     GridMove{GridMove::Kind::LeaveBackward, 5}},
};

class GridKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(GridKeys, MovesTheCurrentCell) {
    const KeyCase& row = GetParam();
    // Points into the row's own optional, which outlives the call; a null pointer stands for no
    // editor.
    const EditorCaret* caret = row.caret ? &*row.caret : nullptr;
    EXPECT_EQ(MoveForKey(row.key, row.place, caret), row.move);
}

INSTANTIATE_TEST_SUITE_P(Rules, GridKeys, testing::ValuesIn(Cases));

} // namespace
