#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Uses the web page as a blind user does, by keys only, in Chromium or in Firefox ESR
(TAILSUM_BROWSER), and checks what Orca said: the utterances in Orca's debug log. Started by
run_orca.sh with the page's folder, which runs Orca on a private desktop; this serves the folder
on the loopback address and opens it. First the focus mode, as a user fills the form in; then the
browse mode, reading the page down from its heading and moving through the table's cells."""
import os
import shutil
import subprocess
import sys
import time

from orca_speech import ORCA_LOG, failures, finish, heard, hush, said, stop, wait_for
from orca_speech import step as speech_step
from waits import bound

out_dir = sys.argv[1]
page_dir = os.environ["TAILSUM_PROGRAM"]
browser_name = os.environ.get("TAILSUM_BROWSER", "chromium")
here = os.path.dirname(os.path.realpath(__file__))
BUTTON = ("push button", "button")
FIELD = "Введите колличество последних чисел"
MESSAGE = "'abc' is not a valid integer value."
# Where Chromium 1xx with Orca 43 falls short, whatever the page does, these steps are reported
# and not failed: Chromium tells Orca of the new cell's selection before its focus, so after
# Left or Right Orca reads the selected text alone; the focus given back as the box closes is
# not read; browse mode reading down turns back into the table after its last cell; its table
# keys, in some runs, read a cell's text and column without its name. Firefox passes each.
CHROMIUM_GAPS = ["Left onto 5", "Enter closes the box", "reading down from the heading",
                 "the next cell, Alt+Shift+Right", "the next cell again", "back, Alt+Shift+Left"]


def step(what, keys, expected, unexpected=()):
    """A step of the drive; in Chromium, one of its known gaps waits 10 s, not the 30 s of a
    step that must pass, for words Chromium does not give Orca."""
    gap = browser_name == "chromium" and what in CHROMIUM_GAPS
    speech_step(what, keys, expected, timeout=10.0 if gap else 30.0, unexpected=unexpected)


def chromium_command(url):
    chromium = os.environ.get("TAILSUM_CHROMIUM", "/usr/lib/chromium/chromium")
    # Chromium tells a screen reader of its pages only when asked, or when it sees one start.
    flags = ["--force-renderer-accessibility", "--no-first-run", "--no-default-browser-check",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--window-position=0,0", "--window-size=1200,780",
             f"--user-data-dir={out_dir}/chromium-profile"]
    if os.getuid() == 0:
        # Chromium's sandbox refuses to run as root.
        flags.insert(0, "--no-sandbox")
    return [chromium, *flags, url]


def firefox_command(url):
    firefox = os.environ.get("TAILSUM_FIREFOX", "/usr/bin/firefox-esr")
    profile = os.path.join(out_dir, "firefox-profile")
    shutil.rmtree(profile, ignore_errors=True)
    os.makedirs(profile)
    # No first-run pages, updates or reports; the accessibility service on from the start.
    prefs = {"browser.shell.checkDefaultBrowser": "false",
             "browser.startup.homepage_override.mstone": '"ignore"',
             "browser.aboutwelcome.enabled": "false",
             "datareporting.policy.dataSubmissionEnabled": "false",
             "toolkit.telemetry.reportingpolicy.firstRun": "false",
             "app.update.auto": "false", "app.normandy.enabled": "false",
             "accessibility.force_disabled": "0"}
    with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as user:
        user.writelines(f'user_pref("{name}", {value});\n' for name, value in prefs.items())
    return [firefox, "--new-instance", "--profile", profile, "--width", "1200", "--height", "780",
            url]


def mode():
    """Orca's mode on the page as it last said it: "Browse mode" or "Focus mode"."""
    modes = [u for u in said() if u in ("Browse mode", "Focus mode")]
    return modes[-1] if modes else None


def into_mode(wanted):
    """Orca+A toggles between the modes: pressed when the mode Orca last said is not the one
    wanted, and once more when Orca then says the other one. On a loaded machine Orca does not
    always say a mode it took by itself as the focus moved, so the one last said may be the one
    it has left."""
    if mode() == wanted:
        return
    what = f"{wanted}, by Orca+A"
    modes = ("Browse mode", "Focus mode")
    for _ in range(2):
        since = len(said())
        subprocess.run(["xdotool", "key", "Insert+a"], check=True, timeout=bound(30))
        if not wait_for(f"Orca to say a mode after {what}",
                        lambda: any(u in modes for u in said()[since:]), 30):
            break
        hush(what)
        now = [u for u in said()[since:] if u in modes][-1]
        print(f"{'ok  ' if now == wanted else '    '} {what}: {said()[since:]}")
        if now == wanted:
            return
    print(f"FAIL {what}: Orca is not in it")
    failures.append(what)


def cell(col, text):
    """A cell as Orca reads it on arrival: its name, its role and its text, in one utterance."""
    return tuple(f"Столбец {col}{between}{text}" for between in (" entry ", " text. ", " text "))


def count(since, text):
    return sum(text in u for u in said()[since:])


def once(what, keys, expected, text, most=1):
    """A step whose utterances must hold `text` at least once and at most `most` times."""
    since = len(said())
    step(what, keys, expected)
    heard_times = count(since, text)
    if not 1 <= heard_times <= most:
        print(f"FAIL: {what}: {text!r} said {heard_times} times, expected 1 to {most}")
        failures.append(what)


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
    command = firefox_command(url) if browser_name == "firefox" else chromium_command(url)
    with open(os.path.join(out_dir, f"{browser_name}.log"), "w") as browser_log:
        browser = subprocess.Popen(command, stdout=browser_log, stderr=subprocess.STDOUT,
                                   env={**os.environ, "GNOME_ACCESSIBILITY": "1"})
    # The form takes the focus into its first cell as it opens, and Orca reads it there, or,
    # when it read the page only after the focus had come, says the page and takes the focus
    # without a word: a Tab and a Shift+Tab then move it away and back (Tab stays in the grid).
    if not wait_for("Orca to read the page or the first cell as the page opens",
                    lambda: heard(since, [("Столбец 1", "Page has")]), 90):
        raise SystemExit(f"FAIL: the page was not read; Orca said {said()[since:]}")
    if not wait_for("Orca to read the first cell", lambda: heard(since, ["Столбец 1"]), 5,
                    quiet=True):
        step("the first cell, by a Tab and a Shift+Tab", ["Tab", "shift+Tab"], ["Столбец 1"])
    if not wait_for("Orca's focus mode", lambda: mode() == "Focus mode", 5, quiet=True):
        into_mode("Focus mode")
    print(f"ok   the page opens: {said()[since:]}")
    hush("the page opened")

    # Each cell is read on arrival by its column and its text; never called empty when it holds
    # one, and the digits go to the program, not to Orca's commands for reading a page.
    step("typing 5 and Enter", ["type:5", "Return"], ["Столбец 2"],
         unexpected=["No more", "пусто"])
    step("typing 8 and Tab", ["type:8", "Tab"], ["Столбец 3"], unexpected=["пусто"])
    step("Shift+Tab back onto 8", ["shift+Tab"], [cell(2, 8)], unexpected=["пусто"])
    step("Left onto 5", ["Left"], [cell(1, 5)], unexpected=["пусто"])
    step("Ctrl+Down leaves the grid", ["ctrl+Down"], ["Вычислить"])
    step("Tab to the count field", ["Tab"], [FIELD])
    step("typing abc and Shift+Tab", ["type:abc", "shift+Tab"], ["Вычислить"])
    # The error box: a dialog with its title and its whole message, spoken as it opens, then
    # its button.
    once("Вычислить with a bad count", ["space"], [MESSAGE], MESSAGE, most=2)
    step("Enter closes the box", ["Return"], ["Вычислить"])
    # The count typed right after a Tab lands in the field, every time.
    step("a count of 1 after a Tab", ["Tab", "ctrl+a", "type:1"], [FIELD])
    once("Вычислить with a count of 1", ["shift+Tab", "space"],
         ["Вычислить", "0 5 8 0 0 0 0 0 0 0 0 0"], "0 5 8 0 0 0 0 0 0 0 0 0")
    step("Tab twice to Еще раз", ["Tab", "Tab"], ["Еще раз"])

    # Browse mode: the page read down from its top reaches every control in the document's
    # order, and the table's cells are read with their columns.
    into_mode("Browse mode")
    step("to the top of the page", ["ctrl+Home"], ["На место минимального массива"])
    reading = len(said())
    # Each Down once Orca has read the line before: a line read, or 3 s (stretched) of silence,
    # where a Down at the page's end has nothing to say.
    for _ in range(24):
        before = len(said())
        subprocess.run(["xdotool", "key", "Down"], check=True, timeout=bound(30))
        wait_for("Orca to read the next line", lambda: len(said()) > before, 3, quiet=True)
        time.sleep(0.15)
    # A cell holding text is read by its text, an empty one by its name.
    wanted = ["0 5 8 0 0 0 0 0 0 0 0 0", FIELD, "Массив", "5", "8", "Столбец 3", "Столбец 11",
              "Вычислить", FIELD, "Еще раз"]
    read = said()[reading:]
    ok = heard(reading, wanted)
    print(f"{'ok  ' if ok else 'FAIL'} reading down from the heading: {read}")
    if not ok:
        failures.append("reading down from the heading")
    # Table navigation: into the grid, then cell to cell.
    step("T to the table", ["t"], ["table with 1 row 11 columns"])
    step("the next cell, Alt+Shift+Right", ["alt+shift+Right"], ["column 2", cell(2, 8)])
    # Orca may take its focus mode on landing in a cell's field, where its table keys are the
    # page's: a user goes back to browse mode, as the drive does.
    into_mode("Browse mode")
    step("the next cell again", ["alt+shift+Right"], ["column 3", "Столбец 3"])
    into_mode("Browse mode")
    step("back, Alt+Shift+Left", ["alt+shift+Left"], ["column 2", cell(2, 8)])
finally:
    for process in [browser, server]:
        if process is not None:
            stop(process)

if browser_name == "chromium":
    for gap in CHROMIUM_GAPS:
        if gap in failures:
            failures.remove(gap)
            print(f"known Chromium gap, not failed: {gap}")
        else:
            print(f"ok   {gap}: passed in Chromium in this run")
finish(f"orca with the page in {browser_name}")
