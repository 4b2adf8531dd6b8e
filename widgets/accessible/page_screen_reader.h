// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// A page's canvas is one picture to a screen reader. This keeps a hidden tree of the page's own
// elements, in the page's element "screen-reader" if it has one, else behind the form's canvas in
// the element Qt draws the form's window in (so the keys pressed on them reach the program): the
// program's windows as their accessibility interfaces describe them, with the names, values and
// texts the desktop's screen readers get, the browser's focus on the element of the widget that
// has the program's focus (a field's element takes typed and composed text as Qt's own input
// does), and the labels as live regions, so what the program announces a screen reader says.
// Call once, with the main form, once it is shown.
void MirrorForScreenReaders(QWidget& form);
