// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dom.h"
#include "font.h"

namespace page {

// Sets an element's text in a font: its family by the name the form asks for, which the
// stylesheet's own faces answer to, its size and style, and its colour.
void ApplyFont(const val& element, const TFont& font);

} // namespace page
