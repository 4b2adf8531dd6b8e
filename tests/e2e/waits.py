# SPDX-License-Identifier: GPL-3.0-or-later
"""The bounds of the end-to-end drivers' waits. Each wait polls for the state it waits on and
ends as soon as that holds, so a generous bound costs nothing when all goes well: the defaults
hold on a loaded two-core machine, and TAILSUM_TIMEOUT_SCALE (a number, 1 unless set) stretches
every one of them for a slower machine."""
import os
import time

SCALE = float(os.environ.get("TAILSUM_TIMEOUT_SCALE") or 1)


def bound(seconds):
    """A bound in seconds, stretched by TAILSUM_TIMEOUT_SCALE."""
    return seconds * SCALE


def poll(read, done, timeout, interval=0.1):
    """Reads until done(value) holds or the scaled timeout runs out: (held, the last value)."""
    deadline = time.monotonic() + bound(timeout)
    while True:
        value = read()
        if done(value):
            return True, value
        if time.monotonic() >= deadline:
            return False, value
        time.sleep(interval)
