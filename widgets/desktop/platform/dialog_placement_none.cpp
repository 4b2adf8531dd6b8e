// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog_placement.h"

// Windows places a dialog over its owner itself.
void PlaceOverParent(QWidget& /*dialog*/) {}
