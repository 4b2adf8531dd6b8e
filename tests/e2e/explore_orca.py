#!/usr/bin/python3
import os, re, subprocess, sys, time
out = sys.argv[1]
log = os.environ["ORCA_LOG"]
def said():
    try:
        return re.findall(r"SPEECH OUTPUT: '(.*)' ?\{", open(log, encoding="utf-8", errors="replace").read())
    except FileNotFoundError:
        return []
deadline = time.monotonic() + 30
while time.monotonic() < deadline and not any("Screen reader on" in s for s in said()):
    time.sleep(0.2)
print("orca ready", said())
p = subprocess.Popen([os.environ["TAILSUM_PROGRAM"]], env=dict(os.environ, QT_LOGGING_RULES="qt.accessibility*=true"), stdout=open(out + "/tailsum.log", "w"), stderr=subprocess.STDOUT)
time.sleep(4)
def key(*k, wait=1.0):
    n = len(said())
    subprocess.run(["xdotool", "key", "--delay", "100", *k])
    time.sleep(wait)
    print(k, "->", said()[n:])
def typ(t):
    n = len(said())
    subprocess.run(["xdotool", "type", "--delay", "100", t]); time.sleep(1)
    print(repr(t), "->", said()[n:])
print("start", said())
for k in sys.argv[2:]:
    if k.startswith("type:"): typ(k[5:])
    else: key(*k.split(","))
p.terminate()
