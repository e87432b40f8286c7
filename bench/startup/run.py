#!/usr/bin/env python3
"""Start-up benchmark: the client against a bare web view, on a private X display, against the
local stand-in site.

For each launch it measures the time to the first window mapped (the splash, for the client),
the time to the main window mapped, and the proportional memory (PSS) of the whole process tree,
WebKit's helper processes included, a moment after that. Launches of the two programs
alternate; the medians and the ratios client/bare are printed with the executables' sizes.

    python3 bench/startup/run.py --client build/src/mivora-arcade-local --bare build/bench/bare_webview
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

import x11  # noqa: E402
from client import MAIN_TITLE, Client, Profile  # noqa: E402
from desktop import Desktop  # noqa: E402
from polling import wait_until  # noqa: E402
from standin import ORIGIN, StandInSite  # noqa: E402

BARE_TITLE = "Bare web view"


class MapWatcher:
    """Notes when each window enters the window manager's client list (is mapped), with its
    owner and title read at once, as a splash window may be gone a moment later."""

    def __init__(self, desktop):
        self._desktop = desktop
        self._spy = subprocess.Popen(
            ["xprop", "-root", "-spy", "_NET_CLIENT_LIST"], env=desktop.env(),
            stdout=subprocess.PIPE, text=True,
        )
        self._lock = threading.Lock()
        self._mapped = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        listed = set()
        for line in self._spy.stdout:
            now = time.monotonic()
            ids = {int(h, 16) for h in line.split("#")[-1].replace(",", " ").split() if h.startswith("0x")}
            # X reuses window ids, so "new" means new since the previous list.
            for window_id in ids - listed:
                window = x11.inspect(self._desktop, window_id)
                with self._lock:
                    self._mapped.append((now, window))
            listed = ids

    def mapped_since(self, moment, pid):
        """(time mapped, window) of the process's windows that appeared after `moment`, in order."""
        with self._lock:
            return [(t, w) for t, w in self._mapped if t >= moment and w is not None and w.pid == pid]

    def stop(self):
        self._spy.terminate()
        self._spy.wait(timeout=10)


def process_tree(root_pid):
    children = {}
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text()
        except OSError:
            continue
        parent = int(stat.rsplit(")", 1)[1].split()[1])
        children.setdefault(parent, []).append(int(entry.name))
    tree, pending = [], [root_pid]
    while pending:
        pid = pending.pop()
        tree.append(pid)
        pending.extend(children.get(pid, []))
    return tree


def pss_kib(pids):
    total = 0
    for pid in pids:
        try:
            for line in Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines():
                if line.startswith("Pss:"):
                    total += int(line.split()[1])
                    break
        except OSError:
            continue  # a helper that ended in between
    return total


def measure(desktop, watcher, command, main_title, settle):
    """One launch: seconds to the first window, seconds to the main window, PSS in KiB."""
    profile = Profile()
    client = Client(desktop, profile, command)
    x11.park_pointer(desktop, 150, 80)
    try:
        client.start()

        def main_window():
            mapped = watcher.mapped_since(client.started_at, client.pid)
            return next((entry for entry in mapped if entry[1].title == main_title), None)

        main_at, main = wait_until(main_window, 60, f"{main_title} to be mapped", interval=0.05)
        first_at = watcher.mapped_since(client.started_at, client.pid)[0][0]
        time.sleep(settle)
        memory = pss_kib(process_tree(client.pid))
        x11.request_close(desktop, main.id)
        client.wait_for_exit(30)
        return first_at - client.started_at, main_at - client.started_at, memory
    finally:
        client.stop()
        profile.remove()


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--client", default=os.environ.get("MIVORA_CLIENT"), required="MIVORA_CLIENT" not in os.environ)
    parser.add_argument("--bare", required=True, help="the bare_webview program of bench/")
    parser.add_argument("-n", "--launches", type=int, default=7, help="launches of each program (default 7)")
    parser.add_argument("--settle", type=float, default=3.0, help="seconds after the reveal before PSS is read")
    return parser.parse_args()


def main():
    args = parse_args()
    programs = {
        "client": ([args.client], MAIN_TITLE),
        "bare": ([args.bare, ORIGIN + "/arcade"], BARE_TITLE),
    }
    results = {name: [] for name in programs}
    desktop = Desktop().start()
    site = StandInSite().start()
    watcher = MapWatcher(desktop)
    try:
        for round_number in range(args.launches):
            # Alternate which program goes first, so neither always starts on a warmer cache.
            order = list(programs) if round_number % 2 == 0 else list(reversed(programs))
            for name in order:
                command, title = programs[name]
                results[name].append(measure(desktop, watcher, command, title, args.settle))
                print(f"round {round_number + 1} {name}: " + " ".join(f"{v:.3f}" for v in results[name][-1][:2])
                      + f" s, {results[name][-1][2] / 1024:.1f} MiB", file=sys.stderr)
    finally:
        watcher.stop()
        site.stop()
        desktop.stop()
    report(results, {"client": args.client, "bare": args.bare}, args.launches)


def report(results, executables, launches):
    rows = (
        ("first window mapped (s)", 0, 1.0),
        ("main window mapped (s)", 1, 1.0),
        ("PSS after reveal (MiB)", 2, 1 / 1024),
    )
    print(f"{f'median of {launches} launches each':<32} {'client':>9} {'bare':>9} {'client/bare':>11}")
    for label, index, scale in rows:
        client = statistics.median(r[index] for r in results["client"]) * scale
        bare = statistics.median(r[index] for r in results["bare"]) * scale
        print(f"{label:<32} {client:>9.2f} {bare:>9.2f} {client / bare:>11.2f}")
    for label, size in (("executable size (KiB)", os.path.getsize), ("stripped (KiB)", stripped_size)):
        client, bare = (size(executables[name]) / 1024 for name in ("client", "bare"))
        print(f"{label:<32} {client:>9.0f} {bare:>9.0f} {client / bare:>11.2f}")


def stripped_size(path):
    with tempfile.TemporaryDirectory() as folder:
        copy = Path(folder) / "stripped"
        subprocess.run(["strip", "-o", str(copy), path], check=True)
        return copy.stat().st_size


if __name__ == "__main__":
    main()
