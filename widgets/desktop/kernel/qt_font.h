// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "font.h"

#include <QFont>

class QWidget;

// The font in Qt's terms: a negative height, without internal leading, is what pixel size means
// in Qt. The charset is left to Qt, which picks a font that covers each script in the text.
QFont ToQFont(const TFont& font);

// Sets the widget's own font and its text colour.
void ApplyFont(QWidget& widget, const TFont& font);
