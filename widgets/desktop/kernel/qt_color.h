// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "color.h"

#include <QColor>

// The colour in Qt's terms. The system ones come from the application palette as it is now; Qt
// knows no title-bar colour, so an active title bar is taken to be the active highlight.
QColor ToQColor(TColor color);
