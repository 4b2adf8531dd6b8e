#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the key tables of README.md and of the English and Russian manual pages from
docs/keys.tsv; with --check, writes nothing and fails, showing the difference, when any of them
is not what it would write.
Usage: keys.py [--check]"""
import difflib
import pathlib
import re
import sys
import textwrap

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "docs/keys.tsv"
README = ROOT / "README.md"
MAN = {"": ROOT / "packaging/man/tailsum.1.in", "_ru": ROOT / "packaging/man/ru/tailsum.1.in"}

README_BEGIN = "<!-- The table below is written by scripts/keys.py from docs/keys.tsv. -->\n"
README_END = "<!-- End of the keys. -->\n"
MAN_BEGIN = '.\\" The keys below are written by scripts/keys.py from docs/keys.tsv.\n'
MAN_END = '.\\" End of the keys.\n'
# The manual pages name the arrows, which not every terminal font draws.
ARROWS = {"←": "Left", "→": "Right", "↓": "Down", "↑": "Up"}


def read_rows():
    lines = [line for line in TABLE.read_text(encoding="utf-8").splitlines()
             if line and not line.startswith("#")]
    header = lines[0].split("\t")
    rows = []
    for number, line in enumerate(lines[1:], start=2):
        fields = line.split("\t")
        if len(fields) != len(header) or not all(fields):
            sys.exit(f"{TABLE}: row {number} has {len(fields)} fields, not {len(header)} filled")
        rows.append(dict(zip(header, fields)))
    return rows


def readme_table(rows):
    out = ["| key | where | what it does |\n", "|---|---|---|\n"]
    out += [f"| {row['key']} | {row['where']} | {row['what']} |\n" for row in rows]
    return "".join(out)


def roff_text(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return text.replace("–", "\\(en").replace("—", "\\(em")


def roff_key(key, english):
    """One .B/.BR/.RB line: key names bold, a word such as "digits" and the commas roman."""
    segments = []
    parts = re.split(r"( / |, )", key)
    for index, part in enumerate(parts):
        if index % 2:
            segments.append((", ", "R"))
            continue
        if english:
            for arrow, name in ARROWS.items():
                part = part.replace(arrow, name)
        if part.startswith("`") and part.endswith("`"):
            segments.append((part[1:-1], "B"))
        elif part.islower():
            segments.append((part[0].upper() + part[1:] if index == 0 else part, "R"))
        else:
            segments.append((part, "B"))
    merged = []
    for text, font in segments:
        if merged and merged[-1][1] == font:
            merged[-1] = (merged[-1][0] + text, font)
        else:
            merged.append((text, font))
    args = [roff_text(text) for text, _ in merged]
    args = [f'"{arg}"' if " " in arg else arg for arg in args]
    if len(merged) == 1:
        return f".{merged[0][1]} {args[0]}\n"
    return "." + "".join(font for _, font in merged[:2]) + " " + " ".join(args) + "\n"


def roff_lines(sentence):
    lines = []
    for line in textwrap.wrap(sentence, width=95, break_on_hyphens=False):
        # A line that starts with a dot or an apostrophe would be read as a request.
        lines.append(("\\&" + line if line[0] in ".'" else line) + "\n")
    return lines


def man_keys(rows, suffix):
    entries = {}
    for row in rows:
        where, what = row["where" + suffix], row["what" + suffix]
        text = where[0].upper() + where[1:] + ": " + what + "."
        entries.setdefault(row["key" + suffix], []).append(text)
    out = []
    for key, texts in entries.items():
        out += [".TP\n", roff_key(key, suffix == "")]
        for text in texts:
            for sentence in re.split(r"(?<=\.) (?=[A-ZА-Я])", text):
                out += roff_lines(roff_text(sentence))
    return "".join(out)


def replaced(path, begin, end, body):
    text = path.read_text(encoding="utf-8")
    if text.count(begin) != 1 or text.count(end) != 1 or text.index(begin) > text.index(end):
        sys.exit(f"{path}: needs one {begin.strip()!r} line, then one {end.strip()!r} line")
    head, rest = text.split(begin)
    _, tail = rest.split(end)
    return text, head + begin + body + end + tail


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] not in ([], ["--check"]):
        sys.exit(__doc__)
    rows = read_rows()
    targets = [(README, README_BEGIN, README_END, readme_table(rows))]
    targets += [(path, MAN_BEGIN, MAN_END, man_keys(rows, suffix)) for suffix, path in MAN.items()]
    stale = []
    for path, begin, end, body in targets:
        old, new = replaced(path, begin, end, body)
        if old == new:
            continue
        name = str(path.relative_to(ROOT))
        if check:
            stale.append(name)
            sys.stdout.writelines(difflib.unified_diff(
                old.splitlines(True), new.splitlines(True), name, name + " (from docs/keys.tsv)"))
        else:
            path.write_text(new, encoding="utf-8")
            print(f"wrote the keys of {name}")
    if stale:
        sys.exit(f"not as docs/keys.tsv says: {', '.join(stale)}; ./scripts/keys.py writes them")
    if check:
        print(f"the {len(rows)} keys agree in README.md and both manual pages")


main()
