// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <limits>

// The maximum length of every text field: as long as a string can be. Qt's default of 32767
// would cut a longer paste without a word, and an error would then name a text never pasted.
inline constexpr int MaxTextLength = std::numeric_limits<int>::max();
