// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Blocks of cells on the clipboard, the same on every system: the text and the HTML table a
// block is copied as, how a pasted text splits into cells, and the paste undone and redone.
namespace grid_rules {

using CellRows = std::vector<std::vector<std::string>>;

// Tab-separated text, one line a row; an empty cell is an empty field.
std::string BlockText(const CellRows& rows);
// The same block as an HTML table, which spreadsheets paste as cells; each text escaped.
std::string BlockHtml(const CellRows& rows);

// The fields of a pasted text that holds a tab or a line break (CR LF, LF or CR): split at each,
// a line break at the very end closing the last field rather than opening one more. Nothing for a
// text with neither, which pastes into the one cell as text.
std::optional<std::vector<std::string>> PasteFields(std::string_view text);

// The last block paste into one row, with the texts of its cells before and after it, so that one
// undo takes it back in every cell and one redo writes it again, as long as no cell has changed
// since.
class PasteHistory {
public:
    struct Write {
        int row = 0;
        int col = 0;
        std::vector<std::string> texts;
    };

    // The paste of `fields` from (col, row) rightwards into a row of `colCount` columns whose
    // cells now hold `before` from `col` on: what to write, the fields past the last column left
    // out. The paste is remembered for Undo.
    Write Paste(int row, int col, int colCount, const std::vector<std::string>& fields,
                std::vector<std::string> before);
    // What to write to take the paste back, or to write it again; nothing when there is no such
    // paste.
    std::optional<Write> Undo();
    std::optional<Write> Redo();
    // A cell changed other than by the paste, its undo or redo: the paste is no longer undone as
    // a block.
    void Forget() { last.reset(); }

private:
    struct Pasted {
        int row = 0;
        int col = 0;
        std::vector<std::string> before;
        std::vector<std::string> after;
        bool undone = false;
    };
    std::optional<Pasted> last;
};

} // namespace grid_rules
