// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>

// Which cell a key moves a string grid's current cell to. The backends turn their own key events
// into a GridKey and carry out the move; the rule is the same on every system.
namespace grid_rules {

enum class GridKey {
    Tab,
    BackTab,
    Left,
    Right,
    CtrlHome,
    CtrlEnd,
    // Out of the grid to the next or previous control: Ctrl+Tab and Ctrl+Shift+Tab, and on the
    // page, where the browser keeps those for its own tabs, Ctrl+Down and Ctrl+Up.
    LeaveForward,
    LeaveBackward,
};

struct GridPlace {
    int col = 0;
    int fixedCols = 0;
    int colCount = 0;
    // goTabs: Tab and Shift+Tab move between cells, wrapping, and never leave the grid.
    bool tabs = false;
};

// The open cell editor, in characters.
struct EditorCaret {
    std::size_t length = 0;
    std::size_t position = 0;
    std::size_t selectionLength = 0;
};

struct GridMove {
    enum class Kind { ToCol, LeaveForward, LeaveBackward };
    Kind kind = Kind::ToCol;
    int col = 0;

    friend bool operator==(const GridMove&, const GridMove&) = default;
};

// The move a key makes, or nothing when the key is not the grid's and goes on to the editor (or
// the system). Left and Right move only when the editor's whole text is selected, as on arriving
// in a cell, or the caret stands at that edge with nothing selected; `caret` is null when no
// editor is open, and then they are left to the grid's own cursor.
std::optional<GridMove> MoveForKey(GridKey key, const GridPlace& place, const EditorCaret* caret);

} // namespace grid_rules
