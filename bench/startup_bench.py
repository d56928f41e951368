#!/usr/bin/env python3
"""Start-up time and memory of the trainer against the floor of a minimal Qt 6
window, side by side in one run under Xvfb.

It builds the minimal window itself (bench/startup/minimal_window.cpp), copies
the built program folder to a private place, starts each program 7 times
(after one untimed start that creates the data folder) and reports:
  - time from process start to the first paint of the main window (median of 7)
  - resident memory (VmRSS) once the window has settled: the trainer then shows
    the opened learning file (TT) waiting for its first key.

Usage: bench/startup_bench.py [path/to/build/program] (default build/program)
Needs: xvfb-run (or a DISPLAY), g++, pkg-config, Qt 6 development files.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RUNS = 7
SETTLE_S = 2.0
TIMEOUT_S = 30.0


def build_minimal(work):
    exe = os.path.join(work, "minimal_window")
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "Qt6Widgets"], check=True,
                           capture_output=True, text=True).stdout.split()
    subprocess.run(["g++", "-std=c++17", "-O2", "-fPIC", os.path.join(HERE, "startup", "minimal_window.cpp"),
                    "-o", exe] + flags, check=True)
    return exe


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def run_once(cmd, env):
    """Seconds to the first paint, and the resident memory once settled (kB)."""
    start = time.monotonic_ns()
    p = subprocess.Popen(cmd, env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
    shown = None
    deadline = time.monotonic() + TIMEOUT_S
    try:
        while time.monotonic() < deadline:
            line = p.stderr.readline()
            if not line:
                break
            if line.startswith("startup-probe shown "):
                shown = int(line.split()[2])
                break
        if shown is None:
            raise RuntimeError(f"{cmd[0]}: no window appeared")
        time.sleep(SETTLE_S)
        rss = rss_kb(p.pid)
    finally:
        p.kill()
        p.wait()
    return (shown - start) / 1e9, rss


def measure(name, cmd, env):
    run_once(cmd, env)  # warm-up: file caches, first-run data folder
    times, rss = [], []
    for _ in range(RUNS):
        t, r = run_once(cmd, env)
        times.append(t)
        rss.append(r)
    return {"name": name, "time": statistics.median(times), "rss": statistics.median(rss) / 1024.0,
            "times": times}


def main():
    if not os.environ.get("DISPLAY"):
        # Re-run ourselves inside a private X server.
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable] + sys.argv)
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "program"))
    work = tempfile.mkdtemp(prefix="veltara-startup-")
    try:
        minimal = build_minimal(work)
        copy = os.path.join(work, "program")
        shutil.copytree(program, copy, ignore=shutil.ignore_patterns("user", "UserDirectory.dat"))
        runtime = os.path.join(work, "runtime")
        os.makedirs(runtime, mode=0o700)
        env = dict(os.environ, VELTARA_STARTUP_PROBE="1", XDG_RUNTIME_DIR=runtime,
                   HOME=work, XDG_DATA_HOME=os.path.join(work, "data"), XDG_CONFIG_HOME=os.path.join(work, "config"),
                   QT_QPA_PLATFORM="xcb")
        floor = measure("minimal Qt window", [minimal], env)
        trainer = measure("Veltara (TT open)", [os.path.join(copy, "Veltara")], env)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"{'program':24} {'time to window (median of 7)':>30} {'RSS settled':>14}")
    for r in (floor, trainer):
        print(f"{r['name']:24} {r['time'] * 1000:27.1f} ms {r['rss']:11.1f} MB")
        print(f"{'':24} runs: " + ", ".join(f"{t * 1000:.0f}" for t in r["times"]) + " ms")
    print(f"time ratio: {trainer['time'] / floor['time']:.2f} x the floor (target <= 3)")
    print(f"memory above the floor: {trainer['rss'] - floor['rss']:.1f} MB (target <= 40)")


if __name__ == "__main__":
    main()
