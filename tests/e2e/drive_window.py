#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the running program as a person would: real X key and mouse events (xdotool), the
window read back the way a screen reader reads it (AT-SPI), screenshots with ImageMagick."""
import os
import subprocess
import sys
import time

import pyatspi

from atspi_tree import find
from waits import bound, poll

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
                              timeout=bound(30)).stdout.strip()
    except subprocess.TimeoutExpired:
        raise SystemExit(f"FAIL: xdotool {' '.join(args)} did not finish within {bound(30):.0f} s")


def check(what, actual, expected, waited=""):
    status = "ok  " if actual == expected else "FAIL"
    print(f"{status} {what}: {actual!r}" + ("" if actual == expected else f" != {expected!r}")
          + ("" if actual == expected else waited))
    if actual != expected:
        failures.append(what)


def expect(what, read, expected, timeout=30.0):
    """Waits for read() to give `expected`, then checks it; a failure says how long it waited
    and what it last read."""
    held, value = poll(read, lambda v: v == expected, timeout)
    check(what, value, expected, "" if held else f" (waited {bound(timeout):.0f} s for it)")


def application(timeout=30.0):
    timeout = bound(timeout)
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


def wait_for_window(what, exclude=(), timeout=30.0):
    timeout = bound(timeout)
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
    """A click at a place in the window's layout; what it does is waited for by the caller."""
    xdotool("mousemove", "--window", window, str(round(x * SCALE)), str(round(y * SCALE)),
            "click", "1")


def focused(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def wait_focus(what, node):
    """Waits for the node to have the keyboard focus: the keys before have all been handled,
    and those after go to it."""
    wait_for(f"the focus on {what}", lambda: focused(node))


def frame_extents(window):
    """The frame the window manager drew around the window: left, right, top, bottom; None
    before it has framed it."""
    extents = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], capture_output=True,
                             text=True).stdout
    if "=" not in extents:
        return None
    return tuple(int(v) for v in extents.split("=")[1].split(","))


def check_fixed_size(what, window):
    """The window's size hints fix it at its own size: WM_NORMAL_HINTS' minimum and maximum are
    both the size it has, so no window manager offers to maximise or resize it."""
    hints = subprocess.run(["xprop", "-id", window, "WM_NORMAL_HINTS"], check=True,
                           capture_output=True, text=True).stdout
    sizes = {}
    for line in hints.splitlines():
        for bound in ("minimum", "maximum"):
            if f"program specified {bound} size:" in line:
                width, _, height = line.split(":")[1].split()
                sizes[bound] = (int(width), int(height))
    info = subprocess.run(["xwininfo", "-id", window], check=True, capture_output=True,
                          text=True).stdout
    field = {k.strip(): v.strip() for k, _, v in (l.partition(":") for l in info.splitlines())}
    size = (int(field["Width"]), int(field["Height"]))
    check(f"{what}: minimum and maximum size hints are its size",
          (sizes.get("minimum"), sizes.get("maximum")), (size, size))


def outer_frame(window):
    """The window's frame on the screen: its client area grown by the frame extents."""
    info = subprocess.run(["xwininfo", "-id", window], check=True, capture_output=True,
                          text=True).stdout
    field = {k.strip(): v.strip() for k, _, v in (l.partition(":") for l in info.splitlines())}
    left, right, top, bottom = wait_for("the window manager's frame around the window",
                                        lambda: frame_extents(window))
    return (int(field["Absolute upper-left X"]) - left, int(field["Absolute upper-left Y"]) - top,
            int(field["Width"]) + left + right, int(field["Height"]) + top + bottom)


def box_text(dialog, last=None):
    """The error box's message, or its last `last` characters."""
    view = find(dialog, lambda n: n.getRole() == pyatspi.ROLE_TEXT)
    if view is None:
        return None
    text = view.queryText()
    start = 0 if last is None else max(0, text.characterCount - last)
    return text.getText(start, text.characterCount)


def set_clipboard(text):
    # xclip keeps serving the selection until something else takes it.
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text, text=True, check=True)


def clipboard(target=None):
    flavour = ["-t", target] if target else []
    return subprocess.run(["xclip", "-selection", "clipboard", *flavour, "-o"],
                          capture_output=True, text=True, timeout=bound(30)).stdout


def wait_for(what, predicate, timeout=30.0):
    timeout = bound(timeout)
    deadline = time.monotonic() + timeout
    seen = None
    while time.monotonic() < deadline:
        seen = predicate()
        if seen:
            return seen
        time.sleep(0.1)
    raise SystemExit(f"FAIL: waited {timeout:.0f} s for {what}; last saw {seen!r}")


def cell_at(col):
    """The centre of grid column `col`, in the window's layout pixels."""
    return 40 + col * 65 + 32, 112 + 12


window = wait_for_window("the main window")
check("window title", net_wm_name(window), CAPTION)
xdotool("windowactivate", "--sync", window)
wait_for("the main window to be the active one", lambda: subprocess.run(
    ["xdotool", "getactivewindow"], capture_output=True, text=True).stdout.strip() == window)
# A frame a few device pixels wide is a fraction of a pixel at a higher density; Qt rounds it.
frame_slack = 0 if SCALE == 1 else round(SCALE)
frame = outer_frame(window)
expected_frame = tuple(round(v * SCALE) for v in (192, 114, 897, 540))
screen_w, screen_h = (int(v) for v in xdotool("getdisplaygeometry").split())
if expected_frame[0] + expected_frame[2] > screen_w or expected_frame[1] + expected_frame[3] > screen_h:
    # Too big for this screen: the window is moved, and shrunk, to lie on it, once it is shown;
    # on a loaded machine that comes after the first frame.
    def on_screen(f):
        return f[0] >= 0 and f[1] >= 0 and f[0] + f[2] <= screen_w and f[1] + f[3] <= screen_h

    held, frame = poll(lambda: outer_frame(window), on_screen, 30)
    check("frame inside a small screen", on_screen(frame), True,
          "" if held else f" (waited {bound(30):.0f} s for it)")
    print(f"     frame {frame} on a {screen_w}x{screen_h} screen")
    # Smaller than its design, the window scrolls: every control is reached and used.
    app = application()
    form, result, table = form_parts(app)
    bars = [form.getChildAtIndex(i) for i in range(form.childCount)
            if form.getChildAtIndex(i).getRole() == pyatspi.ROLE_SCROLL_BAR]
    check("scroll bars of the shrunk window", len(bars) >= 1, True)
    # Over AT-SPI in the layout's pixels, as the form's own extents are: its client area.
    area = form.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    client = (area.x, area.y, area.width, area.height)

    def in_sight(node):
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (client[0] <= box.x and box.x + box.width <= client[0] + client[2] and
                client[1] <= box.y and box.y + box.height <= client[1] + client[3])

    def children_named(name):
        return [form.getChildAtIndex(i) for i in range(form.childCount)
                if form.getChildAtIndex(i).name == name]

    once_more = children_named("Еще раз")[0]
    check("Еще раз out of sight at first", in_sight(once_more), False)
    xdotool("key", "ctrl+End")
    xdotool("type", "7")
    expect("last cell reached and typed into", lambda: cells(table)[11], "7")
    expect("last cell in sight", lambda: in_sight(table.getAccessibleAt(0, 11)), True)
    # To the count field and Вычислить by the keyboard, then Еще раз, clicked with the mouse.
    xdotool("key", "ctrl+Tab", "Tab")
    xdotool("type", "1")
    xdotool("key", "shift+Tab", "space")
    expect("line after Вычислить, scrolled", lambda: result.name, " 7 0 0 0 0 0 0 0 0 0 0 7 \n")
    xdotool("key", "Tab", "Tab")
    expect("Еще раз scrolled into sight", lambda: in_sight(once_more), True)
    subprocess.run(["import", "-window", "root", f"{out_dir}/small-screen.png"], check=True)
    box = once_more.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(round((box.x + box.width / 2) * SCALE)),
            str(round((box.y + box.height / 2) * SCALE)), "click", "1")
    expect("Еще раз clicked, scrolled", lambda: result.name, " ")
    if failures:
        raise SystemExit(f"{len(failures)} check(s) failed: {', '.join(failures)}")
    print("end-to-end: all checks passed")
    raise SystemExit(0)
check("outer frame on the screen",
      all(abs(a - e) <= frame_slack for a, e in zip(frame, expected_frame)), True)
print(f"     frame {frame}, expected {expected_frame} within {frame_slack} px")
app = application()
form, result, table = form_parts(app)
icon = subprocess.run(["xprop", "-id", window, "_NET_WM_ICON"], capture_output=True,
                      text=True).stdout
check("window icon set", "Icon (64 x 64)" in icon, True)
check("result label at start", result.name, "")
compute, once_more = (find(form, lambda n, name=name: n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                           and n.name == name) for name in ("Вычислить", "Еще раз"))

# A screen reader names the count field by Label1's caption; the result line keeps no name of
# its own beyond its text.
LABEL1 = "Введите колличество последних чисел"
children = [form.getChildAtIndex(i) for i in range(form.childCount)]
count = [c for c in children if c.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]
check("count field's accessible name", [c.name for c in count], [LABEL1])


def related(node, relation):
    return [(r.getTarget(i).getRole(), r.getTarget(i).name) for r in node.getRelationSet()
            if r.getRelationType() == relation for i in range(r.getNTargets())]


if not count:
    raise SystemExit(f"FAIL: no count field named {LABEL1!r} in the window; its children: "
                     f"{[(c.getRoleName(), c.name) for c in children]}")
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
expect("cells typed with Enter between", lambda: cells(table),
       ["", "5", "8", "2", "7", "3", "9", "4", "6", "1", "10", "11"])

EDIT1, BUTTON1, BUTTON2 = (248 + 20, 320 + 10), (320 + 88, 376 + 16), (640 + 88, 432 + 16)
LINE = " 21 5 8 2 7 3 9 4 6 1 10 11 \n"
click(window, *EDIT1)
wait_focus("the count field, clicked", count[0])
xdotool("type", "2")
click(window, *BUTTON1)
expect("line after Вычислить", lambda: result.name, LINE)
subprocess.run(["import", "-frame", "-window", window, f"{out_dir}/window.png"], check=True)

# A count that is not a number, and looks like markup, brings up the error box as plain text.
click(window, *EDIT1)
wait_focus("the count field, clicked again", count[0])
xdotool("key", "ctrl+a")
xdotool("type", "<b>7</b>")
click(window, *BUTTON1)
box = wait_for_window("the error box", exclude=[window])
check("error box title", net_wm_name(box), APP_TITLE)
# A dialog of the main window, over its middle, that can only be moved and closed.
transient = subprocess.run(["xprop", "-id", box, "WM_TRANSIENT_FOR"], capture_output=True,
                           text=True).stdout.split()[-1]
check("error box is a dialog of the main window", int(transient, 16), int(window))
box_frame = outer_frame(box)
main_frame = outer_frame(window)
left, right, top, bottom = frame_extents(box)
offset = [abs((b + bs / 2) - (m + ms / 2)) for b, bs, m, ms in
          ((box_frame[0], box_frame[2], main_frame[0], main_frame[2]),
           (box_frame[1], box_frame[3], main_frame[1], main_frame[3]))]
# Qt centres the box before the window manager has framed it: within the frame's own size.
check("error box centred on the main window",
      offset[0] <= left + right + 2 and offset[1] <= top + bottom + 2, True)
print(f"     box frame {box_frame}, main window frame {main_frame}, centres {offset} px apart")
# What the box asks the window manager for: to be moved and closed, with a title and a close
# button, and neither minimised nor maximised.
hints = subprocess.run(["xprop", "-id", box, "_MOTIF_WM_HINTS"], check=True,
                       capture_output=True, text=True).stdout
functions, decorations = (int(v, 16) for v in hints.split("=")[1].split(",")[1:3])
MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 0x8, 0x10, 0x20
MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x20, 0x40
check("error box: close only, neither minimise nor maximise",
      (functions & (MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE | MWM_FUNC_CLOSE),
       decorations & (MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE)), (MWM_FUNC_CLOSE, 0))
dialog = wait_for("the error box on the accessibility bus", lambda: find(
    app, lambda n: n.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)))
expect("error box text", lambda: box_text(dialog), "'<b>7</b>' is not a valid integer value.")
check("error box is an alert", dialog.getRole() if dialog else None, pyatspi.ROLE_ALERT)
check_fixed_size("error box", box)
subprocess.run(["import", "-window", "root", f"{out_dir}/error-box.png"], check=True)
xdotool("key", "Return")
expect("error box closed", visible_windows, [window])
check("line kept after the error", result.name, LINE)

click(window, *BUTTON2)
expect("line after Еще раз", lambda: result.name, " ")
check("cells kept", cells(table)[1:3], ["5", "8"])

# ← and → take one press per filled cell: the arrow leaves a cell whose whole text is selected.
click(window, *cell_at(3))
xdotool("key", "Right", "Right")
xdotool("type", "9")
expect("two presses of → from column 3 reach column 5", lambda: cells(table)[3:6],
       ["2", "7", "9"])
xdotool("key", "ctrl+z")
expect("undo in the cell", lambda: cells(table)[5], "3")

# Enter on a focused button presses it; Enter in the count field presses nothing: once the
# Shift+Tab after them has moved the focus, the program has handled the Enters too.
click(window, *EDIT1)
wait_focus("the count field, clicked for Enter", count[0])
xdotool("key", "ctrl+a")
xdotool("type", "2")
xdotool("key", "Return", "KP_Enter", "Escape", "shift+Tab")
wait_focus("Вычислить, after Shift+Tab from the count field", compute)
check("Enter in the count field", result.name, " ")
xdotool("key", "Return")
expect("Enter on focused Вычислить", lambda: result.name, LINE)
xdotool("key", "Tab", "Tab")
wait_focus("Еще раз, after Tab Tab", once_more)
xdotool("key", "Return")
expect("Enter on focused Еще раз", lambda: result.name, " ")

# A block dragged over three cells copies as tab-separated text and pastes back as it was.
start, end = cell_at(1), cell_at(3)
xdotool("mousemove", "--window", window, str(round(start[0] * SCALE)), str(round(start[1] * SCALE)),
        "mousedown", "1")
xdotool("mousemove", "--window", window, str(round(end[0] * SCALE)), str(round(end[1] * SCALE)))
xdotool("mouseup", "1")
xdotool("key", "ctrl+c")
check("block copied", wait_for("the copied block on the clipboard", lambda: "\t" in clipboard()
                               and clipboard()), "5\t8\t2")
# Beside the text, an HTML table, which a spreadsheet (Gnumeric, LibreOffice) pastes as cells.
check("clipboard flavours", {"text/plain", "text/html"} <= set(clipboard("TARGETS").split()), True)
check("block as an HTML table", "<tr><td>5</td><td>8</td><td>2</td></tr>" in clipboard("text/html"),
      True)
click(window, *cell_at(7))
xdotool("key", "ctrl+v")
expect("block pasted", lambda: cells(table)[7:10], ["5", "8", "2"])

# A drag that starts on the current cell, the one its editor covers, selects a block too.
set_clipboard("stale")
start, end = cell_at(7), cell_at(9)
xdotool("mousemove", "--window", window, str(round(start[0] * SCALE)), str(round(start[1] * SCALE)),
        "mousedown", "1")
xdotool("mousemove", "--window", window, str(round((start[0] + 40) * SCALE)),
        str(round(start[1] * SCALE)))
xdotool("mousemove", "--window", window, str(round(end[0] * SCALE)), str(round(end[1] * SCALE)))
xdotool("mouseup", "1")
xdotool("key", "ctrl+c")
check("block dragged from the current cell", wait_for(
    "the block dragged from the current cell on the clipboard",
    lambda: "\t" in clipboard() and clipboard()), "5\t8\t2")

# Eleven cells of the smallest number: the line is wider than the window and wraps.
set_clipboard("\t".join(["-2147483648"] * 11))
click(window, *cell_at(1))
xdotool("key", "ctrl+v")
expect("block of eleven numbers pasted", lambda: cells(table)[1:], ["-2147483648"] * 11)
click(window, *EDIT1)
wait_focus("the count field, clicked for the long line", count[0])
xdotool("key", "ctrl+a")
xdotool("type", "12")
click(window, *BUTTON1)
LONG = ["0", "-23622320128"] + ["-2147483648"] * 10
expect("long line shows all twelve numbers", lambda: result.name.split(), LONG)
shown = result.name
check("long line wraps", shown.count("\n") > 1, True)
label_box = result.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
form_box = form.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
check("long line inside the window", label_box.x + label_box.width <= form_box.x + form_box.width,
      True)
subprocess.run(["import", "-frame", "-window", window, f"{out_dir}/long-result.png"], check=True)

# A pasted text of a mebibyte: the box shows its end and its OK button on the screen.
set_clipboard("7" * (1 << 20))
click(window, *EDIT1)
wait_focus("the count field, clicked for the long count", count[0])
xdotool("key", "ctrl+a", "ctrl+v")
expect("a mebibyte pasted into the count field",
       lambda: count[0].queryText().characterCount, 1 << 20)
click(window, *BUTTON1)
box = wait_for_window("the error box for the long count", exclude=[window])
check("long error box title", net_wm_name(box), APP_TITLE)
dialog = wait_for("the error box on the accessibility bus", lambda: find(
    app, lambda n: n.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)))
expect("long error box ends the message", lambda: box_text(dialog, 40),
       ("7" * 40 + "' is not a valid integer value.")[-40:])
ok = find(dialog, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
ok_box = ok.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
check("OK button on the screen", 0 <= ok_box.x and ok_box.x + ok_box.width <= screen_w and
      0 <= ok_box.y and ok_box.y + ok_box.height <= screen_h, True)
check_fixed_size("long error box", box)
subprocess.run(["import", "-window", "root", f"{out_dir}/error-box-long.png"], check=True)
xdotool("key", "Return")
expect("long error box closed", visible_windows, [window])

if failures:
    raise SystemExit(f"{len(failures)} check(s) failed: {', '.join(failures)}")
print("end-to-end: all checks passed")
