// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid_keys.h"

namespace grid_rules {

namespace {

// One column on from the current one; past an end it wraps to the other end, or stays at the end.
GridMove Step(const GridPlace& place, int step, bool wrap) {
    // With one fixed column of five, a step right from column 4 gives 5, which wraps to 1 or stays
    // at 4; a step left from 1 gives 0, which wraps to 4 or stays at 1. Needs at least one column
    // that is not fixed.
    int col = place.col + step;
    if (col >= place.colCount) {
        col = wrap ? place.fixedCols : place.colCount - 1;
    } else if (col < place.fixedCols) {
        col = wrap ? place.colCount - 1 : place.fixedCols;
    }
    return {GridMove::Kind::ToCol, col};
}

} // namespace

std::optional<GridMove> MoveForKey(GridKey key, const GridPlace& place, const EditorCaret* caret) {
    switch (key) {
    case GridKey::Tab:
    case GridKey::BackTab:
        if (!place.tabs) {
            return std::nullopt;
        }
        return Step(place, key == GridKey::Tab ? 1 : -1, true);
    case GridKey::Left:
    case GridKey::Right: {
        if (caret == nullptr) {
            return std::nullopt;
        }
        const bool left = key == GridKey::Left;
        // Empty text is not counted as selected, but it passes the edge test below for both
        // arrows, so they still move.
        const bool wholeSelected =
            caret->selectionLength > 0 && caret->selectionLength == caret->length;
        const bool atEdge =
            caret->selectionLength == 0 && caret->position == (left ? 0 : caret->length);
        if (!wholeSelected && !atEdge) {
            return std::nullopt;
        }
        // At the outermost column this answers with the same column, so the key is still taken and
        // does not go on to the editor.
        return Step(place, left ? -1 : 1, false);
    }
    case GridKey::CtrlHome:
        return GridMove{GridMove::Kind::ToCol, place.fixedCols};
    case GridKey::CtrlEnd:
        return GridMove{GridMove::Kind::ToCol, place.colCount - 1};
    case GridKey::LeaveForward:
        // Only the kind matters for leaving; the column is simply the current one.
        return GridMove{GridMove::Kind::LeaveForward, place.col};
    case GridKey::LeaveBackward:
        return GridMove{GridMove::Kind::LeaveBackward, place.col};
    }
    return std::nullopt;
}

} // namespace grid_rules
