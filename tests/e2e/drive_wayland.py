#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the program on a Wayland compositor with the keyboard alone, as the compositor places
the window where it likes: keys from outside the program (xdotool into weston's X11 output
window, wtype on sway, mutter's remote desktop interface), the window read back through AT-SPI,
which is D-Bus and works the same as on X11."""
import glob
import os
import subprocess
import sys
import time

import pyatspi

from atspi_tree import find
from waits import bound, poll

CAPTION = "На место минимального массива записать сумму последних N элементов."
APP_TITLE = "tailsum"
LABEL1 = "Введите колличество последних чисел"
out_dir = sys.argv[1]
PID = int(os.environ["TAILSUM_PID"])
COMPOSITOR = os.environ["TAILSUM_COMPOSITOR"]
failures = []


def run(*command, timeout=30):
    timeout = bound(timeout)
    try:
        return subprocess.run(command, check=True, capture_output=True, text=True,
                              timeout=timeout).stdout
    except subprocess.TimeoutExpired:
        raise SystemExit(f"FAIL: {' '.join(command)} did not finish within {timeout:.0f} s")
    except subprocess.CalledProcessError as error:
        raise SystemExit(f"FAIL: {' '.join(command)} exited {error.returncode}: {error.stderr}")


class XdotoolKeys:
    """X key events into the compositor's output window on the X display (weston's, or nested
    mutter's), which hands them to the focused surface."""

    def __init__(self):
        deadline = time.monotonic() + bound(30)
        while not (window := self.output_window()):
            if time.monotonic() > deadline:
                raise SystemExit(f"FAIL: waited {bound(30):.0f} s for {COMPOSITOR}'s output "
                                 "window on the X display")
            time.sleep(0.1)
        run("xdotool", "windowfocus", "--sync", window)

    @staticmethod
    def output_window():
        if COMPOSITOR == "weston":
            search = ["xdotool", "search", "--onlyvisible", "--class", "^Weston Compositor$"]
            found = subprocess.run(search, capture_output=True, text=True).stdout.split()
            return found[0] if found else None
        # mutter names its window only in _NET_WM_NAME, which xdotool does not search.
        children = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True,
                                  text=True).stdout
        found = [line.split()[0] for line in children.splitlines() if '"mutter"' in line]
        return found[0] if found else None

    def type(self, text):
        run("xdotool", "type", "--delay", "40", text)

    def key(self, *names):
        run("xdotool", "key", "--delay", "40", *names)


class WtypeKeys:
    """The virtual keyboard protocol of wlroots compositors. Each run of wtype is a new keyboard
    with a keymap of its own: it waits a moment for the program to take the keymap in before
    its first key, or that key can be read with the old one. The program says nothing when it
    has, so that moment is a pause, stretched with the other bounds."""

    def run(self, *args):
        run("wtype", "-s", str(round(bound(300))), "-d", "20", *args)

    def type(self, text):
        self.run(text)

    def key(self, *names):
        args = []
        for name in names:
            *mods, key = name.split("+")
            args += [a for m in mods for a in ("-M", m)] + ["-k", key]
            args += [a for m in reversed(mods) for a in ("-m", m)]
        self.run(*args)


class MutterKeys:
    """mutter's remote desktop session on the test's D-Bus session bus: Linux key codes in, read
    with the compositor's US layout. Only the characters the test types are listed."""

    CODES = {"Return": 28, "Tab": 15, "ctrl": 29, "shift": 42, "a": 30, "b": 48, "<": (42, 51),
             ">": (42, 52), "/": 53, "0": 11, **{str(d): 1 + d for d in range(1, 10)}}

    def __init__(self):
        from gi.repository import Gio, GLib
        self.glib = GLib
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        deadline = time.monotonic() + bound(30)
        while True:
            try:
                reply = self.call("/org/gnome/Mutter/RemoteDesktop",
                                  "org.gnome.Mutter.RemoteDesktop", "CreateSession", None, "(o)")
                break
            except GLib.Error as error:
                if time.monotonic() > deadline:
                    raise SystemExit(f"FAIL: waited {bound(30):.0f} s for mutter's remote "
                                     f"desktop interface: {error.message}")
                time.sleep(0.2)
        self.session = reply.unpack()[0]
        self.call(self.session, "org.gnome.Mutter.RemoteDesktop.Session", "Start", None, None)
        # The headless seat has no keyboard until the session's first key makes one; a key held
        # as the program's surface gets that keyboard is never delivered. Shift goes first, and
        # the program is given a second to take the new keyboard in: it says nothing when it has.
        self.press(self.codes("shift"))
        time.sleep(bound(1))

    def call(self, path, interface, method, args, reply):
        return self.bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, interface, method,
                                  args, self.glib.VariantType(reply) if reply else None, 0,
                                  round(bound(30) * 1000), None)

    def press(self, codes):
        for pressed in (True, False):
            for code in codes if pressed else reversed(codes):
                self.call(self.session, "org.gnome.Mutter.RemoteDesktop.Session",
                          "NotifyKeyboardKeycode", self.glib.Variant("(ub)", (code, pressed)),
                          None)
                time.sleep(0.02)

    def codes(self, name):
        code = self.CODES[name]
        return list(code) if isinstance(code, tuple) else [code]

    def type(self, text):
        for c in text:
            self.press(self.codes(c))

    def key(self, *names):
        for name in names:
            self.press([code for part in name.split("+") for code in self.codes(part)])


def screenshot(name):
    path = f"{out_dir}/{name}.png"
    if COMPOSITOR in ("weston", "mutter-nested"):
        run("import", "-window", "root", path, timeout=20)
    elif COMPOSITOR == "sway":
        run("grim", path, timeout=20)
    else:
        print(f"     no {name}.png under {COMPOSITOR}: it has no screenshot tool of its own")
        return
    print(f"     screenshot {name}.png")


def alive():
    try:
        os.kill(PID, 0)
        return True
    except ProcessLookupError:
        return False


def check(what, actual, expected):
    status = "ok  " if actual == expected else "FAIL"
    print(f"{status} {what}: {actual!r}" + ("" if actual == expected else f" != {expected!r}"))
    if actual != expected:
        failures.append(what)


def wait_for(what, predicate, timeout=30.0):
    """Polls until predicate() is true-ish, or says what it waited for and what it last saw."""
    timeout = bound(timeout)
    deadline = time.monotonic() + timeout
    seen = None
    while time.monotonic() < deadline:
        if not alive():
            raise SystemExit(f"FAIL: waited for {what}, but the program (pid {PID}) has exited; "
                             "its log: tailsum.log in the output folder")
        try:
            seen = predicate()
        except Exception as error:  # an object that went away while being read: read anew
            seen = error
        if seen and not isinstance(seen, Exception):
            return seen
        time.sleep(0.1)
    screenshot("failure")
    raise SystemExit(f"FAIL: waited {timeout:.0f} s for {what}; last saw {seen!r}")


def expect(what, read, expected, timeout=30.0):
    """Waits for read() to give `expected`, then checks it: a value that takes a moment to come
    over the accessibility bus is not taken for a wrong one."""
    held, value = poll(read, lambda v: v == expected, timeout)
    check(what, value, expected)
    if not held:
        print(f"     (waited {bound(timeout):.0f} s for {expected!r})")


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == APP_TITLE:
            return app
    return None


def focused(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def cells(table):
    return [table.getAccessibleAt(0, col).name for col in range(table.nColumns)]


def alert(app):
    return find(app, lambda n: n.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT))


def box_text(dialog):
    """The error box's message as a screen reader reads it; None, which no check takes, when
    there is no box or no message view in it."""
    view = find(dialog, lambda n: n.getRole() == pyatspi.ROLE_TEXT) if dialog else None
    if view is None:
        return None
    text = view.queryText()
    return text.getText(0, text.characterCount)


def steady_screenshot(name, what):
    """A screenshot once two in a row are the same: the compositor has drawn what changed."""
    path = f"{out_dir}/{name}.png"
    deadline = time.monotonic() + bound(30)
    previous = None
    while True:
        run("import", "-window", "root", path, timeout=20)
        pixels = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                                check=True, timeout=20).stdout
        if pixels == previous:
            print(f"     screenshot {name}.png")
            return path
        if time.monotonic() > deadline:
            raise SystemExit(f"FAIL: waited {bound(30):.0f} s for the screen to settle after "
                             f"{what}")
        previous = pixels
        time.sleep(0.3)


def changed_box(before, after, thinnest=1):
    """The bounding box (x, y, width, height) of what differs between two screenshots, leaving
    out any change thinner than `thinnest` pixels (a title's letters, a dotted focus frame)."""
    erode = ["-morphology", "Erode", f"Square:{thinnest // 2}"] if thinnest > 1 else []
    box = run("convert", before, after, "-compose", "difference", "-composite", "-colorspace",
              "Gray", "-threshold", "2%", *erode, "-format", "%@", "info:")
    size, x, y = box.replace("+", " ").split()
    width, height = size.split("x")
    return int(x), int(y), int(width), int(height)


def changed_pixels(before, after):
    """How many pixels differ between two screenshots."""
    return int(float(run("convert", before, after, "-compose", "difference", "-composite",
                         "-colorspace", "Gray", "-threshold", "2%", "-format",
                         "%[fx:mean*w*h]", "info:")))


def extents(node):
    """Where a node is, (x, y, width, height), as the program tells AT-SPI."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def box_parts(dialog):
    """The error box's extents and those of its icon, message and OK button."""
    icon = find(dialog, lambda n: n is not dialog and n.getRole() in (
        pyatspi.ROLE_IMAGE, pyatspi.ROLE_LABEL, pyatspi.ROLE_ICON))
    text = find(dialog, lambda n: n.getRole() == pyatspi.ROLE_TEXT)
    ok = find(dialog, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    return {"box": extents(dialog), "icon": extents(icon), "text": extents(text),
            "ok": extents(ok)}


def offsets(parts):
    """The message's and OK's places and sizes relative to the icon: the box's design."""
    ix, iy = parts["icon"][:2]
    return {name: (parts[name][0] - ix, parts[name][1] - iy, *parts[name][2:])
            for name in ("icon", "text", "ok")}


def content_centre_offset(parts):
    """How far the middle of what the box shows lies from the middle of the box's surface."""
    rects = [parts[name] for name in ("icon", "text", "ok")]
    left = min(r[0] for r in rects)
    top = min(r[1] for r in rects)
    right = max(r[0] + r[2] for r in rects)
    bottom = max(r[1] + r[3] for r in rects)
    bx, by, bw, bh = parts["box"]
    return (left + right) / 2 - (bx + bw / 2), (top + bottom) / 2 - (by + bh / 2)


def sway_focused():
    """sway's focused window in its tree: its rect and whether it is full screen."""
    import json

    def walk(node):
        if node.get("focused"):
            return node
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            found = walk(child)
            if found:
                return found
        return None

    return walk(json.loads(run("swaymsg", "-t", "get_tree")))


keys = {"weston": XdotoolKeys, "sway": WtypeKeys, "mutter": MutterKeys,
        "mutter-nested": XdotoolKeys}[COMPOSITOR]()
started = time.monotonic()
app = wait_for(f"an application named {APP_TITLE!r} on the accessibility bus", application)

def top_level_windows():
    return [w.name for w in app if w is not None]


wait_for("the main window on the accessibility bus", lambda: top_level_windows())
check("top-level windows with their exact captions", top_level_windows(), [CAPTION])
form = app.getChildAtIndex(0)
wait_for("the main window to be active", lambda: form.getState().contains(pyatspi.STATE_ACTIVE))
table_node = find(form, lambda n: n.getRole() == pyatspi.ROLE_TABLE)
table = table_node.queryTable()
children = [form.getChildAtIndex(i) for i in range(form.childCount)]
result = [c for c in children if c.getRole() == pyatspi.ROLE_LABEL][0]  # created first
count = find(form, lambda n: n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
             and n.name == LABEL1)
compute = find(form, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Вычислить")
# The cell editor has the focus from the start: typing goes straight into the first cell, and
# each key reaches it through the compositor's input method.
wait_for("the grid's cell editor to have the focus",
         lambda: find(table_node, lambda n: n is not table_node and focused(n)) is not None
         or focused(table_node))
screenshot("started")

numbers = ["5", "8", "2", "7", "3", "9", "4", "6", "1", "10", "11"]
for number in numbers:
    keys.type(number)
    keys.key("Return")
expected_cells = [""] + numbers
wait_for("the typed numbers in the grid", lambda: cells(table) == expected_cells)
check("cells typed with Enter between", cells(table), expected_cells)

keys.key("ctrl+Tab")
wait_for("Ctrl+Tab to move the focus to Вычислить", lambda: focused(compute))
keys.key("Tab")
wait_for("Tab to move the focus to the count field", lambda: focused(count))
keys.type("2")
keys.key("shift+Tab")
wait_for("Shift+Tab to move the focus back to Вычислить", lambda: focused(compute))
keys.key("Return")
line = " 21 5 8 2 7 3 9 4 6 1 10 11 \n"
wait_for("the result line", lambda: result.name == line)
check("line after Enter on Вычислить", result.name, line)
screenshot("window")

# A count that is not a number, and looks like markup: the box shows it as plain text.
keys.key("Tab")
wait_for("Tab to move the focus to the count field again", lambda: focused(count))
keys.key("ctrl+a")
keys.type("<b>7</b>")
keys.key("shift+Tab")
wait_for("the focus on Вычислить for the bad count", lambda: focused(compute))
# mutter draws its pointer at its output's top-left corner until the pointer first moves: it
# goes back there after each click, so that screenshots are compared as the desktop was taken.
park = ["mousemove", "0", "0"]
if COMPOSITOR == "mutter-nested":
    run("xdotool", *park)
    before_box = steady_screenshot("before-error-box", "the focus came to Вычислить")
keys.key("Return")
dialog = wait_for("the error box on the accessibility bus", lambda: alert(app))
expect("error box title", lambda: dialog.name, APP_TITLE)
expect("error box text", lambda: box_text(dialog), "'<b>7</b>' is not a valid integer value.")
wait_for("the error box to be active", lambda: dialog.getState().contains(pyatspi.STATE_ACTIVE))
if COMPOSITOR == "mutter-nested":
    with_box = steady_screenshot("error-box", "the error box opened")
    # The title bar Qt draws on the box: a double-click on it, and a click where a maximise
    # button sits at its right end, leave the box where and as large as it opened.
    opened = changed_box(before_box, with_box, thinnest=7)
    title_y = opened[1] + 12
    run("xdotool", "mousemove", str(opened[0] + opened[2] // 3), str(title_y), "click",
        "--repeat", "2", "--delay", "80", "1", *park)
    after_double = steady_screenshot("error-box-title-double-clicked",
                                     "a double-click on the box's title bar")
    check("error box place and size after a double-click on its title bar",
          changed_box(before_box, after_double, thinnest=7), opened)
    # Qt's title bar puts close at the right end, maximise before it: 38 pixels from the end.
    maximise_x = opened[0] + opened[2] - 38
    run("xdotool", "mousemove", str(maximise_x), str(title_y), "click", "1", *park)
    after_maximise = steady_screenshot("error-box-maximise-clicked",
                                       "a click where a maximise button would be")
    check("error box place and size after a click where a maximise button would be",
          changed_box(before_box, after_maximise, thinnest=7), opened)
    wait_for("the error box to be active after the clicks",
             lambda: dialog.getState().contains(pyatspi.STATE_ACTIVE))
    with_box = steady_screenshot("error-box-after-clicks", "the pointer left the box")
else:
    screenshot("error-box")
if COMPOSITOR == "sway":
    # sway makes any window full screen when told to; the box's content stays together, as
    # designed, in the middle of whatever surface it is given.
    designed = box_parts(dialog)
    print(f"     error box parts as opened: {designed}")
    # The session's one sway, found by its socket as swaymsg would from sway's own children.
    sockets = glob.glob(f"{os.environ['XDG_RUNTIME_DIR']}/sway-ipc.*.sock")
    if len(sockets) != 1:
        raise SystemExit(f"FAIL: looked for one sway IPC socket, found {sockets}")
    os.environ["SWAYSOCK"] = sockets[0]
    run("swaymsg", "fullscreen", "enable")

    seen = []

    def settled():
        node = sway_focused()
        parts = box_parts(dialog)
        seen[:] = [node and node.get("fullscreen_mode"), node and node["rect"], parts]
        size = tuple(parts["box"][2:])
        # Either the box has undone the full screen, or sway shows it full screen: its surface
        # as designed in the middle of the screen, or the whole screen with the content in its
        # middle.
        if node and size == tuple(designed["box"][2:]):
            return ("full screen, as designed" if node.get("fullscreen_mode") else "windowed",
                    node["rect"], parts)
        if node and node.get("fullscreen_mode") and size == (node["rect"]["width"],
                                                            node["rect"]["height"]):
            return ("full screen", node["rect"], parts)
        return None

    # sway answers the command at once, the program a frame or two later: the same settled
    # reading twice in a row, a tenth of a second apart.
    last = []

    def held():
        now = settled()
        last[:] = [now] + last[:1]
        return now if now and last[0] == last[-1] and len(last) == 2 else None

    try:
        state, rect, forced = wait_for("the error box to settle after sway's fullscreen", held)
    except SystemExit as error:
        raise SystemExit(f"{error} (sway's fullscreen mode, rect and the box's parts: {seen})")
    print(f"     after sway's fullscreen: {state}, sway rect {rect}, parts {forced}")
    screenshot("error-box-fullscreen")
    check("error box icon, message and OK placed as designed after sway's fullscreen",
          offsets(forced), offsets(designed))
    dx, dy = content_centre_offset(forced)
    check("error box content centred in its surface after sway's fullscreen",
          abs(dx) <= 2 and abs(dy) <= 2, True)
    if not alert(app).getState().contains(pyatspi.STATE_ACTIVE):
        wait_for("the error box to be active after sway's fullscreen",
                 lambda: dialog.getState().contains(pyatspi.STATE_ACTIVE))
keys.key("Return")
wait_for("Enter to close the error box", lambda: alert(app) is None)
check("line kept after the error", result.name, line)
if COMPOSITOR == "mutter-nested":
    # Where the compositor put the box: what the screen shows with it and without it, the focus
    # back on Вычислить as before, differs only where the box was.
    wait_for("the focus back on Вычислить", lambda: focused(compute))
    without_box = steady_screenshot("error-box-closed", "the error box closed")
    main = changed_box(f"{out_dir}/desktop.png", without_box)
    # The box is a solid block; the window's title and focus frame also change as it opens.
    box = changed_box(without_box, with_box, thinnest=7)
    centre = [main[i] + main[i + 2] / 2 for i in (0, 1)]
    box_centre = [box[i] + box[i + 2] / 2 for i in (0, 1)]
    print(f"     main window {main}, error box {box}, centres {centre} and {box_centre}")
    # Over the window's middle, as mutter puts a dialog over its parent: centred across, and a
    # third of the way down the room the window leaves; never at the screen's corner.
    check("error box inside the main window", main[0] <= box[0] and main[1] <= box[1]
          and box[0] + box[2] <= main[0] + main[2] and box[1] + box[3] <= main[1] + main[3], True)
    check("error box centred across the main window",
          abs(box_centre[0] - centre[0]) <= main[2] / 20, True)
    check("error box over the main window's middle, top to bottom",
          abs(box_centre[1] - centre[1]) <= main[3] / 4, True)
    # After OK the window is drawn as it was before the box, every control in it.
    check("pixels of the screen changed by the box once it has gone",
          changed_pixels(before_box, without_box), 0)
check("program still running", alive(), True)
print(f"     driven in {time.monotonic() - started:.1f} s")

if failures:
    raise SystemExit(f"{len(failures)} check(s) failed: {', '.join(failures)}")
print(f"end-to-end under {COMPOSITOR}: all checks passed")
