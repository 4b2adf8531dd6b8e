// SPDX-License-Identifier: GPL-3.0-or-later
#include "int_text.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;
using tailsum::EConvertError;
using tailsum::IntToStr;
using tailsum::StrToInt;

struct AcceptedText {
    std::string_view text;
    std::int32_t value;
};

// Printed by GoogleTest when a row fails, so the failing text is named.
void PrintTo(const AcceptedText& row, std::ostream* os) {
    *os << '"' << row.text << '"';
}

constexpr AcceptedText Accepted[] = {
    {"0", 0},
    {"7", 7},
    {"-7", -7},
    {"+7", 7},
    {"007", 7},
    {"-0", 0},
    {"000000000000000000042", 42},
    {" 7", 7},
    {"   -7", -7},
    {"2147483647", 2147483647},
    {"-2147483648", std::numeric_limits<std::int32_t>::min()},
    {"+2147483647", 2147483647},
    {"-2147483647", -2147483647},
    {"$1F", 31},
    {"$1f", 31},
    {"x10", 16},
    {"X10", 16},
    {"0x10", 16},
    {"0X10", 16},
    {"-x10", -16},
    {"+$A", 10},
    {"-0x10", -16},
    {" $ff", 255},
    {"$0", 0},
    {"$7FFFFFFF", 2147483647},
    {"$80000000", std::numeric_limits<std::int32_t>::min()},
    {"$FFFFFFFF", -1},
    {"-$FFFFFFFF", 1},
    {"-$80000000", std::numeric_limits<std::int32_t>::min()},
    {"$00000000FFFFFFFF", -1},
    {"0x0000000000001", 1},
};

class StrToIntAccepts : public testing::TestWithParam<AcceptedText> {};

TEST_P(StrToIntAccepts, ReadsValue) {
    EXPECT_EQ(StrToInt(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(IntText, StrToIntAccepts, testing::ValuesIn(Accepted));

// Rejected texts; the message must quote each one byte for byte.
constexpr std::string_view Rejected[] = {
    "",
    " ",
    "   ",
    "7 ",
    "- 7",
    "+-7",
    "--7",
    "++7",
    "-",
    "+",
    "$",
    "x",
    "0x",
    "-$",
    "\t7",
    "\n7",
    "7\r",
    "\u00A07", // no-break space is not a blank
    "1e3",
    "1.0",
    "1,000",
    "1_000",
    "abc",
    "12a",
    "a12",
    "2147483648",
    "-2147483649",
    "4294967296",
    "99999999999",
    "21474836470",
    "18446744073709551616", // 2^64: wraps to 0 in a 64-bit accumulator checked only at the end
    "$10000000000000000",
    "$100000000",
    "$FFFFFFFFF",
    "0x1G",
    "$-1",
    "00x10",
    "0$10",
    "x 10",
    "$ 10",
    "7$",
    "\xD1\x87\xD0\xB8\xD1\x81\xD0\xBB\xD0\xBE", // Cyrillic, quoted as is
    "12\00034"sv, // a NUL (octal escapes end after three digits) must not end the message
    "\0007"sv,
    "7\0"sv,
    "\u202E123", // right-to-left override, quoted as is
};

class StrToIntRejects : public testing::TestWithParam<std::string_view> {};

TEST_P(StrToIntRejects, ThrowsWithQuotedText) {
    const std::string_view text = GetParam();
    try {
        StrToInt(text);
        ADD_FAILURE() << "accepted \"" << text << '"';
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), "'" + std::string(text) + "' is not a valid integer value");
        // A display sets the user's text apart by this span, so it must cover exactly that text.
        ASSERT_TRUE(error.QuotedText().has_value());
        EXPECT_EQ(error.Message().substr(error.QuotedText()->offset, error.QuotedText()->length),
                  text);
    }
}

INSTANTIATE_TEST_SUITE_P(IntText, StrToIntRejects, testing::ValuesIn(Rejected));

TEST(StrToInt, ErrorIsTheProgramsBaseException) {
    EXPECT_THROW(StrToInt("abc"), tailsum::Exception);
}

struct WrittenValue {
    std::int64_t value;
    std::string_view text;
};

constexpr WrittenValue Written[] = {
    {0, "0"},
    {7, "7"},
    {-7, "-7"},
    {2147483647, "2147483647"},
    {-2147483648LL, "-2147483648"},
    {2147483648LL, "2147483648"},
    {12LL * -2147483648LL, "-25769803776"},
};

class IntToStrWrites : public testing::TestWithParam<WrittenValue> {};

TEST_P(IntToStrWrites, PlainDecimal) {
    EXPECT_EQ(IntToStr(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(IntText, IntToStrWrites, testing::ValuesIn(Written));

} // namespace
