// SPDX-License-Identifier: GPL-3.0-or-later
#include "cell_block.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using grid_rules::BlockHtml;
using grid_rules::BlockText;
using grid_rules::PasteFields;
using grid_rules::PasteHistory;
using Fields = std::vector<std::string>;

// Checks how pasted text is split into cell fields, how a block of cells is written out as text
// and as HTML, and how a pasted block is undone and redone. The splitting runs as a table, each
// row giving a text and the fields PasteFields should return. The undo tests drive a PasteHistory
// through pastes, undos and redos, and look at the column and texts each step hands back for
// writing.
struct PasteCase {
    std::string_view text;
    // Empty when the text has neither tab nor line break and so is no block. That differs from a
    // block of one empty field, which "\n" gives.
    std::optional<Fields> fields;
};

// PrintToString escapes tabs and line breaks, so a failing row can be told from its neighbours.
void PrintTo(const PasteCase& row, std::ostream* os) {
    *os << testing::PrintToString(std::string(row.text));
}

const PasteCase PasteCases[] = {
    {"42", std::nullopt},
    {"", std::nullopt},
    {" 7 ", std::nullopt},
    {"1\t2\t3", Fields{"1", "2", "3"}},
    {"1\n2", Fields{"1", "2"}},
    {"1\r\n2", Fields{"1", "2"}},
    {"1\r2", Fields{"1", "2"}},
    // A copied row ends with a line break, which closes the last field.
    {"1\t2\n", Fields{"1", "2"}},
    {"1\t2\r\n", Fields{"1", "2"}},
    {"\n", Fields{""}},
    // Only one line break at the end closes a field; the one before it opens an empty one.
    {"1\n\n", Fields{"1", ""}},
    // Fields are taken exactly as written: empty ones, blanks and all.
    {"\t\t", Fields{"", "", ""}},
    {" 1 \tabc\t", Fields{" 1 ", "abc", ""}},
    {"1\t\r\n\t2", Fields{"1", "", "", "2"}},
};

class Paste : public testing::TestWithParam<PasteCase> {};

TEST_P(Paste, SplitsIntoFields) {
    EXPECT_EQ(PasteFields(GetParam().text), GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(Rules, Paste, testing::ValuesIn(PasteCases));

TEST(Copy, BlockAsTabSeparatedText) {
    // An empty cell still gets its tab, or "3" would move one column left.
    EXPECT_EQ(BlockText({{"1", "", "3"}}), "1\t\t3");
    EXPECT_EQ(BlockText({{"1", "2"}, {"3", "4"}}), "1\t2\n3\t4");
    EXPECT_EQ(BlockText({}), "");
}

TEST(Copy, BlockAsHtmlTableEscapesTheTexts) {
    // The ampersand must not be escaped after the angle brackets, or "&lt;" would turn into
    // "&amp;lt;".
    EXPECT_EQ(BlockHtml({{"<b>1</b>", "a&\"b\""}}),
              "<html><head><meta charset=\"utf-8\"></head><body><table><tr><td>&lt;b&gt;1&lt;/"
              "b&gt;</td><td>a&amp;&quot;b&quot;</td></tr></table></body></html>");
}

// A row of twelve cells, as the window's grid has, pasted into from column `col`.
class PasteUndo : public testing::Test {
protected:
    PasteHistory history;
};

TEST_F(PasteUndo, PasteStopsAtTheLastColumn) {
    // Starting at column 10 of 12, only columns 10 and 11 are left, so "3" is dropped.
    const auto write = history.Paste(0, 10, 12, {"1", "2", "3"}, {"a", "b"});
    EXPECT_EQ(write.col, 10);
    EXPECT_EQ(write.texts, (Fields{"1", "2"}));
}

TEST_F(PasteUndo, UndoWritesEveryCellBackThenRedoWritesThePasteAgain) {
    history.Paste(0, 2, 12, {"1", "2", "3"}, {"", "x", ""});
    const auto undo = history.Undo();
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->col, 2);
    // Blank old texts are handed back too; without them the cells at columns 2 and 4 would keep
    // "1" and "3".
    EXPECT_EQ(undo->texts, (Fields{"", "x", ""}));
    EXPECT_FALSE(history.Undo()) << "a paste is undone once";

    const auto redo = history.Redo();
    ASSERT_TRUE(redo);
    EXPECT_EQ(redo->texts, (Fields{"1", "2", "3"}));
    EXPECT_FALSE(history.Redo()) << "a paste is redone once";
    EXPECT_TRUE(history.Undo()) << "and can be undone again";
}

TEST_F(PasteUndo, NothingToUndoWithoutAPaste) {
    EXPECT_FALSE(history.Undo());
    EXPECT_FALSE(history.Redo());
}

TEST_F(PasteUndo, ACellChangedSinceEndsTheBlockUndo) {
    history.Paste(0, 1, 12, {"1", "2"}, {"", ""});
    history.Forget();
    EXPECT_FALSE(history.Undo());
}

TEST_F(PasteUndo, ALaterPasteIsTheOneUndone) {
    history.Paste(0, 1, 12, {"1", "2"}, {"", ""});
    history.Paste(0, 5, 12, {"7", "8"}, {"a", "b"});
    const auto undo = history.Undo();
    ASSERT_TRUE(undo);
    // The two pastes differ in column and old texts, so undoing the first by mistake would show as
    // column 1.
    EXPECT_EQ(undo->col, 5);
    EXPECT_EQ(undo->texts, (Fields{"a", "b"}));
}

} // namespace
