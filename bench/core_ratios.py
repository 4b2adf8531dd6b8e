#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the core benchmarks and prints the time per text, and StrToInt's as a ratio of
from_chars' on the same texts in the same run."""
import json
import subprocess
import sys

binary = sys.argv[1]
out = subprocess.run(
    [binary, "--benchmark_format=json", "--benchmark_repetitions=5",
     "--benchmark_report_aggregates_only=true"],
    check=True, capture_output=True, text=True).stdout
medians = {}
for b in json.loads(out)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        # A batch benchmark counts its texts as items; the whole command is one item.
        per_second = b.get("items_per_second", 1e9 / b["cpu_time"])
        medians[b["run_name"]] = 1e9 / per_second
for name, ns in medians.items():
    print(f"{name:24} {ns:9.2f} ns per {'command' if 'Command' in name else 'text'}")
for kind in ("Decimal", "Hex"):
    ratio = medians[f"BM_StrToInt_{kind}"] / medians[f"BM_FromChars_{kind}"]
    print(f"StrToInt / from_chars ({kind}): {ratio:.2f}x")
