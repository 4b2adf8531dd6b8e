// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// Where the program's window lives: a desktop's window manager, or a browser's page that owns
// the window, its frame and its title.

// The program file the application's title comes from.
QString ProgramFilePath();

// What the host lacks and the application must bring; call once the application object exists.
void PrepareHost();

// Shows the main form as the host shows a program's window.
void ShowMainForm(QWidget& form);
