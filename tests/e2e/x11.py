"""What the X server and the window manager say about windows, read with xprop and xwininfo,
and the few actions a user takes on them (close, click), done with wmctrl and xdotool."""

import re
import subprocess
from dataclasses import dataclass, field

PROPERTIES = (
    "_NET_WM_NAME", "_NET_WM_PID", "_NET_WM_STATE", "WM_NORMAL_HINTS",
    "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS",
)


@dataclass
class Window:
    id: int
    title: str | None
    pid: int | None
    states: set = field(default_factory=set)
    min_size: tuple | None = None
    max_size: tuple | None = None
    motif_decorations: int | None = None
    frame_extents: tuple | None = None
    # Inner (client) area in root coordinates.
    x: int = 0
    y: int = 0
    width: int = 0
    height: int = 0
    viewable: bool = False

    @property
    def size(self):
        return (self.width, self.height)

    @property
    def undecorated(self):
        return self.motif_decorations == 0 or self.frame_extents == (0, 0, 0, 0)


def _query(desktop, *command):
    # xprop and xwininfo fail when a window goes away between listing and asking.
    try:
        return desktop.run(*command)
    except RuntimeError:
        return None


def _numbers(text):
    return tuple(int(n) for n in re.findall(r"-?\d+", text))


def _parse_properties(text, window):
    lines = text.splitlines()
    for index, line in enumerate(lines):
        name, _, value = line.partition(" = ")
        if name == "_NET_WM_NAME":
            window.title = value.strip().strip('"')
        elif name == "_NET_WM_PID":
            window.pid = int(value)
        elif name == "_NET_WM_STATE":
            window.states = {s.strip() for s in value.split(",") if s.strip()}
        elif name == "_MOTIF_WM_HINTS":
            # flags, functions, decorations, input mode, status; decorations count only
            # when flag 0x2 is set.
            values = [int(v, 16) for v in value.split(",")]
            if values[0] & 0x2:
                window.motif_decorations = values[2]
        elif name == "_NET_FRAME_EXTENTS":
            window.frame_extents = _numbers(value)
        elif line.startswith("WM_NORMAL_HINTS:"):
            for hint in lines[index + 1:]:
                if not hint.startswith(("\t", " ")):
                    break
                if "minimum size" in hint:
                    window.min_size = _numbers(hint.split(":")[1])
                elif "maximum size" in hint:
                    window.max_size = _numbers(hint.split(":")[1])


def inspect(desktop, window_id):
    """A snapshot of one window, or None when it no longer exists."""
    properties = _query(desktop, "xprop", "-id", str(window_id), "-notype", *PROPERTIES)
    info = _query(desktop, "xwininfo", "-id", str(window_id))
    if properties is None or info is None:
        return None
    window = Window(id=window_id, title=None, pid=None)
    _parse_properties(properties, window)
    fields = dict(re.findall(r"^\s*([A-Za-z -]+):\s+(.*)$", info, re.M))
    window.x = int(fields["Absolute upper-left X"])
    window.y = int(fields["Absolute upper-left Y"])
    window.width = int(fields["Width"])
    window.height = int(fields["Height"])
    window.viewable = fields["Map State"] == "IsViewable"
    return window


def _root_windows(desktop, atom):
    out = desktop.run("xprop", "-root", "-notype", atom)
    return [int(h, 16) for h in re.findall(r"0x[0-9a-f]+", out)]


def managed_windows(desktop, title=None, pid=None):
    """Windows that the window manager lists (mapped ones: what a taskbar would show)."""
    found = []
    for window_id in _root_windows(desktop, "_NET_CLIENT_LIST"):
        window = inspect(desktop, window_id)
        if window and (title is None or window.title == title) and (pid is None or window.pid == pid):
            found.append(window)
    return found


def windows_of_process(desktop, pid, title):
    """Every top-level window of a process with the given title, mapped or not."""
    done = subprocess.run(
        ["xdotool", "search", "--all", "--pid", str(pid), "--name", f"^{re.escape(title)}$"],
        env=desktop.env(), capture_output=True, text=True, timeout=30,
    )
    # xdotool exits 1 when nothing matches.
    ids = [int(line) for line in done.stdout.split()]
    return [w for w in (inspect(desktop, i) for i in ids) if w is not None]


def active_window(desktop):
    ids = _root_windows(desktop, "_NET_ACTIVE_WINDOW")
    return ids[0] if ids and ids[0] != 0 else None


def request_close(desktop, window_id):
    """What the user's close button does: a close request through the window manager."""
    desktop.run("wmctrl", "-i", "-c", hex(window_id))


def minimise(desktop, window_id):
    desktop.run("xdotool", "windowminimize", str(window_id))


def click(desktop, window_id, x, y):
    """A real pointer click at (x, y) of the window's inner area."""
    desktop.run("xdotool", "mousemove", "--window", str(window_id), str(x), str(y), "click", "1")


def park_pointer(desktop, x, y):
    desktop.run("xdotool", "mousemove", str(x), str(y))


def window_icons(desktop, window_id):
    """The images of _NET_WM_ICON as {(width, height): [ARGB cardinals]}."""
    text = _query(desktop, "xprop", "-id", hex(window_id), "-notype", "32c", "_NET_WM_ICON")
    if not text or "=" not in text:
        return {}
    values = [int(v) & 0xFFFFFFFF for v in re.findall(r"-?\d+", text.partition("=")[2])]
    icons, at = {}, 0
    while at + 2 <= len(values):
        width, height = values[at], values[at + 1]
        icons[(width, height)] = values[at + 2 : at + 2 + width * height]
        at += 2 + width * height
    return icons
