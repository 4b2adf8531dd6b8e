// SPDX-License-Identifier: GPL-3.0-or-later
#include "cell_block.h"

#include <algorithm>
#include <utility>

namespace grid_rules {

namespace {

// The separator goes only between fields, so empty ones keep their place: "a", "" and "c" joined
// by tabs give two tabs in a row between a and c.
std::string Join(const std::vector<std::string>& fields, char separator) {
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            joined += separator;
        }
        joined += fields[i];
    }
    return joined;
}

// Working byte by byte is sound for UTF-8, since no byte of a multi-byte character equals one of
// these four ASCII characters.
void AppendEscaped(std::string& html, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            html += "&amp;";
            break;
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        case '"':
            html += "&quot;";
            break;
        default:
            html += c;
            break;
        }
    }
}

} // namespace

// No line break follows the last row.
std::string BlockText(const CellRows& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const auto& fields : rows) {
        lines.push_back(Join(fields, '\t'));
    }
    return Join(lines, '\n');
}

std::string BlockHtml(const CellRows& rows) {
    // The clipboard carries the bytes as UTF-8; the charset says so to a reader that would guess.
    std::string html = "<html><head><meta charset=\"utf-8\"></head><body><table>";
    for (const auto& row : rows) {
        html += "<tr>";
        for (const std::string& cell : row) {
            html += "<td>";
            AppendEscaped(html, cell);
            html += "</td>";
        }
        html += "</tr>";
    }
    return html + "</table></body></html>";
}

std::optional<std::vector<std::string>> PasteFields(std::string_view text) {
    if (text.find_first_of("\t\r\n") == std::string_view::npos) {
        return std::nullopt;
    }
    // A copied block ends with a line break; it closes the last field, it is not one more.
    if (text.ends_with("\r\n")) {
        text.remove_suffix(2);
    } else if (text.ends_with('\r') || text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    // Starting with one field keeps back() valid and makes n separators give n + 1 fields.
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t' || c == '\n' || c == '\r') {
            // Skipping the LF makes CR LF count as one separator.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

PasteHistory::Write PasteHistory::Paste(int row, int col, int colCount,
                                        const std::vector<std::string>& fields,
                                        std::vector<std::string> before) {
    // Clamped at zero before the cast, since a negative difference would become a huge unsigned
    // count. With 5 columns, col 3, four fields and two old texts, room is 2 and two cells are
    // written.
    const auto room = static_cast<std::size_t>(std::max(colCount - col, 0));
    const std::size_t count = std::min({fields.size(), room, before.size()});
    before.resize(count);
    std::vector<std::string> after(fields.begin(),
                                   fields.begin() + static_cast<std::ptrdiff_t>(count));
    // Replaces any earlier paste. The new texts are copied here because the next line moves them
    // into the result.
    last = Pasted{row, col, std::move(before), after, false};
    return {row, col, std::move(after)};
}

std::optional<PasteHistory::Write> PasteHistory::Undo() {
    if (!last || last->undone) {
        return std::nullopt;
    }
    // The paste is kept and only flagged, so Undo and Redo alternate and a second Undo in a row
    // returns nothing. The texts are copied out for later rounds.
    last->undone = true;
    return Write{last->row, last->col, last->before};
}

std::optional<PasteHistory::Write> PasteHistory::Redo() {
    if (!last || !last->undone) {
        return std::nullopt;
    }
    last->undone = false;
    return Write{last->row, last->col, last->after};
}

} // namespace grid_rules
