// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"
#include "application.h"
#include "command_line.h"

#include <span>

int main(int argc, char* argv[]) {
    if (const auto answer = AnswerBeforeStart(std::span(argv, argc))) {
        return Give(*answer);
    }
    TApplication application(argc, argv);
    // The toolkit has taken its own options out of the arguments; the program has none of its
    // own.
    if (const auto answer = AnswerAfterStart(std::span(argv, argc))) {
        return Give(*answer);
    }
    application.CreateForm(Form1);
    return application.Run();
}
