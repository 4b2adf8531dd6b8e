#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs Debian's /usr/bin/orca with its debug log flushed line by line, so a test can wait on
what it says, and without its check for other Orcas of this user: each test has its own desktop.
Usage: orca_logged.py --debug-file=LOG [orca's other options]"""
import builtins
import importlib.machinery
import importlib.util
import sys

loader = importlib.machinery.SourceFileLoader("orca_launcher", "/usr/bin/orca")
spec = importlib.util.spec_from_loader("orca_launcher", loader)
launcher = importlib.util.module_from_spec(spec)
loader.exec_module(launcher)


def line_buffered_open(file, mode="r", *args, **kwargs):
    if "w" in mode and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return builtins.open(file, mode, *args, **kwargs)


# The launcher opens the debug file through its own global name `open`.
launcher.open = line_buffered_open
launcher.otherOrcas = lambda: []
sys.exit(launcher.main())
