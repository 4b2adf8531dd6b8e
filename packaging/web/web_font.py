#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Cuts a font down to the characters the page can show and writes it as WOFF2, the same bytes
from every build (fontTools' subsetter, as pyftsubset runs it, keeping the font's own time).
Usage: web_font.py SOURCE OUTPUT [FROM TO]
FROM TO renames the family, FROM in the names becoming TO: a font whose licence reserves its name
must not carry it once modified, and a subset is modified."""
import sys

from fontTools import subset

# Basic Latin, Latin-1, the Cyrillic of Russian and its neighbours, and the punctuation the form
# and its messages use: dashes, quotes, the ellipsis, the numero sign and the minus.
CHARACTERS = [
    *range(0x20, 0x7F),
    *range(0xA0, 0x100),
    *range(0x400, 0x460),
    0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2026, 0x2116, 0x2212,
]
# The names that say which font this is: family, unique id, full name, PostScript name,
# typographic family, and their variants.
RENAMED_IDS = {1, 3, 4, 6, 16, 18, 21}


def rename(font, old, new):
    for record in font["name"].names:
        if record.nameID in RENAMED_IDS:
            text = record.toUnicode()
            renamed = text.replace(old, new).replace(old.replace(" ", ""), new.replace(" ", ""))
            record.string = renamed


def main():
    if len(sys.argv) not in (3, 5):
        sys.exit(__doc__)
    source, output = sys.argv[1:3]
    options = subset.Options()
    options.flavor = "woff2"
    # Browsers hint text in their own way or not at all; the fonts' own instructions would double
    # the sans faces. Plain outlines compress better than shared subroutines.
    options.hinting = False
    options.desubroutinize = True
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=CHARACTERS)
    subsetter.subset(font)
    if len(sys.argv) == 5:
        rename(font, sys.argv[3], sys.argv[4])
    subset.save_font(font, output, options)


main()
