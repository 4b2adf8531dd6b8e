// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFlags>

// How a string grid draws and behaves; each flag switches one behaviour on.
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
Q_DECLARE_FLAGS(TGridOptions, TGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridOptions)
