"""The client under test: a fresh user profile, the process, and its two windows."""

import os
import shutil
import signal
import stat
import subprocess
import tempfile
import time
from pathlib import Path

import x11
from polling import wait_until

SPLASH_TITLE = "Mivora"
MAIN_TITLE = "Mivora Arcade"
DATA_FOLDER = "kwo.mivora.desktop"
# Seconds after which the client reveals its main window whatever its page does.
FALLBACK_DELAY = 12

HANDLER_SCHEMES = ("http", "https", "mailto")


def executable():
    path = os.environ.get("MIVORA_CLIENT")
    if not path or not os.access(path, os.X_OK):
        raise RuntimeError("set MIVORA_CLIENT to the built mivora-arcade-local executable")
    return path


class Profile:
    """A user of their own: HOME and the XDG folders in a temporary directory, and a default
    handler for web and mail links that only writes down what it was asked to open."""

    def __init__(self):
        self.root = Path(tempfile.mkdtemp(prefix="mivora-profile-"))
        self.home = self.root / "home"
        self.data_home = self.home / ".local" / "share"
        self.config_home = self.home / ".config"
        self.cache_home = self.home / ".cache"
        self.runtime_dir = self.root / "runtime"
        self.opened_log = self.root / "opened.txt"
        for folder in (self.data_home / "applications", self.config_home, self.cache_home, self.runtime_dir):
            folder.mkdir(parents=True)
        self.runtime_dir.chmod(0o700)
        self._install_recording_handler()

    def opened(self):
        """URLs handed to the default handler so far, in order."""
        if not self.opened_log.exists():
            return []
        return self.opened_log.read_text(encoding="utf-8").splitlines()

    def env(self, desktop):
        return {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "DISPLAY": desktop.display,
            "HOME": str(self.home),
            "XDG_DATA_HOME": str(self.data_home),
            "XDG_CONFIG_HOME": str(self.config_home),
            "XDG_CACHE_HOME": str(self.cache_home),
            "XDG_RUNTIME_DIR": str(self.runtime_dir),
            # The private display has no accessibility bus.
            "NO_AT_BRIDGE": "1",
        }

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def _install_recording_handler(self):
        script = self.root / "record-open"
        script.write_text(f'#!/bin/sh\nprintf \'%s\\n\' "$1" >> "{self.opened_log}"\n', encoding="utf-8")
        script.chmod(script.stat().st_mode | stat.S_IXUSR)
        mime_types = "".join(f"x-scheme-handler/{scheme};" for scheme in HANDLER_SCHEMES)
        (self.data_home / "applications" / "recording-opener.desktop").write_text(
            "[Desktop Entry]\nType=Application\nName=Recording opener\n"
            f"Exec={script} %u\nNoDisplay=true\nMimeType={mime_types}\n",
            encoding="utf-8",
        )
        defaults = "".join(f"x-scheme-handler/{scheme}=recording-opener.desktop\n" for scheme in HANDLER_SCHEMES)
        (self.config_home / "mimeapps.list").write_text("[Default Applications]\n" + defaults, encoding="utf-8")


class Client:
    """One run of the client; the process leads its own process group, which stop() ends."""

    def __init__(self, desktop, profile, command=None):
        self.desktop = desktop
        self.profile = profile
        self._command = command or [executable()]
        self._process = None
        self.started_at = None
        # When each window title was first seen shown (time.monotonic()).
        self.seen_at = {}
        self.log_path = profile.root / f"client-{time.monotonic_ns()}.log"

    @property
    def pid(self):
        return self._process.pid

    def start(self):
        with open(self.log_path, "wb") as log:
            self.started_at = time.monotonic()
            self._process = subprocess.Popen(
                self._command, env=self.profile.env(self.desktop), stdin=subprocess.DEVNULL,
                stdout=log, stderr=subprocess.STDOUT, start_new_session=True,
            )
        return self

    def since_start(self):
        return time.monotonic() - self.started_at

    def running(self):
        return self._process.poll() is None

    def wait_for_exit(self, timeout=30):
        try:
            return self._process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the client (pid {self.pid}) still runs after {timeout} s") from None

    def log(self):
        return self.log_path.read_text(errors="replace") if self.log_path.exists() else ""

    def stop(self):
        if self._process is None:
            return
        if self._process.poll() is None:
            os.killpg(self._process.pid, signal.SIGTERM)
            try:
                self._process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self._process.pid, signal.SIGKILL)
                self._process.wait()

    # Windows, as the X server shows them.

    def visible_windows(self, title):
        return [w for w in x11.managed_windows(self.desktop, title=title, pid=self.pid) if w.viewable]

    def wait_for_window(self, title, timeout=30):
        def shown():
            self._fail_if_exited()
            windows = self.visible_windows(title)
            return windows[0] if windows else None
        window = wait_until(shown, timeout, f'the window "{title}" of pid {self.pid} to be shown')
        self.seen_at.setdefault(title, time.monotonic())
        return window

    def wait_for_any_window(self, timeout=30):
        """The first window of the process to be shown, whichever it is (seen as title None)."""
        def shown():
            self._fail_if_exited()
            windows = [w for w in x11.managed_windows(self.desktop, pid=self.pid) if w.viewable]
            return windows[0] if windows else None
        window = wait_until(shown, timeout, f"a window of pid {self.pid} to be shown")
        self.seen_at.setdefault(None, time.monotonic())
        return window

    def seconds_between(self, first_title, then_title):
        return self.seen_at[then_title] - self.seen_at[first_title]

    def wait_for_splash(self, timeout=30):
        return self.wait_for_window(SPLASH_TITLE, timeout)

    def wait_for_main(self, timeout=30):
        return self.wait_for_window(MAIN_TITLE, timeout)

    def wait_until_gone(self, title, timeout=30):
        wait_until(lambda: not self.visible_windows(title), timeout, f'the window "{title}" to go away')

    def _fail_if_exited(self):
        if self._process.poll() is not None:
            raise AssertionError(f"the client exited with {self._process.returncode}:\n{self.log()}")
