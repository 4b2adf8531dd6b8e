// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <emscripten/val.h>

// What a browser page needs beyond Qt's own handling of it; each is called once, after the
// application object exists and before the first window shows.

// Keeps the keyboard with the program: after a box closes, a menu item is chosen or the page is
// clicked, the browser's focus goes back to the element Qt reads keys and text from; a phone's
// keyboard there is a numeric one and commits the text as typed. The page's
// tailsumKeyboardOwner() tells what has the keyboard inside the program.
void KeepKeyboardInPage();

// Redraws every window whole, at the new density, when the number of screen pixels to a page
// pixel changes without a resize of the page, which Qt would follow itself.
void RedrawOnDensityChange();

// Ctrl+V and the editing menu's paste take the system clipboard's text, and Ctrl+V of cells
// goes to the grid as on the desktop rather than as typed text into one cell.
void PasteFromSystemClipboard();

// The hidden text input Qt reads keys and typed text from (a phone's keyboard types into it),
// wherever it is on the page; undefined before Qt has made it.
emscripten::val QtTextInput();
