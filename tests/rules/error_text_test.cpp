// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_text.h"
#include "exception.h"

#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using namespace std::string_literals;
using error_text::ApplicationTitleFromPath;
using error_text::ErrorBoxText;
using error_text::MessageOf;

// Checks the wording of the error box: the title taken from a program path, the full stop added to
// a message, and the division of a message around the text it quotes. Titles and full stops run as
// tables of input and expected output. The Message tests build exceptions with a quote's offset
// and length, then check the parts MessageOf returns and the whole that Text() joins from them.
struct TextCase {
    std::string_view in;
    std::string_view out;
};

void PrintTo(const TextCase& row, std::ostream* os) {
    *os << testing::PrintToString(std::string(row.in));
}

// The name is cut at its first dot, so "tail.sum.bin" gives "tail". The first letter keeps its
// case and the rest are lowered, by character and not by byte, as the Cyrillic row shows.
const TextCase Titles[] = {
    {"/usr/bin/tailsum", "tailsum"}, {"/opt/x/tail.sum.bin", "tail"},
    {"/tmp/TailSUM.EXE", "Tailsum"}, {"Project1", "Project1"},
    {"Tailsum.js", "Tailsum"},       {"/usr/bin/ТАИЛСУМ", "Таилсум"},
    {"/usr/bin/ÉCOLE", "École"},     {"/usr/bin/", ""},
};

class Title : public testing::TestWithParam<TextCase> {};

TEST_P(Title, IsTheFileNameCutAndLowered) {
    EXPECT_EQ(ApplicationTitleFromPath(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Rules, Title, testing::ValuesIn(Titles));

// The last character is compared with "." (46): a comma (44) or blank (32) sorts before it and
// adds nothing, while "7" (55) and letters sort after it.
const TextCase Shown[] = {
    {"bad value", "bad value."},
    {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
    {"ends with a stop.", "ends with a stop."},
    {"ends with a comma,", "ends with a comma,"},
    {"ends with a blank ", "ends with a blank "},
    {"ends with a digit 7", "ends with a digit 7."},
    {"кончается буквой я", "кончается буквой я."},
    {"", ""},
};

// A fixture class of its own keeps this table from being run through the Title test.
class BoxText : public testing::TestWithParam<TextCase> {};

TEST_P(BoxText, AddsAFullStopAfterACharacterSortingAfterIt) {
    EXPECT_EQ(ErrorBoxText(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Rules, BoxText, testing::ValuesIn(Shown));

TEST(Message, SetsTheQuotedTextApart) {
    // Offset 1 steps over the opening quote mark, and 8 is the length of "<b>x</b>".
    const tailsum::Exception error("'<b>x</b>' is not a valid integer value"s, {1, 8});
    const auto parts = MessageOf(error);
    EXPECT_TRUE(parts.quotes);
    EXPECT_EQ(parts.before, "'");
    EXPECT_EQ(parts.quoted, "<b>x</b>");
    EXPECT_EQ(parts.after, "' is not a valid integer value");
    EXPECT_EQ(parts.Text(), "'<b>x</b>' is not a valid integer value.");
}

TEST(Message, KeepsNulCharactersOfTheUsersText) {
    // The s suffix keeps the literal's full length; a plain C string would end at the NUL.
    const std::string message = "'a\0b' is not a valid integer value"s;
    const tailsum::Exception error(message, {1, 3});
    EXPECT_EQ(MessageOf(error).quoted, "a\0b"s);
    EXPECT_EQ(MessageOf(error).Text(), message + ".");
}

TEST(Message, TheFullStopFollowsTheWholeMessage) {
    // The quoted text ends the message: its last character decides.
    const tailsum::Exception endsQuoted("value: 7"s, {7, 1});
    EXPECT_TRUE(MessageOf(endsQuoted).fullStop);
    const tailsum::Exception endsWithStop("value: ."s, {7, 1});
    EXPECT_FALSE(MessageOf(endsWithStop).fullStop);
}

TEST(Message, AnOutOfRangeQuoteIsClamped) {
    // From offset 3 only two of the five characters remain, so the length of 100 comes down to 2.
    const tailsum::Exception error("short"s, {3, 100});
    const auto parts = MessageOf(error);
    EXPECT_EQ(parts.before, "sho");
    EXPECT_EQ(parts.quoted, "rt");
    EXPECT_EQ(parts.after, "");
}

TEST(Message, OtherErrorsShowWhatTheySay) {
    const auto parts = MessageOf(std::runtime_error("out of memory"));
    EXPECT_FALSE(parts.quotes);
    EXPECT_EQ(parts.Text(), "out of memory.");
}

} // namespace
