// SPDX-License-Identifier: GPL-3.0-or-later
// The program on a browser page: no command line and no desktop to tell about the window.
#include "Unit1.h"
#include "application.h"

int main(int argc, char* argv[]) {
    TApplication application(argc, argv);
    application.CreateForm(Form1);
    return application.Run();
}
