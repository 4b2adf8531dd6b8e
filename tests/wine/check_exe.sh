#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that a Windows build of the program stands alone: a GUI program (no console window)
# that imports only system DLLs, neither Qt's nor the MinGW runtime's, with an icon and a
# version resource.
# Usage: check_exe.sh <tailsum.exe>
set -euo pipefail
exe=$1
export LC_ALL=C
failures=0
fail() {
    echo "FAIL $*" >&2
    failures=$((failures + 1))
}

headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "$exe is not a GUI program"
imports=$(awk '/DLL Name:/ { print $3 }' <<<"$headers")
[ -n "$imports" ] || fail "$exe imports no DLL at all: not a Windows program?"
# MinGW's runtime DLLs are lib*.dll; Qt's are Qt6*.dll.
foreign=$(grep -i -E '^(lib.*|qt[0-9].*)\.dll$' <<<"$imports" || true)
[ -z "$foreign" ] || fail "$exe needs DLLs that Windows does not have: ${foreign//$'\n'/ }"

resources=$(x86_64-w64-mingw32-windres -J coff -i "$exe" -O rc 2>/dev/null || true)
grep -q 'RT_ICON' <<<"$resources" || fail "$exe has no icon"
grep -q 'VERSIONINFO' <<<"$resources" || fail "$exe has no version resource"
grep -q '"ProductName", "tailsum"' <<<"$resources" || fail "$exe's version resource names no product"

[ "$failures" -eq 0 ] || exit 1
echo "ok   $exe: GUI program, only system DLLs ($(wc -l <<<"$imports")), icon and version resource"
