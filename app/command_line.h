// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>

// What the command line asks for before any window opens: a usage or version text on standard
// output and exit 0, or a one-line error on standard error and exit 2.
struct CommandLineAnswer {
    int exitCode;
    std::string output;
    std::string error;
};

// --help and --version, and any argument that is none of Qt's options, looked for before Qt
// starts, so they need no display.
std::optional<CommandLineAnswer> AnswerBeforeStart(std::span<char* const> arguments);

// Whatever Qt left of the arguments once it has taken its own (-platform, -display, …): the
// program takes none, so any is an error; one of Qt's options that this Qt does not take, say.
std::optional<CommandLineAnswer> AnswerAfterStart(std::span<char* const> arguments);

// Writes the answer where it belongs and returns its exit code.
int Give(const CommandLineAnswer& answer);
