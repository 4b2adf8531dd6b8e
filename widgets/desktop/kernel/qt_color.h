// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "color.h"

#include <QColor>

// The colour in Qt's terms. The system ones come from the application palette as it is now. Qt
// knows no title-bar colour, so an active title bar is taken to be the active highlight, shaded
// darker where need be, keeping its hue, until the palest text a form puts on it, clYellow,
// stands out from it as small text must (4.5:1): a title bar's colour is one to write on.
QColor ToQColor(TColor color);

// The colour, or the shade of its hue closest to it, that stands out from `other` by `ratio`;
// the shared contrast rule in Qt's terms.
QColor ShadedFrom(const QColor& color, const QColor& other, double ratio);
