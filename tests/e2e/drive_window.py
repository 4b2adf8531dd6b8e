#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the running program as a person would: real X key and mouse events (xdotool), the
window read back the way a screen reader reads it (AT-SPI), screenshots with ImageMagick."""
import os
import subprocess
import sys
import time

import pyatspi

# Under QT_SCALE_FACTOR the window's layout is that many device pixels per pixel.
SCALE = float(os.environ.get("QT_SCALE_FACTOR", "1"))
CAPTION = "На место минимального массива записать сумму последних N элементов."
APP_TITLE = "tailsum"
out_dir = sys.argv[1]
PID = os.environ["TAILSUM_PID"]
failures = []


def xdotool(*args):
    try:
        return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True,
                              timeout=10).stdout.strip()
    except subprocess.TimeoutExpired:
        raise SystemExit(f"FAIL: xdotool {' '.join(args)} did not finish within 10 s")


def check(what, actual, expected):
    status = "ok  " if actual == expected else "FAIL"
    print(f"{status} {what}: {actual!r}" + ("" if actual == expected else f" != {expected!r}"))
    if actual != expected:
        failures.append(what)


def find(node, predicate):
    if predicate(node):
        return node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            found = find(child, predicate)
            if found is not None:
                return found
    return None


def application(timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == APP_TITLE:
                return app
        time.sleep(0.1)
    names = [a.name for a in pyatspi.Registry.getDesktop(0) if a is not None]
    raise SystemExit(f"FAIL: waited {timeout:.0f} s for an application named {APP_TITLE!r} on "
                     f"the accessibility bus; it holds {names}; logs in {out_dir}")


def form_parts(app):
    form = find(app, lambda n: n.name == CAPTION)
    labels = [form.getChildAtIndex(i) for i in range(form.childCount)
              if form.getChildAtIndex(i).getRole() == pyatspi.ROLE_LABEL]
    table = find(form, lambda n: n.getRole() == pyatspi.ROLE_TABLE).queryTable()
    return form, labels[0], table  # the result label is created first


def cells(table):
    return [table.getAccessibleAt(0, col).name for col in range(table.nColumns)]


def visible_windows():
    """The program's mapped top-level windows, found by its process id, not by title."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", PID],
                           capture_output=True, text=True).stdout.split()
    return found


def net_wm_name(window):
    """The title a window manager shows, as UTF-8, whatever the locale of this process."""
    out = subprocess.run(["xprop", "-id", window, "-notype", "-f", "_NET_WM_NAME", "8x",
                          " $0+", "_NET_WM_NAME"], capture_output=True, text=True).stdout
    values = out.partition(" ")[2].replace(",", " ").split()
    if not values or not values[0].startswith("0x"):
        return None
    return bytes(int(v, 16) for v in values).decode("utf-8", "replace")


def wait_for_window(what, exclude=(), timeout=15.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if subprocess.run(["kill", "-0", PID], capture_output=True).returncode != 0:
            raise SystemExit(f"FAIL: waited for {what}, but the program (pid {PID}) has exited; "
                             f"its log: {out_dir}/tailsum.log")
        windows = [w for w in visible_windows() if w not in exclude]
        if windows:
            return windows[0]
        time.sleep(0.1)
    subprocess.run(["import", "-window", "root", f"{out_dir}/failure.png"])
    seen = {w: net_wm_name(w) for w in visible_windows()}
    raise SystemExit(f"FAIL: waited {timeout:.0f} s for {what} of pid {PID}; its visible "
                     f"windows: {seen or 'none'}; screenshot {out_dir}/failure.png, log "
                     f"{out_dir}/tailsum.log")


def click(window, x, y):
    xdotool("mousemove", "--window", window, str(round(x * SCALE)), str(round(y * SCALE)),
            "click", "1")
    time.sleep(0.2)


def settle():
    time.sleep(0.3)


def outer_frame(window):
    """The window's frame on the screen: its client area grown by the frame extents."""
    info = subprocess.run(["xwininfo", "-id", window], check=True, capture_output=True,
                          text=True).stdout
    field = {k.strip(): v.strip() for k, _, v in (l.partition(":") for l in info.splitlines())}
    extents = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], check=True,
                             capture_output=True, text=True).stdout
    left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
    return (int(field["Absolute upper-left X"]) - left, int(field["Absolute upper-left Y"]) - top,
            int(field["Width"]) + left + right, int(field["Height"]) + top + bottom)


window = wait_for_window("the main window")
check("window title", net_wm_name(window), CAPTION)
xdotool("windowactivate", "--sync", window)
settle()
# A frame a few device pixels wide is a fraction of a pixel at a higher density; Qt rounds it.
frame_slack = 0 if SCALE == 1 else round(SCALE)
frame = outer_frame(window)
expected_frame = tuple(round(v * SCALE) for v in (192, 114, 897, 540))
check("outer frame on the screen",
      all(abs(a - e) <= frame_slack for a, e in zip(frame, expected_frame)), True)
print(f"     frame {frame}, expected {expected_frame} within {frame_slack} px")
app = application()
form, result, table = form_parts(app)
icon = subprocess.run(["xprop", "-id", window, "_NET_WM_ICON"], capture_output=True,
                      text=True).stdout
check("window icon set", "Icon (64 x 64)" in icon, True)
check("result label at start", result.name, "")

# A screen reader names the count field by Label1's caption; the result line keeps no name of
# its own beyond its text.
LABEL1 = "Введите колличество последних чисел"
children = [form.getChildAtIndex(i) for i in range(form.childCount)]
count = [c for c in children if c.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]
check("count field's accessible name", [c.name for c in count], [LABEL1])


def related(node, relation):
    return [(r.getTarget(i).getRole(), r.getTarget(i).name) for r in node.getRelationSet()
            if r.getRelationType() == relation for i in range(r.getNTargets())]


if count:
    check("count field labelled by", related(count[0], pyatspi.RELATION_LABELLED_BY),
          [(pyatspi.ROLE_LABEL, LABEL1)])
check("result label labels nothing", related(result, pyatspi.RELATION_LABEL_FOR), [])
# Docks group the window under the menu entry that names its window class.
desktop_entry = os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "..",
                             "packaging", "io.github.tailsum.tailsum.desktop")
with open(desktop_entry, encoding="utf-8") as entry:
    wm_class = [l.split("=", 1)[1].strip() for l in entry if l.startswith("StartupWMClass=")]
wm_class_prop = subprocess.run(["xprop", "-id", window, "WM_CLASS"], check=True,
                               capture_output=True, text=True).stdout
check("window class is the entry's StartupWMClass", wm_class_prop.split('"')[3:4], wm_class)
check("cells at start", cells(table), [""] * 12)

# Type the numbers, Enter after each: the cell editor moves one column right.
for number in ["5", "8", "2", "7", "3", "9", "4", "6", "1", "10", "11"]:
    xdotool("type", "--delay", "20", number)
    xdotool("key", "Return")
settle()
check("cells typed with Enter between", cells(table),
      ["", "5", "8", "2", "7", "3", "9", "4", "6", "1", "10", "11"])

EDIT1, BUTTON1, BUTTON2 = (248 + 20, 320 + 10), (320 + 88, 376 + 16), (640 + 88, 432 + 16)
click(window, *EDIT1)
xdotool("type", "2")
click(window, *BUTTON1)
settle()
check("line after Вычислить", result.name, " 21 5 8 2 7 3 9 4 6 1 10 11 \n")
subprocess.run(["import", "-frame", "-window", window, f"{out_dir}/window.png"], check=True)

# A count that is not a number, and looks like markup, brings up the error box as plain text.
click(window, *EDIT1)
xdotool("key", "ctrl+a")
xdotool("type", "<b>7</b>")
click(window, *BUTTON1)
box = wait_for_window("the error box", exclude=[window])
check("error box title", net_wm_name(box), APP_TITLE)
settle()
box_text = find(app, lambda n: n.getRole() == pyatspi.ROLE_LABEL and "valid" in n.name)
check("error box text", box_text.name if box_text else None,
      "'<b>7</b>' is not a valid integer value.")
dialog = find(app, lambda n: n.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT))
check("error box is an alert", dialog.getRole() if dialog else None, pyatspi.ROLE_ALERT)
subprocess.run(["import", "-window", "root", f"{out_dir}/error-box.png"], check=True)
xdotool("key", "Return")
settle()
check("error box closed", visible_windows(), [window])
check("line kept after the error", result.name, " 21 5 8 2 7 3 9 4 6 1 10 11 \n")

click(window, *BUTTON2)
check("line after Еще раз", result.name, " ")
check("cells kept", cells(table)[1:3], ["5", "8"])

if failures:
    raise SystemExit(f"{len(failures)} check(s) failed: {', '.join(failures)}")
print("end-to-end: all checks passed")
