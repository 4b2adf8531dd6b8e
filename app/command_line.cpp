// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include <cstdio>
#include <string_view>

namespace {

// Exit code for a command line the program does not understand, as getopt-based tools use.
constexpr int UsageError = 2;

// Falls back to "tailsum" when the argument list is empty or its first entry is null, since a
// caller of exec may pass no program name at all.
std::string ProgramName(std::span<char* const> arguments) {
    const std::string_view path = arguments.empty() || arguments.front() == nullptr
                                      ? std::string_view("tailsum")
                                      : std::string_view(arguments.front());
    // "/usr/bin/tailsum" has its last slash at index 8, so the name starts at 9; a path with no
    // slash is the name already.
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

} // namespace

std::optional<CommandLineAnswer> AnswerBeforeStart(std::span<char* const> arguments) {
    // Starts at 1 to pass over the program name. The first match wins, so "--version --help"
    // prints the version.
    for (std::size_t i = 1; i < arguments.size() && arguments[i] != nullptr; ++i) {
        const std::string_view argument(arguments[i]);
        // Words after "--" are not options, so a "--help" there is no request for help.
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
    return std::nullopt;
}

// Reports the first leftover argument and ignores those behind it. One leading "--" is skipped, so
// "--" alone is no error.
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
    // A lone "-" counts as an argument, not an option: "-x" gives "unknown option", while "-" and
    // "file" give "unexpected argument".
    const std::string what =
        argument.starts_with('-') && argument != "-" ? "unknown option" : "unexpected argument";
    return CommandLineAnswer{UsageError,
                             {},
                             program + ": " + what + " '" + std::string(argument) + "'; try '" +
                                 program + " --help'\n"};
}

int Give(const CommandLineAnswer& answer) {
    std::fputs(answer.output.c_str(), stdout);
    // Flushed before the error is written, so the two texts keep their order when both streams
    // lead to the same place.
    std::fflush(stdout);
    std::fputs(answer.error.c_str(), stderr);
    return answer.exitCode;
}
