// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <Qt>

// The user's text made safe to show inside a sentence of the program's own, whose words run in
// the given direction. Text holding right-to-left letters, Arabic digits or direction controls is
// wrapped in FIRST STRONG ISOLATE ... POP DIRECTIONAL ISOLATE, so it cannot reorder the words
// around it: isolates it leaves open are closed, a POP DIRECTIONAL ISOLATE that would close the
// wrapper is dropped, and the isolate is opened again after each paragraph separator, which ends
// every isolate. Each isolate follows a mark of the sentence's direction, since rich text views
// take a paragraph's direction from its first strong letter, inside isolates too. Other text
// cannot move its neighbours and comes back unchanged. Only for display: it is not the user's.
QString IsolatedText(const QString& text, Qt::LayoutDirection around);
