// SPDX-License-Identifier: GPL-3.0-or-later
#include "tail_sum.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using tailsum::ElementCount;
using CellTexts = std::array<std::string, ElementCount>;

// One compute command as the window runs it: either a line or the error message.
std::string Compute(const CellTexts& cells, std::string_view count) {
    // The count is parsed inside ReplaceMinByTailSum, so both calls must stay within the try.
    // Cells come first: with "abc" in a cell and "xyz" as the count, the message names "abc".
    try {
        const auto elements = tailsum::ReadElements(cells);
        // With cells ending in 10 and 11 and a count of 2, the tail sum is 21. It lands in column
        // 0 when that cell is empty, reads as 0 and is the minimum.
        return tailsum::FormatResultLine(tailsum::ReplaceMinByTailSum(elements, count));
    } catch (const tailsum::EConvertError& error) {
        // Line and message share one return type, so one expected column serves both. They cannot
        // be mixed up: a line starts with a blank, a message with a quote.
        return error.Message();
    }
}

// One table row. Cells left out of the braces, as in {}, are empty strings and so read as 0.
struct Command {
    // Doubles as the test's name suffix, so it must be unique in the table and hold only
    // characters that GoogleTest allows there, such as letters and digits.
    std::string_view name;
    // A cell with a NUL needs the s suffix, because a plain literal would end at the NUL when
    // converted to std::string.
    CellTexts cells;
    std::string_view count;
    // Compared to the last byte, carriage return included. An expected text with a NUL needs the
    // sv suffix to keep its full length.
    std::string_view expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Command. Without it, a failing row would be printed as raw bytes.
void PrintTo(const Command& row, std::ostream* os) {
    *os << row.name;
}

// Column 0 is left empty in most rows, as the window always gives it.
const Command Commands[] = {
    {"AllEmpty", {}, "3", " 0 0 0 0 0 0 0 0 0 0 0 0 \r"},
    {"FixedCellIsMinimum",
     {"", "5", "8", "2", "7", "3", "9", "4", "6", "1", "10", "11"},
     "2",
     " 21 5 8 2 7 3 9 4 6 1 10 11 \r"},
    {"FirstOfEqualMinima",
     {"4", "-3", "5", "-3", "6", "7", "8", "9", "10", "11", "12", "13"},
     "1",
     " 4 13 5 -3 6 7 8 9 10 11 12 13 \r"},
    {"MinimumInsideTail",
     {"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "-5"},
     "1",
     " 0 1 2 3 4 5 6 7 8 9 10 -5 \r"},
    {"MinimumInsideTailCountsItsOldValue",
     {"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "-5"},
     "2",
     " 0 1 2 3 4 5 6 7 8 9 10 5 \r"},
    {"CountZero",
     {"", "5", "8", "2", "7", "3", "9", "4", "6", "1", "10", "11"},
     "0",
     " 0 5 8 2 7 3 9 4 6 1 10 11 \r"},
    {"CountNegative",
     {"9", "5", "8", "2", "7", "3", "9", "4", "6", "1", "10", "11"},
     "-1",
     " 9 5 8 2 7 3 9 4 6 0 10 11 \r"},
    {"CountMostNegative",
     {"9", "5", "8", "2", "7", "3", "9", "4", "6", "1", "10", "11"},
     "-2147483648",
     " 9 5 8 2 7 3 9 4 6 0 10 11 \r"},
    {"CountTwelveIncludesMinimum",
     {"-1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"},
     "12",
     " 10 1 1 1 1 1 1 1 1 1 1 1 \r"},
    {"CountAboveTwelveSumsAll",
     {"-1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"},
     "13",
     " 10 1 1 1 1 1 1 1 1 1 1 1 \r"},
    {"CountMostPositiveSumsAll",
     {"-1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"},
     "2147483647",
     " 10 1 1 1 1 1 1 1 1 1 1 1 \r"},
    {"CountInHex",
     {"", "5", "8", "2", "7", "3", "9", "4", "6", "1", "10", "11"},
     "$2",
     " 21 5 8 2 7 3 9 4 6 1 10 11 \r"},
    {"CellTextForms",
     {"", " 7", "$1F", "-x10", "007", "-2147483648", "", "", "", "", "", ""},
     "0",
     " 0 7 31 -16 7 0 0 0 0 0 0 0 \r"},
    {"TailSumIsExactNotWrapped",
     {"", "", "", "", "", "", "", "", "", "", "2147483647", "1"},
     "2",
     " 2147483648 0 0 0 0 0 0 0 0 0 2147483647 1 \r"},
    {"NegativeTailSumIsExact",
     {"", "", "", "", "", "", "", "", "", "", "-2147483648", "-2147483648"},
     "2",
     " 0 0 0 0 0 0 0 0 0 0 -4294967296 -2147483648 \r"},
    {"EmptyCount", {}, "", "'' is not a valid integer value"},
    {"BlankCount", {}, " ", "' ' is not a valid integer value"},
    {"CountWithTrailingBlank", {}, "7 ", "'7 ' is not a valid integer value"},
    {"MarkupCountIsQuotedAsIs", {}, "<b>7</b>", "'<b>7</b>' is not a valid integer value"},
    {"CellWithTrailingBlank",
     {"", "7 ", "", "", "", "", "", "", "", "", "", ""},
     "1",
     "'7 ' is not a valid integer value"},
    {"CellOfBlanks",
     {"", "  ", "", "", "", "", "", "", "", "", "", ""},
     "1",
     "'  ' is not a valid integer value"},
    {"CellOutOfRange",
     {"", "2147483648", "", "", "", "", "", "", "", "", "", ""},
     "1",
     "'2147483648' is not a valid integer value"},
    {"BadCellAndBadCountNamesTheCell",
     {"", "1", "2", "abc", "", "", "", "", "", "", "", ""},
     "xyz",
     "'abc' is not a valid integer value"},
    {"NulInCellIsQuotedWhole",
     {"", "1", "12\00034"s, "", "", "", "", "", "", "", "", ""}, // octal escapes take three digits
     "1",
     "'12\00034' is not a valid integer value"sv},
    {"LeftmostBadCellWins",
     {"", "1", "q", "", "", "", "", "", "", "", "", "z"},
     "1",
     "'q' is not a valid integer value"},
};

// Holds no state of its own, so rows do not depend on each other or on their order.
class ComputeCommand : public testing::TestWithParam<Command> {};

TEST_P(ComputeCommand, GivesLineOrMessage) {
    EXPECT_EQ(Compute(GetParam().cells, GetParam().count), GetParam().expected);
}

// The generator copies name into a std::string, the type GoogleTest expects from it; the default
// suffix would be only the row's index.
INSTANTIATE_TEST_SUITE_P(TailSum, ComputeCommand, testing::ValuesIn(Commands),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
