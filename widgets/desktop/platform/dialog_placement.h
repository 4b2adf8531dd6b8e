// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Asks the compositor to place a dialog over its parent window, as X11 window managers do for a
// transient dialog. On Wayland a client cannot place its windows, and GNOME's mutter centres a
// window over its parent only when it is a modal dialog, which a Wayland client says through
// GNOME's own gtk_shell1 protocol (Qt 6.8 also says it through xdg-dialog-v1, which mutter 43
// does not know). Elsewhere, and where the compositor offers neither, this does nothing.
void PlaceOverParent(QWidget& dialog);
