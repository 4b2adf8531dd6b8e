// SPDX-License-Identifier: GPL-3.0-or-later
#include "string_grid_peer.h"

#include <algorithm>

namespace {

// Shows a string grid as a table and keeps the texts in the page's elements alone: a fixed cell's
// in its td, any other's in the input inside it. A changed count goes through Rebuild, which
// carries the texts over to new elements and then restores options, block and tab stop. The cells
// and editors vectors find an element by row and column, and CellOf goes the other way. MoveTo
// changes the current cell, which FocusElement offers to the form. TStringGrid's own methods pass
// on to the Peer.
page::val GridElement() {
    page::val table = page::CreateElement("table", "grid");
    page::SetAttribute(table, "role", "grid");
    return table;
}

} // namespace

TStringGrid::Peer::Peer(TStringGrid& grid, TForm& owner)
    : TControl::Peer(owner, GridElement())
    , grid(grid)
    , body(page::CreateElement("tbody")) {
    element.call<void>("append", body);
    // The fields' size is the grid's own, whatever the stylesheet's defaults.
    page::SetStyle(element, "--col-width", page::Px(DefaultColWidth));
    page::SetStyle(element, "--row-height", page::Px(DefaultRowHeight));
    page::SetStyle(element, "--grid-line-width", page::Px(GridLineWidth));
    Rebuild();
    ListenToEvents();
}

void TStringGrid::Peer::Rebuild() {
    // The texts live only in the elements, so they are read out before those are dropped. Cells
    // still looks at the old table here: going from 5 columns to 3 loses columns 3 and 4, and
    // going back to 5 brings them back empty. On the constructor's call there is no table yet and
    // every text is empty.
    std::vector<std::vector<std::string>> texts(rowCount, std::vector<std::string>(colCount));
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < colCount; ++c) {
            texts[r][c] = Cells(c, r);
        }
    }
    body.call<void>("replaceChildren");
    cells.assign(rowCount, {});
    editors.assign(rowCount, {});
    const bool oneRow = rowCount - fixedRows == 1;
    for (int r = 0; r < rowCount; ++r) {
        page::val tr = page::CreateElement("tr");
        page::SetAttribute(tr, "role", "row");
        for (int c = 0; c < colCount; ++c) {
            page::val td = page::CreateElement("td");
            page::val editor = page::val::undefined();
            if (IsFixed(c, r)) {
                // Drawn like a button face, never focused, and kept from a screen reader, so
                // that its column numbers are the cells' own.
                page::Set(td, "className", page::val("fixed"));
                page::SetAttribute(td, "aria-hidden", "true");
                page::SetTextContent(td, texts[r][c]);
            } else {
                const std::string colIndex = std::to_string(c - fixedCols + 1);
                page::SetAttribute(td, "role", "gridcell");
                page::SetAttribute(td, "aria-colindex", colIndex);
                editor = page::CreateElement("input");
                page::SetAttribute(editor, "type", "text");
                page::SetAttribute(editor, "autocomplete", "off");
                page::SetAttribute(editor, "autocapitalize", "off");
                page::SetAttribute(editor, "spellcheck", "false");
                // Numbers count from 1 after the fixed cells: with one fixed row and column, the
                // cell at c = 2, r = 1 is row 1, column 2. A lone row is not named.
                page::SetAttribute(editor, "aria-label",
                                   oneRow ? "Столбец " + colIndex
                                          : "Строка " + std::to_string(r - fixedRows + 1) +
                                                ", столбец " + colIndex);
                page::Set(editor, "value", page::Text(texts[r][c]));
                td.call<void>("append", editor);
            }
            tr.call<void>("append", td);
            cells[r].push_back(td);
            // Pushed for a fixed cell too, as undefined, so that both vectors have the same shape:
            // Cells and SetCells check the range on cells alone, then index editors.
            editors[r].push_back(editor);
        }
        body.call<void>("append", tr);
    }
    page::SetAttribute(element, "aria-colcount", std::to_string(std::max(colCount - fixedCols, 0)));
    page::SetAttribute(element, "aria-rowcount", std::to_string(std::max(rowCount - fixedRows, 0)));
    // With 3 columns, 1 fixed and col 4, min gives 2 and max keeps it. The fixed count wins: with
    // 1 column, also fixed, col becomes 1, outside the table, where Editor gives undefined and
    // FocusElement falls back to the table.
    col = std::max(fixedCols, std::min(col, colCount - 1));
    row = std::max(fixedRows, std::min(row, rowCount - 1));
    // These run last because the new fields have no read-only state or tab index yet, and the tab
    // stop depends on the col and row just settled.
    ApplyOptions();
    CollapseBlock();
    UpdateTabStop();
}

void TStringGrid::Peer::ApplyOptions() {
    std::string classes = "grid";
    for (const auto& [option, name] :
         {std::pair{goVertLine, " vert-lines"}, std::pair{goHorzLine, " horz-lines"},
          std::pair{goFixedVertLine, " fixed-vert-lines"},
          std::pair{goFixedHorzLine, " fixed-horz-lines"}}) {
        if (options.Has(option)) {
            classes += name;
        }
    }
    // Written whole, so an option turned off loses its class; a class added to the table elsewhere
    // would be lost too.
    page::Set(element, "className", page::Text(classes));
    if (options.Has(goRangeSelect)) {
        page::SetAttribute(element, "aria-multiselectable", "true");
    } else {
        page::RemoveAttribute(element, "aria-multiselectable");
    }
    for (const auto& rowEditors : editors) {
        for (const page::val& editor : rowEditors) {
            if (!editor.isUndefined()) {
                // Read-only rather than disabled, so the field can still take the focus and have
                // its text copied.
                page::Set(editor, "readOnly", page::val(!options.Has(goEditing)));
            }
        }
    }
}

// Gives undefined both outside the table and for a fixed cell, so callers need one test for
// either.
page::val TStringGrid::Peer::Editor(int c, int r) const {
    if (r < 0 || r >= static_cast<int>(editors.size()) || c < 0 ||
        c >= static_cast<int>(editors[r].size())) {
        return page::val::undefined();
    }
    return editors[r][c];
}

page::val TStringGrid::Peer::FocusElement() const {
    page::val editor = Editor(col, row);
    return editor.isUndefined() ? element : editor;
}

std::string TStringGrid::Peer::Cells(int c, int r) const {
    if (r < 0 || r >= static_cast<int>(cells.size()) || c < 0 ||
        c >= static_cast<int>(cells[r].size())) {
        return {};
    }
    const page::val editor = editors[r][c];
    return editor.isUndefined() ? cells[r][c]["textContent"].as<std::string>()
                                : editor["value"].as<std::string>();
}

void TStringGrid::Peer::SetCells(int c, int r, std::string_view text) {
    if (r < 0 || r >= static_cast<int>(cells.size()) || c < 0 ||
        c >= static_cast<int>(cells[r].size())) {
        return;
    }
    const page::val editor = editors[r][c];
    if (editor.isUndefined()) {
        page::SetTextContent(cells[r][c], text);
    } else {
        page::Set(editor, "value", page::Text(text));
    }
    // Setting a value from code fires no input event, so the listener for edits does not see this
    // change; without this line an undo could write a paste's old texts over the new one.
    pastes.Forget();
}

bool TStringGrid::Peer::HasFocus() const {
    return element.call<bool>("contains", page::Document()["activeElement"]);
}

std::optional<TStringGrid::Peer::Place> TStringGrid::Peer::CellOf(const page::val& target) const {
    if (target.isNull() || target.isUndefined() || !target.instanceof
        (page::val::global("Element"))) {
        return std::nullopt;
    }
    // The search starts at the target itself, so a td and the field inside it both lead to the
    // same cell.
    const page::val td = target.call<page::val>("closest", page::val("td"));
    if (td.isNull()) {
        return std::nullopt;
    }
    for (int r = 0; r < static_cast<int>(cells.size()); ++r) {
        for (int c = 0; c < static_cast<int>(cells[r].size()); ++c) {
            if (cells[r][c] == td) {
                return Place{c, r};
            }
        }
    }
    return std::nullopt;
}

// An index of -1 leaves a field open to clicks and focus calls but out of the browser's Tab order,
// so the whole grid is a single stop.
void TStringGrid::Peer::UpdateTabStop() {
    for (int r = 0; r < static_cast<int>(editors.size()); ++r) {
        for (int c = 0; c < static_cast<int>(editors[r].size()); ++c) {
            if (!editors[r][c].isUndefined()) {
                page::Set(editors[r][c], "tabIndex", page::val(r == row && c == col ? 0 : -1));
            }
        }
    }
}

void TStringGrid::Peer::MoveTo(int c, int r, bool keepBlock) {
    if (IsFixed(c, r) || Editor(c, r).isUndefined()) {
        return;
    }
    // Only a grid that already has the focus moves it, so setting the column from code does not
    // pull the focus from another control.
    const bool focused = HasFocus();
    col = c;
    row = r;
    // KeyDown keeps the block when Shift extends it, and sets its new ends itself after the move.
    if (!keepBlock) {
        CollapseBlock();
    }
    UpdateTabStop();
    if (focused) {
        // Comes after col and row are set, because the focus event runs the FocusIn handler before
        // this call returns.
        page::Focus(Editor(col, row));
    }
}

// The listeners sit on the table, which events from the fields bubble up to, so Rebuild can
// replace the fields without adding listeners again.
void TStringGrid::Peer::ListenToEvents() {
    listeners.Add(element, "keydown", [this](const page::val& event) { KeyDown(event); });
    listeners.Add(element, "focusin", [this](const page::val& event) { FocusIn(event); });
    listeners.Add(element, "mousedown", [this](const page::val& event) { MouseDown(event); });
    listeners.Add(element, "pointermove", [this](const page::val& event) { PointerMove(event); });
    // The button may come up anywhere.
    for (const char* type : {"pointerup", "pointercancel"}) {
        listeners.Add(page::Document(), type, [this](const page::val&) { dragging = false; });
    }
    // A drag in the grid selects cells; it never carries a cell's text off.
    listeners.Add(element, "dragstart",
                  [](const page::val& event) { event.call<void>("preventDefault"); });
    listeners.Add(element, "copy", [this](const page::val& event) { Copy(event); });
    listeners.Add(element, "paste", [this](const page::val& event) { Paste(event); });
    // Any edit but a block paste's own: one undo no longer takes the paste back.
    listeners.Add(element, "input", [this](const page::val&) { pastes.Forget(); });
}

TStringGrid::TStringGrid(TForm& owner)
    : peer(std::make_unique<Peer>(*this, owner)) {
    SetControlPeer(*peer);
}

TStringGrid::~TStringGrid() = default;

int TStringGrid::ColCount() const {
    return peer->colCount;
}

void TStringGrid::SetColCount(int count) {
    peer->colCount = std::max(count, 1);
    peer->Rebuild();
}

int TStringGrid::RowCount() const {
    return peer->rowCount;
}

void TStringGrid::SetRowCount(int count) {
    peer->rowCount = std::max(count, 1);
    peer->Rebuild();
}

int TStringGrid::FixedCols() const {
    return peer->fixedCols;
}

void TStringGrid::SetFixedCols(int count) {
    // Has no upper limit: a count of 5 or more in a grid of 5 columns makes every cell fixed and
    // leaves no fields.
    peer->fixedCols = std::max(count, 0);
    peer->Rebuild();
}

int TStringGrid::FixedRows() const {
    return peer->fixedRows;
}

void TStringGrid::SetFixedRows(int count) {
    peer->fixedRows = std::max(count, 0);
    peer->Rebuild();
}

TGridOptions TStringGrid::Options() const {
    return peer->options;
}

void TStringGrid::SetOptions(TGridOptions options) {
    // Needs no Rebuild: the fields stay as they are, with their texts and the focus.
    peer->options = options;
    peer->ApplyOptions();
}

std::string TStringGrid::Cells(int col, int row) const {
    return peer->Cells(col, row);
}

void TStringGrid::SetCells(int col, int row, std::string_view text) {
    peer->SetCells(col, row, text);
}

int TStringGrid::Col() const {
    return peer->Col();
}

void TStringGrid::SetCol(int col) {
    // A fixed or missing column is ignored: with one fixed column, SetCol(0) leaves the current
    // cell where it was.
    peer->MoveTo(col, peer->Row());
}

int TStringGrid::Row() const {
    return peer->Row();
}
