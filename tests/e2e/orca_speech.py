# SPDX-License-Identifier: GPL-3.0-or-later
"""What Orca said, read from its debug log (ORCA_LOG), and the steps of a drive that press keys
and wait for Orca to say what it should; shared by the drivers of the program and of the page."""
import os
import re
import subprocess
import time

from waits import bound

ORCA_LOG = os.environ["ORCA_LOG"]
# Every utterance is logged as SPEECH OUTPUT: '<text>' followed by its voice.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{", re.S)
failures = []
# What a push button is called: "push button" by Orca 43 (Debian 12), "button" by Orca 48
# (Debian 13). The first button heard decides it; every later one must use the same word.
BUTTON_ROLES = ("push button", "button")


def said():
    try:
        with open(ORCA_LOG, encoding="utf-8", errors="replace", newline="") as log:
            return UTTERANCE.findall(log.read())
    except FileNotFoundError:
        return []


def wait_for(what, predicate, timeout, quiet=False):
    """Polls until predicate() holds, at most `timeout` seconds stretched by the bounds' scale;
    says what it waited for when it runs out, unless told to keep quiet (a wait with another way
    on)."""
    timeout = bound(timeout)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.1)
    if not quiet:
        print(f"FAIL: waited {timeout:.0f} s for {what}")
    return False


def hush(what):
    """Waits for Orca to say nothing new for half a second, so what comes next starts afresh;
    a reader that never stops within 10 s (stretched) is said, not failed."""
    quiet = len(said())
    deadline = time.monotonic() + bound(10)
    while time.monotonic() < deadline:
        time.sleep(0.5)
        if len(said()) == quiet:
            return
        quiet = len(said())
    print(f"     Orca still talking {bound(10):.0f} s after {what}")


def says(utterance, text):
    """True when the utterance contains the text, or one of a tuple of texts."""
    return any(t in utterance for t in text) if isinstance(text, tuple) else text in utterance


def heard(since, expected):
    """True once the expected utterances follow each other, each containing its text (or one of
    a tuple of texts)."""
    utterances = said()[since:]
    at = 0
    for text in expected:
        while at < len(utterances) and not says(utterances[at], text):
            at += 1
        if at == len(utterances):
            return False
        at += 1
    return True


def step(what, keys, expected, timeout=30.0, unexpected=()):
    """Presses the keys ("type:" types a text) and waits for Orca to say each expected text, in
    order; then waits until Orca has been quiet for a moment, so the next step starts afresh."""
    since = len(said())
    for key in keys:
        command = ["type", "--delay", "60", key[5:]] if key.startswith("type:") else ["key", key]
        subprocess.run(["xdotool", *command], check=True, timeout=bound(30))
        time.sleep(0.15)
    ok = wait_for(f"Orca to say {expected} after {what}", lambda: heard(since, expected), timeout)
    hush(what)
    utterances = said()[since:]
    extra = [u for u in utterances if any(text in u for text in unexpected)]
    if extra:
        ok = False
        print(f"FAIL: Orca said {extra} after {what}")
    print(f"{'ok  ' if ok else 'FAIL'} {what}: {utterances}")
    if not ok:
        failures.append(what)


def stop(process):
    """Ends a process the drive started, killed if it has not gone within 10 s."""
    process.terminate()
    try:
        process.wait(timeout=bound(10))
    except subprocess.TimeoutExpired:
        process.kill()


def finish(what):
    """Ends the drive: fails with the steps that failed, or says that all passed."""
    if failures:
        raise SystemExit(f"{len(failures)} check(s) failed: {', '.join(failures)}; Orca's log "
                         f"{ORCA_LOG}")
    print(f"{what}: all checks passed")
