#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Uses the program as a blind user does, by keys only, and checks what Orca said: the utterances
in Orca's debug log. Started by run_orca.sh, which runs Orca on a private desktop."""
import os
import re
import subprocess
import sys
import time

out_dir = sys.argv[1]
ORCA_LOG = os.environ["ORCA_LOG"]
CAPTION = "На место минимального массива записать сумму последних N элементов."
# Every utterance is logged as SPEECH OUTPUT: '<text>' followed by its voice.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{", re.S)
failures = []
# What a push button is called: "push button" by Orca 43 (Debian 12), "button" by Orca 48
# (Debian 13). The first button heard decides it; every later one must use the same word.
BUTTON_ROLES = ("push button", "button")


def said():
    try:
        with open(ORCA_LOG, encoding="utf-8", errors="replace", newline="") as log:
            return UTTERANCE.findall(log.read())
    except FileNotFoundError:
        return []


def wait_for(what, predicate, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.1)
    print(f"FAIL: waited {timeout:.0f} s for {what}")
    return False


def says(utterance, text):
    """True when the utterance contains the text, or one of a tuple of texts."""
    return any(t in utterance for t in text) if isinstance(text, tuple) else text in utterance


def heard(since, expected):
    """True once the expected utterances follow each other, each containing its text."""
    utterances = said()[since:]
    at = 0
    for text in expected:
        while at < len(utterances) and not says(utterances[at], text):
            at += 1
        if at == len(utterances):
            return False
        at += 1
    return True


def step(what, keys, expected, timeout=10.0, unexpected=()):
    """Presses the keys ("type:" types a text) and waits for Orca to say each expected text, in
    order; then waits until Orca has been quiet for a moment, so the next step starts afresh."""
    since = len(said())
    for key in keys:
        command = ["type", "--delay", "60", key[5:]] if key.startswith("type:") else ["key", key]
        subprocess.run(["xdotool", *command], check=True, timeout=10)
        time.sleep(0.15)
    ok = wait_for(f"Orca to say {expected} after {what}", lambda: heard(since, expected), timeout)
    quiet = len(said())
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        time.sleep(0.5)
        if len(said()) == quiet:
            break
        quiet = len(said())
    utterances = said()[since:]
    extra = [u for u in utterances if any(text in u for text in unexpected)]
    if extra:
        ok = False
        print(f"FAIL: Orca said {extra} after {what}")
    print(f"{'ok  ' if ok else 'FAIL'} {what}: {utterances}")
    if not ok:
        failures.append(what)


if not wait_for("Orca to start (its 'Screen reader on.')",
                lambda: any("Screen reader on" in u for u in said()), 60):
    raise SystemExit(f"FAIL: Orca did not start; its log {ORCA_LOG}, {out_dir}/orca.out")
since = len(said())
with open(os.path.join(out_dir, "tailsum.log"), "w") as program_log:
    program = subprocess.Popen([os.environ["TAILSUM_PROGRAM"]], stdout=program_log,
                               stderr=subprocess.STDOUT)
try:
    # The window's title, as a frame's, then the cell with the caret.
    if not wait_for("Orca to read the window's title and the first cell",
                    lambda: heard(since, [CAPTION + " frame", "Массив", "Столбец 1, пусто"]), 30):
        raise SystemExit(f"FAIL: the window was not read; Orca said {said()[since:]}")
    print(f"ok   the window opens: {said()[since:]}")
    time.sleep(1)
    # Each cell is read on arrival with its column and its whole text, or as blank.
    step("typing 5 and Enter", ["type:5", "Return"], ["Столбец 2, пусто"])
    step("typing 8 and Tab", ["type:8", "Tab"], ["Столбец 3, пусто"])
    step("Shift+Tab back onto 8", ["shift+Tab"], ["Столбец 2", "8 selected"])
    step("← onto 5", ["Left"], ["Столбец 1", "5 selected"])
    step("Ctrl+End", ["ctrl+End"], ["Столбец 11, пусто"])
    step("Tab from the last column wraps to the first", ["Tab"], ["Столбец 1", "5 selected"])
    # As a listener does, each move waits for its announcement: Orca drops the focus of a cell
    # editor that is gone before it is spoken.
    step("typing 123 into the first cell and Tab", ["type:123", "Tab"], ["Столбец 2"])
    step("Shift+Tab back onto 123", ["shift+Tab"], ["Столбец 1", "123 selected"])
    since = len(said())
    step("Ctrl+Tab leaves the grid", ["ctrl+Tab"], [tuple(f"Вычислить {r}" for r in BUTTON_ROLES)])
    button = next((r for r in BUTTON_ROLES if heard(since, [f"Вычислить {r}"])), BUTTON_ROLES[0])
    step("Tab to the count field", ["Tab"], ["Введите колличество последних чисел text"])
    # A field's focus announcement carries its whole text.
    step("typing abc and Shift+Tab", ["type:abc", "shift+Tab"], [f"Вычислить {button}"])
    step("Tab back to the count field", ["Tab"],
         ["Введите колличество последних чисел text", "abc selected"],
         unexpected=["ab selected."])
    # The error box: its title, its whole message, then its button.
    step("Вычислить with a bad count", ["shift+Tab", "space"],
         ["alert tailsum", "'abc' is not a valid integer value.", f"OK {button}"])
    step("Enter closes the box", ["Return"], [f"Вычислить {button}"])
    # The result line is read out where the focus stays, on the button.
    step("a count of 1", ["Tab", "ctrl+a", "type:1"], ["Введите колличество последних чисел text"])
    step("Вычислить with a count of 1", ["shift+Tab", "space"],
         [f"Вычислить {button}", "0 123 8 0 0 0 0 0 0 0 0 0"])
    step("Tab to Еще раз", ["Tab", "Tab"], [f"Еще раз {button}"])
    step("Еще раз", ["space"], ["пусто"])
finally:
    program.terminate()
    try:
        program.wait(timeout=10)
    except subprocess.TimeoutExpired:
        program.kill()

if failures:
    raise SystemExit(f"{len(failures)} check(s) failed: {', '.join(failures)}; Orca's log "
                     f"{ORCA_LOG}")
print("orca end-to-end: all checks passed")
