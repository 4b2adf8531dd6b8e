// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"
#include "application.h"

#include <QIcon>

int main(int argc, char* argv[]) {
    TApplication application(argc, argv);
    // Lets a desktop match the window to its menu entry and icon.
    TApplication::setDesktopFileName(QStringLiteral(TAILSUM_APP_ID));
    TApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tailsum.png")));
    application.CreateForm(Form1);
    return application.Run();
}
