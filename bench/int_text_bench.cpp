// SPDX-License-Identifier: GPL-3.0-or-later
#include "tail_sum.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t TextCount = 4096;

// Mixed lengths (1 to 10 digits, evenly) and signs, the same texts for both parsers.
std::vector<std::string> DecimalTexts() {
    // The fixed seed makes each call return the same texts, so benchmarks that call this
    // separately still parse equal input.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> digits(1, 10);
    std::vector<std::string> texts;
    texts.reserve(TextCount);
    for (std::size_t i = 0; i < TextCount; ++i) {
        std::int64_t magnitude = 1;
        // Leaves magnitude at 10 to the power of the digit count. Three digits give 1000 and a
        // range of 100 to 999; one digit gives 10 and 0 to 9; ten digits need the 64-bit type and
        // are capped at 2147483647.
        for (int d = digits(random); d > 0; --d) {
            magnitude *= 10;
        }
        // Exactly that many digits; ten-digit texts stay within the 32-bit range.
        std::uniform_int_distribution<std::int64_t> value(
            magnitude == 10 ? 0 : magnitude / 10,
            std::min<std::int64_t>(magnitude - 1, std::numeric_limits<std::int32_t>::max()));
        const std::int64_t drawn = value(random);
        texts.push_back(std::to_string(i % 2 == 0 ? drawn : -drawn));
    }
    return texts;
}

std::vector<std::string> HexTexts() {
    std::mt19937 random(54321);
    std::vector<std::string> texts;
    texts.reserve(TextCount);
    std::array<char, 16> buffer{};
    for (std::size_t i = 0; i < TextCount; ++i) {
        // The shift runs from 0 to 27, so the 32-bit random number keeps between 32 and 5 bits,
        // which is at most eight hex digits down to at most two. The 16-byte buffer holds any of
        // them, so the error code is not looked at.
        const auto end =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), random() >> (i % 28), 16);
        std::string text(1, '$');
        text.append(buffer.data(), end.ptr);
        texts.push_back(std::move(text));
    }
    return texts;
}

using TextMaker = std::vector<std::string> (*)();

template <TextMaker MakeTexts> void BM_StrToInt(benchmark::State& state) {
    // Built before the timed loop, so making the texts is not measured.
    const auto texts = MakeTexts();
    for (auto _ : state) {
        for (const auto& text : texts) {
            benchmark::DoNotOptimize(tailsum::StrToInt(text));
        }
    }
    // One iteration parses the whole set, so the reported rate is in texts per second, not sets.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

// The baseline reads the same digits; for hex it is handed them without the "$".
template <TextMaker MakeTexts, int Base, std::size_t PrefixLength>
void BM_FromChars(benchmark::State& state) {
    const auto texts = MakeTexts();
    for (auto _ : state) {
        for (const auto& text : texts) {
            // Set afresh for each text, because from_chars leaves the value untouched when it
            // fails.
            std::int32_t value = 0;
            // Skips the prefix by pointer, without a copy: "$1f" is read from "1f".
            std::from_chars(text.data() + PrefixLength, text.data() + text.size(), value, Base);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

// Times the whole chain from cell texts to result line. The cells are built once outside the loop,
// but they are read again in every iteration.
void BM_ComputeCommand(benchmark::State& state) {
    const std::array<std::string, tailsum::ElementCount> cells{"",  "5", "8", "2", "7",  "3",
                                                               "9", "4", "6", "1", "10", "11"};
    for (auto _ : state) {
        const auto elements = tailsum::ReadElements(cells);
        benchmark::DoNotOptimize(
            tailsum::FormatResultLine(tailsum::ReplaceMinByTailSum(elements, "2")));
    }
}

} // namespace

// Each baseline is registered just before its StrToInt counterpart, so the pairs stand together in
// the report.
BENCHMARK(BM_FromChars<DecimalTexts, 10, 0>)->Name("BM_FromChars_Decimal");
BENCHMARK(BM_StrToInt<DecimalTexts>)->Name("BM_StrToInt_Decimal");
BENCHMARK(BM_FromChars<HexTexts, 16, 1>)->Name("BM_FromChars_Hex");
BENCHMARK(BM_StrToInt<HexTexts>)->Name("BM_StrToInt_Hex");
BENCHMARK(BM_ComputeCommand);

BENCHMARK_MAIN();
