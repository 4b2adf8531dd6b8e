#!/usr/bin/env python3
"""Runs the core benchmarks and prints StrToInt's time per text as a ratio of from_chars'."""
import json
import subprocess
import sys

binary = sys.argv[1]
out = subprocess.run(
    [binary, "--benchmark_format=json", "--benchmark_repetitions=5",
     "--benchmark_report_aggregates_only=true"],
    check=True, capture_output=True, text=True).stdout
medians = {b["run_name"]: b["cpu_time"] for b in json.loads(out)["benchmarks"]
           if b.get("aggregate_name") == "median"}
for name, ns in medians.items():
    print(f"{name:24} {ns:12.1f} ns")
for kind in ("Decimal", "Hex"):
    ratio = medians[f"BM_StrToInt_{kind}"] / medians[f"BM_FromChars_{kind}"]
    print(f"StrToInt / from_chars ({kind}): {ratio:.2f}x")
