// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace {

// Exit code for a command line the program does not understand, as getopt-based tools use.
constexpr int UsageError = 2;

// The name is whatever follows the last slash of the first argument: "/usr/bin/tailsum" gives
// "tailsum", and a name without a slash is kept whole. An empty span or a null first entry falls
// back to the fixed name, so the messages built from it still name a program.
std::string ProgramName(std::span<char* const> arguments) {
    const std::string_view path = arguments.empty() || arguments.front() == nullptr
                                      ? std::string_view("tailsum")
                                      : std::string_view(arguments.front());
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Usage(const std::string& program) {
    return "Usage: " + program +
           " [OPTION]\n"
           "Opens a window with a row of twelve integer cells and a count N, and replaces the\n"
           "array's first minimum by the sum of its last N numbers.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "\n"
           "Qt's standard options, such as -platform NAME and -display DISPLAY, are accepted.\n"
           "The window needs a graphical display (X11 or Wayland); without one, run it under a\n"
           "virtual X display: xvfb-run -a " +
           program + "\n";
}

// A lone "-" counts as a plain argument, not an option: "-x" is an "unknown option", while "-",
// "file" and an empty argument are each an "unexpected argument".
std::string WhatIsWrong(std::string_view argument) {
    return argument.starts_with('-') && argument != "-" ? "unknown option" : "unexpected argument";
}

// WithValue means the next argument belongs to the option, so the caller must step over both;
// Alone means the option is complete in one argument.
enum class QtOption { Alone, WithValue };

// The options Qt 6 takes out of the arguments for every Widgets program on Linux, in the core,
// the GUI, the widgets and the X11 and Wayland plugins. Qt reads "--name" as "-name" too.
std::optional<QtOption> FindQtOption(std::string_view argument) {
    struct Known {
        std::string_view name;
        QtOption kind;
    };
    static constexpr std::array known{
        Known{"-platform", QtOption::WithValue},
        Known{"-platformpluginpath", QtOption::WithValue},
        Known{"-platformtheme", QtOption::WithValue},
        Known{"-plugin", QtOption::WithValue},
        Known{"-qwindowgeometry", QtOption::WithValue},
        Known{"-geometry", QtOption::WithValue},
        Known{"-qwindowtitle", QtOption::WithValue},
        Known{"-title", QtOption::WithValue},
        Known{"-qwindowicon", QtOption::WithValue},
        Known{"-icon", QtOption::WithValue},
        Known{"-session", QtOption::WithValue},
        Known{"-qmljsdebugger", QtOption::WithValue},
        Known{"-display", QtOption::WithValue},
        Known{"-name", QtOption::WithValue},
        Known{"-visual", QtOption::WithValue},
        Known{"-style", QtOption::WithValue},
        Known{"-stylesheet", QtOption::WithValue},
        Known{"-reverse", QtOption::Alone},
        Known{"-testability", QtOption::Alone},
        Known{"-nograb", QtOption::Alone},
        Known{"-dograb", QtOption::Alone},
        Known{"-sync", QtOption::Alone},
        Known{"-widgetcount", QtOption::Alone},
    };
    // Given as one argument, with its value after "=".
    static constexpr std::array joined{std::string_view("-style="),
                                       std::string_view("-stylesheet="),
                                       std::string_view("-qmljsdebugger=")};
    // One dash is dropped, so "--platform" is looked up as "-platform", the form the table holds.
    // Only one goes: "---platform" becomes "--platform" and matches nothing.
    if (argument.starts_with("--")) {
        argument.remove_prefix(1);
    }
    // Whole names are compared here, so "-style=fusion" does not match "-style" and goes on to the
    // prefixes below, while "-platform=xcb" matches neither list and is reported as unknown.
    for (const Known& option : known) {
        if (argument == option.name) {
            return option.kind;
        }
    }
    // The value is already inside the argument, so the answer is Alone; WithValue would make the
    // caller swallow the argument after it.
    for (const std::string_view prefix : joined) {
        if (argument.starts_with(prefix)) {
            return QtOption::Alone;
        }
    }
    return std::nullopt;
}

} // namespace

// Goes over the arguments twice. The first pass looks only for help and version, so "--bogus
// --help" prints the help rather than an error; the second checks each argument against Qt's
// options and stops at the first it can't place. An empty result means that Qt may start.
std::optional<CommandLineAnswer> AnswerBeforeStart(std::span<char* const> arguments) {
    // Index 0 is the program's name. The bound is tested before the entry is read, and a null
    // entry ends the list early.
    for (std::size_t i = 1; i < arguments.size() && arguments[i] != nullptr; ++i) {
        const std::string_view argument(arguments[i]);
        if (argument == "--") {
            break;
        }
        if (argument == "-h" || argument == "--help") {
            return CommandLineAnswer{0, Usage(ProgramName(arguments)), {}};
        }
        if (argument == "--version") {
            return CommandLineAnswer{0, "tailsum " TAILSUM_VERSION "\n", {}};
        }
    }
    // Anything else is Qt's or an error; the error is told here, before Qt looks for a display.
    const std::string program = ProgramName(arguments);
    // Gives, for example: tailsum: unknown option '-x'; try 'tailsum --help'
    const auto error = [&program](std::string_view what, std::string_view argument) {
        return CommandLineAnswer{UsageError,
                                 {},
                                 program + ": " + std::string(what) + " '" + std::string(argument) +
                                     "'; try '" + program + " --help'\n"};
    };
    for (std::size_t i = 1; i < arguments.size() && arguments[i] != nullptr; ++i) {
        const std::string_view argument(arguments[i]);
        if (argument == "--") {
            // Whatever follows "--" is an error, even the name of a Qt option; a "--" with nothing
            // after it is accepted.
            if (i + 1 < arguments.size() && arguments[i + 1] != nullptr) {
                return error(WhatIsWrong(arguments[i + 1]), arguments[i + 1]);
            }
            break;
        }
        const std::optional<QtOption> option = FindQtOption(argument);
        if (!option) {
            return error(WhatIsWrong(argument), argument);
        }
        // The value is skipped unread, so in "-title -x" the "-x" is taken as the title and not
        // reported as an unknown option.
        if (*option == QtOption::WithValue) {
            if (i + 1 >= arguments.size() || arguments[i + 1] == nullptr) {
                return error("no value after option", argument);
            }
            ++i;
        }
    }
    return std::nullopt;
}

// Must run on the arguments as Qt left them, since any Qt option still among them would be
// reported as an error. One leading "--" is skipped, because AnswerBeforeStart lets a bare one
// through. Only the first leftover is named.
std::optional<CommandLineAnswer> AnswerAfterStart(std::span<char* const> arguments) {
    std::size_t first = 1;
    if (first < arguments.size() && arguments[first] != nullptr &&
        std::string_view(arguments[first]) == "--") {
        ++first;
    }
    if (first >= arguments.size() || arguments[first] == nullptr) {
        return std::nullopt;
    }
    const std::string_view argument(arguments[first]);
    const std::string program = ProgramName(arguments);
    return CommandLineAnswer{UsageError,
                             {},
                             program + ": " + WhatIsWrong(argument) + " '" + std::string(argument) +
                                 "'; try '" + program + " --help'\n"};
}

int Give(const CommandLineAnswer& answer) {
    // Standard output is flushed before the error is written, which keeps the two in order when
    // both go to the same place. The answers built above fill only one of the texts, and the empty
    // one writes nothing.
    std::fputs(answer.output.c_str(), stdout);
    std::fflush(stdout);
    std::fputs(answer.error.c_str(), stderr);
    return answer.exitCode;
}
