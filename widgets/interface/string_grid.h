// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "control.h"
#include "grid_options.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TForm;

// A grid of text cells. Fixed columns and rows on the left and top are drawn like buttons and
// can be neither selected nor edited. With goAlwaysShowEditor the current cell's editor stays
// open; each character typed reaches OnKeyPress before the editor acts on it.
class TStringGrid : public TControl {
public:
    class Peer;

    static constexpr int DefaultColWidth = 64;
    static constexpr int DefaultRowHeight = 24;
    static constexpr int GridLineWidth = 1;

    explicit TStringGrid(TForm& owner);
    ~TStringGrid() override;

    int ColCount() const;
    void SetColCount(int count);
    int RowCount() const;
    void SetRowCount(int count);
    int FixedCols() const;
    void SetFixedCols(int count);
    int FixedRows() const;
    void SetFixedRows(int count);
    TGridOptions Options() const;
    void SetOptions(TGridOptions options);

    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, std::string_view text);

    // The current cell; moving it moves the editor with it.
    int Col() const;
    void SetCol(int col);
    int Row() const;

    // May change the key, or set it to 0 to swallow it.
    std::function<void(char16_t& key)> OnKeyPress;

    Peer& GridPeer() const { return *peer; }

private:
    std::unique_ptr<Peer> peer;
};
