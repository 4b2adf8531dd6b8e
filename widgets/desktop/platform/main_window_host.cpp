// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window_host.h"

#include <QCoreApplication>
#include <QWidget>

QString ProgramFilePath() {
    // Qt gives an empty path here until the application object has been made.
    return QCoreApplication::applicationFilePath();
}

void PrepareHost() {}

void ShowMainForm(QWidget& form) {
    form.show();
}
