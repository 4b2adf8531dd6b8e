// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>

// How a string grid draws and behaves; each option switches one behaviour on.
enum TGridOption : unsigned {
    goFixedVertLine = 1U << 0U,
    goFixedHorzLine = 1U << 1U,
    goVertLine = 1U << 2U,
    goHorzLine = 1U << 3U,
    goRangeSelect = 1U << 4U,
    goEditing = 1U << 5U,
    goTabs = 1U << 6U,
    goAlwaysShowEditor = 1U << 7U,
};

// A set of grid options.
class TGridOptions {
public:
    constexpr TGridOptions() = default;
    constexpr TGridOptions(std::initializer_list<TGridOption> options) {
        for (const TGridOption option : options) {
            bits |= option;
        }
    }
    constexpr bool Has(TGridOption option) const { return (bits & option) != 0U; }
    constexpr unsigned Bits() const { return bits; }
    friend constexpr bool operator==(TGridOptions, TGridOptions) = default;

private:
    unsigned bits = 0;
};
