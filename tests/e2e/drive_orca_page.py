#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Uses the web page as a blind user does, in Chromium, by keys only, and checks what Orca said:
the utterances in Orca's debug log. Started by run_orca.sh with the page's folder, which runs Orca
on a private desktop; this serves the folder on the loopback address and opens it."""
import os
import subprocess
import sys
import time

from orca_speech import ORCA_LOG, finish, heard, said, step, stop, wait_for

out_dir = sys.argv[1]
page_dir = os.environ["TAILSUM_PROGRAM"]
here = os.path.dirname(os.path.realpath(__file__))
chromium = os.environ.get("TAILSUM_CHROMIUM", "/usr/lib/chromium/chromium")
# Chromium tells a screen reader of its pages only when asked, or when it sees one start.
CHROMIUM_FLAGS = ["--force-renderer-accessibility", "--use-angle=swiftshader",
                  "--enable-unsafe-swiftshader", "--no-first-run", "--no-default-browser-check",
                  "--disable-background-networking", "--disable-component-update",
                  "--disable-sync", "--window-position=0,0", "--window-size=1200,780",
                  f"--user-data-dir={out_dir}/chromium-profile"]
if os.getuid() == 0:
    # Chromium's sandbox refuses to run as root.
    CHROMIUM_FLAGS.insert(0, "--no-sandbox")

if not wait_for("Orca to start (its 'Screen reader on.')",
                lambda: any("Screen reader on" in u for u in said()), 60):
    raise SystemExit(f"FAIL: Orca did not start; its log {ORCA_LOG}, {out_dir}/orca.out")
since = len(said())
server_log = open(os.path.join(out_dir, "server.log"), "w")
server = subprocess.Popen([sys.executable, os.path.join(here, "../../scripts/web_serve.py"),
                           page_dir, "0"], stdout=subprocess.PIPE, stderr=server_log, text=True)
browser = None
try:
    # The server's first line is its address.
    url = server.stdout.readline().strip()
    if not url.startswith("http://127.0.0.1:"):
        raise SystemExit(f"FAIL: the page's server said no address; its log {out_dir}/server.log")
    with open(os.path.join(out_dir, "chromium.log"), "w") as browser_log:
        browser = subprocess.Popen([chromium, *CHROMIUM_FLAGS, url], stdout=browser_log,
                                   stderr=subprocess.STDOUT)
    # The page, then the first cell, which has the focus as the form opens, with no switch to
    # find first. Keys typed before Orca is in its focus mode would be its own commands. When
    # Orca sees the focus come into the table it reads the grid and the cell and takes its focus
    # mode, and may then never say the page finished loading; when it reads the page after the
    # focus had come, it reads the first cell and stays in its browse mode, and a focus that
    # moves, to the next cell and back, brings it to its focus mode (Orca+A would toggle it,
    # whatever came late).
    def in_focus_mode():
        return heard(since, ["Столбец 1 entry", "Focus mode"])

    if not wait_for("Orca to read the page, or the first cell in its focus mode",
                    lambda: heard(since, ["Finished loading"]) or in_focus_mode(), 60):
        raise SystemExit(f"FAIL: the page was not read; Orca said {said()[since:]}")
    deadline = time.monotonic() + 10
    while not in_focus_mode() and time.monotonic() < deadline:
        time.sleep(0.1)
    if not in_focus_mode():
        print(f"     no first cell and 'Focus mode' within 10 s of the page: Tab and Shift+Tab; "
              f"Orca said {said()[since:]}")
        since = len(said())
        for key in ["Tab", "shift+Tab"]:
            subprocess.run(["xdotool", "key", key], check=True, timeout=10)
            time.sleep(0.5)
        if not wait_for("Orca's focus mode and the first cell after a Tab and a Shift+Tab",
                        lambda: heard(since, ["Focus mode", "Столбец 1 entry"]), 10):
            raise SystemExit(f"FAIL: Orca stayed in its browse mode; it said {said()[since:]}")
    print(f"ok   the page opens: {said()[since:]}")
    time.sleep(1)
    # Each cell is read on arrival with its column and its whole text, or as blank; digits go
    # to the program, not to Orca's commands for reading a page.
    step("typing 5 and Enter", ["type:5", "Return"], ["Столбец 2 entry"],
         unexpected=["No more"])
    step("typing 8 and Tab", ["type:8", "Tab"], ["Столбец 3 entry"])
    step("Shift+Tab back onto 8", ["shift+Tab"], ["Столбец 2 entry 8 selected"])
    step("Ctrl+Down leaves the grid", ["ctrl+Down"], ["Вычислить push button"])
    step("Tab to the count field", ["Tab"], ["Введите колличество последних чисел entry"])
    step("typing abc and Shift+Tab", ["type:abc", "shift+Tab"], ["Вычислить push button"])
    # The error box: an alert with its title, its whole message, then its button.
    step("Вычислить with a bad count", ["space"],
         ["alert Tailsum", "'abc' is not a valid integer value.", "OK push button"])
    step("Enter closes the box", ["Return"], ["Вычислить push button"])
    step("a count of 1", ["Tab", "ctrl+a", "type:1"], ["Введите колличество последних чисел"])
    # The result line is read out where the focus stays, on the button.
    step("Вычислить with a count of 1", ["shift+Tab", "space"],
         ["Вычислить push button", "0 5 8 0 0 0 0 0 0 0 0 0"])
    step("Tab to Еще раз", ["Tab", "Tab"], ["Еще раз push button"])
    step("Еще раз", ["space"], ["пусто"])
finally:
    for process in [browser, server]:
        if process is not None:
            stop(process)

finish("orca with the page")
