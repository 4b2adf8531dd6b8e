// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The program's icon at 64 px, from pixels built into the program.
QIcon WindowIcon();
