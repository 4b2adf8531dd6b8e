// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog_placement.h"

// Windows and the browser place a dialog over its owner themselves.
void PlaceOverParent(QWidget& /*dialog*/) {}
