// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tells the desktop whose windows these are: the desktop entry a desktop matches them to, and the
// program's icon they show. Call once the application object exists.
void IdentifyProgram();
