// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes the families the window asks for resolve to fonts this system has, or to the stand-ins
// Liberation Sans and Z003. Call once the application object exists.
void InstallFontSubstitutions();
