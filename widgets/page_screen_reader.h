// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// A page's canvas is one picture to a screen reader. This keeps a hidden tree of the page's own
// elements inside the page's element "screen-reader" (fallback content of the canvas, so the keys
// pressed on it reach the program): the program's windows as their accessibility interfaces
// describe them, with the names, values and texts the desktop's screen readers get, the
// browser's focus on the element of the widget that has the program's focus, and the labels as
// live regions, so what the program announces a screen reader says. Call once, with the main
// form; without that element on the page it does nothing.
void MirrorForScreenReaders(QWidget& form);
