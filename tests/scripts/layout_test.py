#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""docs/layout.md names every folder of the source tree, to the second level: a folder added
without a line there fails here, by name.
Usage: layout_test.py <source dir>"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1]).resolve()
# What builds, tests and tools leave in a working tree, never committed.
# dh's cmake build keeps its tree in obj-<triplet>/ and its state and staging in debian/.
LEFT = re.compile(r"^(build.*|obj-.*|out|\.git|\.cache|node_modules|__pycache__)$")
LEFT_BY_DH = re.compile(r"^debian/(\.debhelper|tmp|tailsum|tailsum-dbgsym)$")
listed = set(re.findall(r"^\| `([^`]+)/` \|", (root / "docs/layout.md").read_text("utf-8"), re.M))


def folders(path, depth):
    for child in sorted(path.iterdir()):
        name = child.relative_to(root).as_posix()
        if child.is_dir() and not LEFT.match(child.name) and not LEFT_BY_DH.match(name):
            yield name
            if depth > 1:
                yield from folders(child, depth - 1)


missing = []
for folder in folders(root, 2):
    top = folder.split("/")[0]
    # A top-level folder is named by itself or through the folders under it.
    named = folder in listed or ("/" not in folder and any(f.startswith(top + "/") for f in listed))
    if not named:
        missing.append(folder)
if missing:
    sys.exit("docs/layout.md does not name: " + ", ".join(f"{f}/" for f in missing))
print(f"docs/layout.md names all {sum(1 for _ in folders(root, 2))} folders to the second level")
