#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Uses the program as a blind user does, by keys only, and checks what Orca said: the utterances
in Orca's debug log. Started by run_orca.sh, which runs Orca on a private desktop."""
import os
import subprocess
import sys

from orca_speech import (BUTTON_ROLES, ORCA_LOG, failures, finish, heard, hush, said, step, stop,
                         wait_for)

out_dir = sys.argv[1]
CAPTION = "На место минимального массива записать сумму последних N элементов."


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
    hush("the window opened")
    # The cell's editor stays open while the focus is away: back in it, the cell is read with
    # the text typed before leaving, not as the blank it was when the editor opened.
    step("typing 5 and Ctrl+Tab out of the grid", ["type:5", "ctrl+Tab"],
         [tuple(f"Вычислить {r}" for r in BUTTON_ROLES)])
    step("Shift+Tab back onto 5", ["shift+Tab"], ["Столбец 1", "5 selected"],
         unexpected=["пусто"])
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
    stop(program)

# Qt warns on standard error when a screen reader asks its table for the index of a child it does
# not count; each such question is one the reader got no answer to.
with open(os.path.join(out_dir, "tailsum.log"), encoding="utf-8", errors="replace") as log:
    warned = [line.rstrip("\n") for line in log if "indexOfChild" in line]
if warned:
    failures.append("the program's standard error")
    print(f"FAIL the program wrote {len(warned)} indexOfChild warnings, the first {warned[0]!r}")
else:
    print("ok   the program's standard error holds no indexOfChild warning")

finish("orca end-to-end")
