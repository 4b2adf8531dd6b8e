// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"
#include "application.h"
#include "command_line.h"
#include "platform_start.h"
#include "window_icon.h"

#include <optional>
#include <span>

int main(int argc, char* argv[]) {
    if (const auto answer = AnswerBeforeStart(std::span(argv, argc))) {
        return Give(*answer);
    }
    std::optional<TPlatformStart> start(std::in_place, argv[0]);
    TApplication application(argc, argv);
    start.reset();
    // Qt has taken its own options out of the arguments; the program has none of its own.
    if (const auto answer = AnswerAfterStart(std::span(argv, argc))) {
        return Give(*answer);
    }
    // Lets a desktop match the window to its menu entry and icon.
    TApplication::setDesktopFileName(QStringLiteral(TAILSUM_APP_ID));
    TApplication::setWindowIcon(WindowIcon());
    application.CreateForm(Form1);
    return application.Run();
}
