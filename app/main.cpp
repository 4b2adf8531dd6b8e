// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"
#include "application.h"
#include "window_icon.h"

int main(int argc, char* argv[]) {
    TApplication application(argc, argv);
    // Lets a desktop match the window to its menu entry and icon.
    TApplication::setDesktopFileName(QStringLiteral(TAILSUM_APP_ID));
    TApplication::setWindowIcon(WindowIcon());
    application.CreateForm(Form1);
    return application.Run();
}
