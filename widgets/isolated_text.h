// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The user's text made safe to show inside a sentence of the program's own. Text holding
// right-to-left letters, Arabic digits or direction controls is wrapped in FIRST STRONG ISOLATE
// ... POP DIRECTIONAL ISOLATE, so it cannot reorder the words around it: isolates it leaves open
// are closed, a POP DIRECTIONAL ISOLATE that would close the wrapper is dropped, and the isolate
// is opened again after each paragraph separator, which ends every isolate. Other text cannot
// move its neighbours and comes back unchanged. Only for display: it is not the user's text.
QString IsolatedText(const QString& text);
