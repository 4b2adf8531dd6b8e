// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A text as a screen reader is given it: a NUL becomes a blank, and a text past a few hundred
// characters is cut and ends in an ellipsis.
QString SpokenText(const QString& text);

// Has a screen reader say the message now, wherever the focus is, and leaves the focus there.
void AnnounceToScreenReader(const QString& message);
