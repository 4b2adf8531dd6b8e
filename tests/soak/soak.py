#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Soak test: starts the program and drives it with a seeded random sequence of real X key
presses, clicks, drags and pastes (xdotool, xclip), closing each error box it opens. After each
batch it checks that the program is alive, answers over AT-SPI within 10 s and has written no
sanitizer report; at the end, that the result label shows what the core computes for the cells
and count read back from the window.

Usage: soak.py <program> <expect helper> <output folder>
SOAK_ACTIONS (default 1000), SOAK_BATCH (default 100), SOAK_SEED (default: a new one).
TAILSUM_TIMEOUT_SCALE (a number, 1 unless set) stretches every bound, for a slow machine."""
import json
import os
import random
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
import pyatspi  # noqa: E402

program_path, expect_path, out_dir = sys.argv[1:4]
ACTIONS = int(os.environ.get("SOAK_ACTIONS") or 1000)
BATCH = int(os.environ.get("SOAK_BATCH") or 100)
SEED = int(os.environ.get("SOAK_SEED") or random.SystemRandom().randrange(2**32))
# Each wait polls for the state it waits on and ends once that holds: the bounds are generous, to
# hold on a loaded two-core machine with the sanitizers' build.
SCALE = float(os.environ.get("TAILSUM_TIMEOUT_SCALE") or 1)
ANSWER_WITHIN = 10.0 * SCALE  # seconds the program may take to answer after a batch: a hang
SYNC_TIMEOUT = 60.0 * SCALE  # seconds an AT-SPI call may take at all
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: AddressSanitizer", "SUMMARY: UndefinedBehaviorSanitizer")

# The window's layout, client coordinates at 96 dpi.
GRID_LEFT, GRID_TOP, CELL, CELLS = 40, 112, 65, 12
CONTROLS = {
    "Edit1": (248, 320, 329, 21), "Button1": (320, 376, 177, 33), "Button2": (640, 432, 177, 33),
    "Label1": (248, 280, 340, 20), "Label2": (248, 192, 200, 28),
}
KEYS = [*"0123456789", "minus", "plus", "dollar", "x", "X", "a", "q", "F", "space", "Return",
        "Tab", "shift+Tab", "ctrl+Tab", "ctrl+shift+Tab", "Escape", "BackSpace", "Delete", "Home",
        "End", "Left", "Right", "Up", "Down", "ctrl+a", "ctrl+c", "ctrl+v", "ctrl+z"]
TYPED = "0123456789-+$x aAzZ ж"
PASTES = [
    "1\t2\t3", "4\n5\n6", "7\r\n8", "-2147483648", "$FFFFFFFF", " 7", "7 ", "2147483648",
    "9" * 102400,  # 100 KB of digits
    "\u202e123", "\u2069\u202eabc", "שלום 12", "مرحبا ١٢٣", "\u2067אב", "\n\u202e1",
    "e\u0301\u0301\u0301", "1\u0336\u0336", "\u0301", "😀", "\x01\x02\x1b[31m\x7f",
    "12\x0034", "\x007", "<b>7</b>", "пять",
]

log_path = os.path.join(out_dir, "tailsum.log")
actions_path = os.path.join(out_dir, "actions.log")
app_process = None
main_window = None


def replay_hint():
    return (f"replay: SOAK_SEED={SEED} SOAK_ACTIONS={ACTIONS} SOAK_BATCH={BATCH} "
            "tests/soak/run_soak.sh <build dir>")


def screenshot(name):
    subprocess.run(["import", "-window", "root", os.path.join(out_dir, name)],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30, check=False)


def fail(message):
    print(f"FAIL {message}", flush=True)
    screenshot("soak-failure.png")
    report = sanitizer_report()
    if report:
        print(report)
    print(f"soak: seed {SEED}; action log {actions_path}; program log {log_path}")
    print(replay_hint(), flush=True)
    if app_process is not None and app_process.poll() is None:
        app_process.kill()
    sys.exit(1)


def run(args, what, timeout=30.0, **kwargs):
    timeout *= SCALE
    try:
        return subprocess.run(args, timeout=timeout, **kwargs)
    except subprocess.TimeoutExpired:
        fail(f"{what} did not return within {timeout:g} s")


def xdotool(*args, check=True):
    done = run(["xdotool", *args], "xdotool " + " ".join(args), capture_output=True, text=True)
    if check and done.returncode != 0:
        fail(f"xdotool {' '.join(args)} failed: {done.stderr.strip()}")
    return done.stdout.strip()


def visible_windows():
    done = run(["xdotool", "search", "--onlyvisible", "--pid", str(app_process.pid)],
               "xdotool search --pid", capture_output=True, text=True)
    return set(done.stdout.split())


def wait_for(what, predicate, timeout, seen=lambda: None):
    timeout *= SCALE
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            fail(f"waited {timeout:g} s for {what}; saw {seen()!r}")
        time.sleep(0.05)


def sanitizer_report():
    try:
        with open(log_path, encoding="utf-8", errors="replace") as log:
            text = log.read()
    except OSError:
        return ""
    marks = [i for i in (text.find(m) for m in SANITIZER_MARKS) if i >= 0]
    return text[min(marks):][:4000] if marks else ""


def set_clipboard(text):
    run(["xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-i"], "xclip -i",
        input=text.encode("utf-8", "surrogatepass"), stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)


def clipboard():
    done = run(["xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-o"], "xclip -o",
               capture_output=True)
    return done.stdout.decode("utf-8", "replace") if done.returncode == 0 else None


# --- the window as AT-SPI shows it ---------------------------------------------------------


def application():
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == app_process.pid:
                return app
        except gi.repository.GLib.Error:
            pass
    return None


def form_parts(app):
    """The main form is the top level holding the grid."""
    for i in range(app.childCount):
        form = app.getChildAtIndex(i)
        children = [form.getChildAtIndex(j) for j in range(form.childCount)]
        if any(c.getRole() == pyatspi.ROLE_TABLE for c in children):
            break
    else:
        fail("no top-level window of the program holds a table on the accessibility bus")
    labels = [c for c in children if c.getRole() == pyatspi.ROLE_LABEL]
    table = next(c for c in children if c.getRole() == pyatspi.ROLE_TABLE).queryTable()
    edit = next(c for c in children if c.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT))
    return form, labels[0], table, edit  # the result label is created first


def find(node, predicate, depth=0):
    if node is None or depth > 12:
        return None
    if predicate(node):
        return node
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i), predicate, depth + 1)
        if found is not None:
            return found
    return None


def text_of(node):
    """A field's text where a screen reader reads it; a field without it is a fault, not a name
    to compare instead."""
    try:
        text = node.queryText()
    except NotImplementedError:
        fail(f"the {node.getRoleName()} {node.name!r} has no AT-SPI Text interface")
    return text.getText(0, -1)


def box_message(app):
    """The text of the error box's message view, or None while there is no box with one."""
    box = find(app, lambda n: n.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT))
    view = find(box, lambda n: n.getRole() == pyatspi.ROLE_TEXT)
    if view is None:
        return None
    return view.queryText().getText(0, -1)


def answers(form, table):
    """Two calls the program itself must answer, timed."""
    started = time.monotonic()
    try:
        form.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        table.getAccessibleAt(0, 1)
    except gi.repository.GLib.Error as error:
        fail(f"the program did not answer over AT-SPI: {error}")
    return time.monotonic() - started


# --- actions ---------------------------------------------------------------------------------


def cell_centre(col):
    return GRID_LEFT + 1 + CELL * col + CELL // 2, GRID_TOP + 12


def control_centre(name):
    x, y, w, h = CONTROLS[name]
    return x + w // 2, y + h // 2


def click(x, y):
    xdotool("mousemove", "--window", main_window, str(x), str(y), "click", "1")


def focus(window):
    """Activates the window and waits up to 10 s (stretched) for it to become the active one; a
    window that vanished meanwhile is no error, one still not active then is said."""
    xdotool("windowactivate", window, check=False)
    end = time.monotonic() + 10.0 * SCALE
    while xdotool("getactivewindow", check=False) != window:
        if window not in visible_windows():
            return
        if time.monotonic() > end:
            print(f"     window {window} not active {10.0 * SCALE:g} s after windowactivate",
                  flush=True)
            return
        time.sleep(0.02)


def close_boxes(wait):
    """Closes every other window of the program with Return, as a user would; with wait, first
    gives a box the action may have opened a moment to be mapped."""
    deadline = time.monotonic() + (0.2 * SCALE if wait else 0.0)
    closed = 0
    while True:
        boxes = visible_windows() - {main_window}
        if not boxes:
            if closed or time.monotonic() > deadline:
                return closed
            time.sleep(0.05)
            continue
        for box in boxes:
            focus(box)
            xdotool("key", "--clearmodifiers", "Return", check=False)
            gone = False
            for key in ("Escape", None):
                end = time.monotonic() + 5.0 * SCALE
                while time.monotonic() < end and box in visible_windows():
                    time.sleep(0.05)
                if box not in visible_windows():
                    gone = True
                    break
                if key:
                    focus(box)
                    xdotool("key", "--clearmodifiers", key, check=False)
            if not gone:
                fail(f"window {box} of the program stayed open {10 * SCALE:g} s after Return and "
                     "Escape")
            closed += 1


def random_action(rng):
    """One action, drawn from rng alone, so that a seed gives the same sequence every run."""
    roll = rng.random()
    if roll < 0.38:
        return {"kind": "key", "key": rng.choice(KEYS)}
    if roll < 0.46:
        return {"kind": "type", "text": "".join(rng.choice(TYPED) for _ in range(rng.randint(1, 6)))}
    if roll < 0.62:
        target = rng.choice([*(f"cell{c}" for c in range(CELLS)), *CONTROLS, "anywhere"])
        if target == "anywhere":
            point = (rng.randrange(5, 880), rng.randrange(5, 500))
        elif target.startswith("cell"):
            x, y = cell_centre(int(target[4:]))
            point = (x + rng.randint(-25, 25), y + rng.randint(-8, 8))
        else:
            point = control_centre(target)
        return {"kind": "click", "target": target, "at": point}
    if roll < 0.70:
        start, end = rng.randrange(CELLS), rng.randrange(CELLS)
        return {"kind": "drag", "from": cell_centre(start), "to": cell_centre(end)}
    if roll < 0.84:
        return {"kind": "paste", "text": rng.choice(PASTES)}
    return {"kind": "compute"}


def perform(action):
    kind = action["kind"]
    if kind == "key":
        xdotool("key", "--clearmodifiers", action["key"])
    elif kind == "type":
        xdotool("type", "--delay", "5", "--", action["text"])
    elif kind == "click":
        click(*action["at"])
    elif kind == "drag":
        xdotool("mousemove", "--window", main_window, *map(str, action["from"]), "mousedown", "1")
        xdotool("mousemove", "--window", main_window, *map(str, action["to"]))
        xdotool("mouseup", "1")
    elif kind == "paste":
        set_clipboard(action["text"])
        xdotool("key", "--clearmodifiers", "ctrl+v")
    elif kind == "compute":
        click(*control_centre("Button1"))
    may_open_box = kind == "compute" or (kind == "key" and action["key"] == "space")
    return may_open_box


def health_check(done, form, table, boxes, slowest):
    if app_process.poll() is not None:
        fail(f"the program ended with exit code {app_process.returncode} after {done} actions")
    report = sanitizer_report()
    if report:
        fail(f"a sanitizer report appeared after {done} actions")
    took = answers(form, table)
    if took > ANSWER_WITHIN:
        fail(f"the program took {took:.2f} s to answer after {done} actions")
    print(f"ok   {done} actions, {boxes} error boxes closed, answered in {took * 1000:.0f} ms; "
          f"slowest action so far: {slowest[0] * 1000:.0f} ms (action {slowest[1]})", flush=True)


# --- the final check ---------------------------------------------------------------------


def read_back(field, at_spi_text, form, table):
    """The whole text of a cell or the count field: copied out through the clipboard, since
    AT-SPI carries text as D-Bus strings, which end at a NUL. Checks AT-SPI's reading against
    it."""
    click(*field)
    sentinel = "\x01nothing copied\x02"
    set_clipboard(sentinel)
    xdotool("key", "--clearmodifiers", "ctrl+a")
    xdotool("key", "--clearmodifiers", "ctrl+c")
    answers(form, table)  # the copy is done
    copied = clipboard()
    if copied is None:
        fail("the clipboard could not be read after Ctrl+C")
    whole = "" if copied == sentinel else copied
    read = at_spi_text()
    if read != whole.split("\x00")[0]:
        fail(f"AT-SPI reads {read[:80]!r}, the field holds {whole[:80]!r}")
    return whole


def expected_result(cells, count):
    data = b"".join(f"{len(b)}\n".encode() + b
                    for b in (t.encode("utf-8", "surrogatepass") for t in [*cells, count]))
    done = run([expect_path], "the expect helper", input=data, capture_output=True)
    if done.returncode != 0:
        fail(f"the expect helper failed: {done.stderr.decode(errors='replace')}")
    kind, _, text = done.stdout.decode("utf-8", "replace").partition("\n")
    return kind, text


def final_check(app, form, result, table, edit):
    cells = [table.getAccessibleAt(0, 0).name]
    for col in range(1, CELLS):
        cells.append(read_back(cell_centre(col), lambda col=col: table.getAccessibleAt(0, col).name,
                               form, table))
    count = read_back(control_centre("Edit1"), lambda: text_of(edit), form, table)
    kind, expected = expected_result(cells, count)
    screenshot("soak-end.png")
    shown = [c[:40] + ("…" if len(c) > 40 else "") for c in [*cells, count]]
    print(f"     read back: cells {shown[:-1]!r}, count {shown[-1]!r}")

    before = result.name
    click(*control_centre("Button1"))
    if kind == "line":
        line = expected.replace("\r", "\n")
        wait_for(f"the result label to show {line!r}", lambda: result.name == line, 10.0,
                 seen=lambda: result.name)
        if visible_windows() - {main_window}:
            fail("an error box opened for texts the core computes a line for")
        print(f"ok   the label shows what the core computes: {line!r}")
        return
    boxes = wait_for("the error box for " + repr(expected[:80]),
                     lambda: visible_windows() - {main_window}, 10.0,
                     seen=lambda: f"windows {sorted(visible_windows())}, label {result.name!r}")
    # The box's words are where a screen reader reads them: the Text interface of its message.
    shown = wait_for("the error box's message on the accessibility bus",
                     lambda: box_message(app), 10.0)
    # The box sets the user's text apart with isolates and direction marks; AT-SPI's strings
    # end at a NUL.
    strip = str.maketrans("", "", "\u2068\u2069\u200e\u200f")
    want = (expected + ".").split("\x00")[0]
    if shown.translate(strip) != want.translate(strip):
        fail(f"the error box shows {shown[:120]!r}, the core's message is {want[:120]!r}")
    close_boxes(wait=False)
    if result.name != before:
        fail(f"the label changed from {before!r} to {result.name!r} on an error")
    print(f"ok   an error box for the core's message {expected[:80]!r} ({len(boxes)} window)")


def main():
    global app_process, main_window
    Atspi.set_timeout(int(SYNC_TIMEOUT * 1000), 30000)
    rng = random.Random(SEED)
    print(f"soak: seed {SEED}, {ACTIONS} actions in batches of {BATCH}", flush=True)
    print(replay_hint(), flush=True)
    with open(log_path, "wb") as log:
        app_process = subprocess.Popen([program_path], stdout=log, stderr=subprocess.STDOUT)
    main_window = wait_for("the program's window", lambda: sorted(visible_windows()), 60.0,
                           seen=lambda: app_process.poll())[0]
    focus(main_window)
    app = wait_for("the program on the accessibility bus", application, 30.0,
                   seen=lambda: [a.name for a in pyatspi.Registry.getDesktop(0) if a is not None])
    form, result, table, edit = form_parts(app)

    boxes = 0
    slowest = (0.0, None)
    with open(actions_path, "w", encoding="utf-8") as actions:
        for done in range(ACTIONS):
            if done and done % BATCH == 0:
                health_check(done, form, table, boxes, slowest)
            action = random_action(rng)
            actions.write(json.dumps({"n": done, **action}, ensure_ascii=True) + "\n")
            actions.flush()
            may_open_box = perform(action)
            # Waits, as a user would, until the program has dealt with the action: input far
            # faster than it can follow would only measure the queue.
            took = answers(form, table)
            slowest = max(slowest, (took, done), key=lambda s: s[0])
            boxes += close_boxes(wait=may_open_box)
    boxes += close_boxes(wait=True)
    health_check(ACTIONS, form, table, boxes, slowest)
    final_check(app, form, result, table, edit)

    # A normal close, so that the leak checker runs and its report can be read.
    focus(main_window)
    xdotool("key", "--clearmodifiers", "alt+F4")
    try:
        code = app_process.wait(timeout=60 * SCALE)
    except subprocess.TimeoutExpired:
        fail(f"the program did not end within {60 * SCALE:g} s of Alt+F4")
    report = sanitizer_report()
    if report or code != 0:
        fail(f"the program ended with exit code {code}" + (" and a sanitizer report" if report else ""))
    print(f"soak: {ACTIONS} actions, {boxes} error boxes, seed {SEED}: all checks passed")


main()
