#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's command line, run as a user runs it: what it prints, where, and its exit status.
--help and --version must answer with no display at all, so they cannot have opened a window.
Usage: command_line.py <tailsum executable>"""
import os
import re
import signal
import subprocess
import sys
import tempfile

program = os.path.realpath(sys.argv[1])
runtime = tempfile.mkdtemp(prefix="tailsum-cli-")
os.chmod(runtime, 0o700)
# No display of any kind, and none of the caller's settings.
NO_DISPLAY = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "XDG_RUNTIME_DIR": runtime,
              "LANG": "C.UTF-8", "HOME": runtime}
# A display Qt can always open, for the cases that must get as far as the arguments Qt leaves.
OFFSCREEN = {**NO_DISPLAY, "QT_QPA_PLATFORM": "offscreen"}
NO_SERVER = {**NO_DISPLAY, "DISPLAY": ":9876"}
NO_COMPOSITOR = {**NO_DISPLAY, "QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "tailsum-none"}

USAGE = re.compile(r"\AUsage: tailsum \[OPTION\]\n(.*\n)*.*--help.*\n(.*\n)*.*--version.*\n", re.M)
VERSION = re.compile(r"\Atailsum \d+\.\d+\.\d+\n\Z")
NEEDS_DISPLAY = re.compile(r"\Atailsum: needs a graphical display.*xvfb-run -a tailsum\n\Z")
EMPTY = re.compile(r"\A\Z")


def usage_error(what):
    return re.compile(r"\Atailsum: " + re.escape(what) + r"; try 'tailsum --help'\n\Z")


# name, arguments, environment, exit status, standard output, standard error
CASES = [
    ("--help", ["--help"], NO_DISPLAY, 0, USAGE, re.compile(r"\A\Z")),
    ("-h", ["-h"], NO_DISPLAY, 0, USAGE, re.compile(r"\A\Z")),
    ("--help after a Qt option", ["-platform", "xcb", "--help"], NO_DISPLAY, 0, USAGE,
     re.compile(r"\A\Z")),
    ("--version", ["--version"], NO_DISPLAY, 0, VERSION, re.compile(r"\A\Z")),
    # Told apart from Qt's own options before any display is looked for.
    ("an unknown option, no display", ["--bogus"], NO_DISPLAY, 2, EMPTY,
     usage_error("unknown option '--bogus'")),
    ("an unknown option", ["--frobnicate"], OFFSCREEN, 2, EMPTY,
     usage_error("unknown option '--frobnicate'")),
    ("an unknown short option, no display", ["-q"], NO_DISPLAY, 2, EMPTY,
     usage_error("unknown option '-q'")),
    ("an argument the program does not take, no display", ["numbers.txt"], NO_DISPLAY, 2, EMPTY,
     usage_error("unexpected argument 'numbers.txt'")),
    ("an argument after --, no display", ["--", "numbers.txt"], NO_DISPLAY, 2, EMPTY,
     usage_error("unexpected argument 'numbers.txt'")),
    ("an unknown option after Qt's, no display", ["-platform", "xcb", "--bogus"], NO_DISPLAY, 2,
     EMPTY, usage_error("unknown option '--bogus'")),
    ("Qt's option without its value, no display", ["-display"], NO_DISPLAY, 2, EMPTY,
     usage_error("no value after option '-display'")),
    # Qt's own options pass, and only the display is missing then.
    ("Qt's options, no display", ["-reverse", "--style", "fusion", "-stylesheet=x.qss"],
     NO_DISPLAY, 1, EMPTY, NEEDS_DISPLAY),
    ("Qt's option with a value like an option, no display", ["-qwindowtitle", "--bogus"],
     NO_DISPLAY, 1, EMPTY, NEEDS_DISPLAY),
    ("no display at all", [], NO_DISPLAY, 1, re.compile(r"\A\Z"), NEEDS_DISPLAY),
    ("an X display with no server", [], NO_SERVER, 1, re.compile(r"\A\Z"), NEEDS_DISPLAY),
    ("a Wayland display with no compositor", [], NO_COMPOSITOR, 1, re.compile(r"\A\Z"),
     NEEDS_DISPLAY),
]

failures = []
for name, arguments, environment, status, output, error in CASES:
    try:
        run = subprocess.run([program, *arguments], env=environment, capture_output=True,
                             timeout=30, stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        failures.append(f"{name}: still running after 30 s (did it open a window?)")
        continue
    out = run.stdout.decode("utf-8", "replace")
    err = run.stderr.decode("utf-8", "replace")
    problems = []
    if run.returncode < 0:
        problems.append(f"killed by {signal.Signals(-run.returncode).name}")
    elif run.returncode != status:
        problems.append(f"exit {run.returncode}, not {status}")
    if not output.search(out):
        problems.append(f"standard output {out!r}")
    if not error.search(err):
        problems.append(f"standard error {err!r}")
    print(f"{'FAIL' if problems else 'ok  '} {name}: exit {run.returncode}"
          + (f"; {'; '.join(problems)}" if problems else ""))
    if problems:
        failures.append(name)
if failures:
    raise SystemExit(f"command line: {len(failures)} case(s) failed: {', '.join(failures)}")
print("command line: all cases passed")
