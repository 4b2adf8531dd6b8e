// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "color.h"

#include <string>

namespace page {

// A colour as CSS writes it: a fixed one as it is, a system one as the stylesheet's variable for
// it, which follows the page's light or dark scheme and gives way to forced colours.
std::string CssColor(TColor color);

} // namespace page
