// SPDX-License-Identifier: GPL-3.0-or-later
#include "string_grid_peer.h"

#include <algorithm>

void TStringGrid::Peer::Copy(const page::val& event) const {
    // A single cell copies what is selected of its text, as any field does.
    if (!HasBlock()) {
        return;
    }
    std::vector<std::string> fields;
    for (int c = std::min(blockAnchor, blockExtent); c <= std::max(blockAnchor, blockExtent); ++c) {
        fields.push_back(Cells(c, row));
    }
    const grid_rules::CellRows rows{fields};
    const page::val data = event["clipboardData"];
    data.call<void>("setData", page::val("text/plain"), page::Text(grid_rules::BlockText(rows)));
    data.call<void>("setData", page::val("text/html"), page::Text(grid_rules::BlockHtml(rows)));
    event.call<void>("preventDefault");
}

void TStringGrid::Peer::Paste(const page::val& event) {
    const page::val data = event["clipboardData"];
    if (data.isNull() || data.isUndefined() || !options.Has(goEditing)) {
        return;
    }
    const auto fields =
        grid_rules::PasteFields(data.call<std::string>("getData", page::val("text/plain")));
    // A text without tabs or line breaks pastes into the cell, as into any field.
    if (!fields) {
        return;
    }
    event.call<void>("preventDefault");
    std::vector<std::string> before;
    for (int c = col; c < colCount; ++c) {
        before.push_back(Cells(c, row));
    }
    Write(pastes.Paste(row, col, colCount, *fields, std::move(before)));
}

bool TStringGrid::Peer::UndoPaste(bool redo) {
    const auto write = redo ? pastes.Redo() : pastes.Undo();
    if (!write) {
        return false;
    }
    Write(*write);
    return true;
}

void TStringGrid::Peer::Write(const grid_rules::PasteHistory::Write& write) {
    for (std::size_t i = 0; i < write.texts.size(); ++i) {
        const page::val editor = Editor(write.col + static_cast<int>(i), write.row);
        if (!editor.isUndefined()) {
            page::Set(editor, "value", page::Text(write.texts[i]));
        }
    }
    // The current cell shows its new text whole, as on arriving in it.
    const page::val current = Editor(col, row);
    if (!current.isUndefined() && HasFocus()) {
        current.call<void>("select");
    }
}
