"""A private X display with an EWMH window manager, for one group of tests."""

import os
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

from polling import wait_until

SCREEN = (1920, 1080)

# Openbox reserves these edges, so the work area differs from the screen and
# "centred in the work area" can be told apart from "centred on the screen".
MARGINS = {"top": 40, "bottom": 60, "left": 100, "right": 0}
WORK_AREA = (
    MARGINS["left"],
    MARGINS["top"],
    SCREEN[0] - MARGINS["left"] - MARGINS["right"],
    SCREEN[1] - MARGINS["top"] - MARGINS["bottom"],
)


def _openbox_config(directory):
    """The system's default configuration with our margins, and new windows placed under the
    pointer, so only a window that positions itself lands in the centre."""
    text = Path("/etc/xdg/openbox/rc.xml").read_text(encoding="utf-8")
    for edge, pixels in MARGINS.items():
        text = re.sub(
            rf"(<margins>.*?<{edge}>)\d+(</{edge}>)", rf"\g<1>{pixels}\g<2>", text, count=1, flags=re.S
        )
    text = re.sub(r"(<placement>\s*<policy>)\w+(</policy>)", r"\g<1>UnderMouse\g<2>", text, count=1)
    path = Path(directory) / "rc.xml"
    path.write_text(text, encoding="utf-8")
    return path


class Desktop:
    """Xvfb plus openbox; both ended by PID in stop()."""

    def __init__(self):
        self._directory = tempfile.mkdtemp(prefix="mivora-desktop-")
        self._processes = []
        self.display = None

    def start(self):
        read_end, write_end = os.pipe()
        # -displayfd lets the server pick a display number that is free, also when
        # several groups run at once.
        xvfb = self._spawn(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
             "-nolisten", "tcp", "-noreset"],
            "xvfb.log",
            pass_fds=(write_end,),
        )
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError(f"Xvfb did not start (exit {xvfb.poll()}); see {self._directory}/xvfb.log")
        self.display = f":{number}"
        self._spawn(
            ["openbox", "--sm-disable", "--config-file", str(_openbox_config(self._directory))],
            "openbox.log",
        )
        wait_until(self._window_manager_ready, 20, "openbox to manage the display")
        return self

    def env(self, base=None):
        env = dict(os.environ if base is None else base)
        env["DISPLAY"] = self.display
        return env

    def run(self, *command):
        """Runs an X client to completion and returns its output."""
        done = subprocess.run(command, env=self.env(), capture_output=True, text=True, timeout=30)
        if done.returncode != 0:
            raise RuntimeError(f"{' '.join(command)} failed ({done.returncode}): {done.stderr.strip()}")
        return done.stdout

    def stop(self):
        for process in reversed(self._processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self._directory, ignore_errors=True)

    def _spawn(self, command, log_name, pass_fds=()):
        log = open(Path(self._directory) / log_name, "wb")
        env = self.env() if self.display else dict(os.environ)
        process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, env=env, pass_fds=pass_fds)
        log.close()
        self._processes.append(process)
        return process

    def _window_manager_ready(self):
        try:
            out = self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", "_NET_WORKAREA")
        except RuntimeError:
            return False
        return "window id" in out and "_NET_WORKAREA(CARDINAL) = " + ", ".join(map(str, WORK_AREA)) in out
