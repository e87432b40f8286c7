"""A crashed web process must not leave the main window blank: its page is loaded again,
and the client goes on running."""

import os
import signal
import subprocess

from harness import DesktopTestCase
from polling import wait_until


def web_processes(root_pid):
    """Pids of WebKit's web content processes below the client."""
    tree = subprocess.run(["ps", "-e", "-o", "pid=,ppid=,comm="], capture_output=True, text=True, check=True)
    children, names = {}, {}
    for line in tree.stdout.splitlines():
        pid, ppid, name = line.split(None, 2)
        children.setdefault(int(ppid), []).append(int(pid))
        names[int(pid)] = name.strip()
    found, queue = [], [root_pid]
    while queue:
        for child in children.get(queue.pop(), []):
            queue.append(child)
            if names[child].startswith("WebKitWebProces"):
                found.append(child)
    return found


class CrashedWebProcess(DesktopTestCase):
    def test_main_page_is_loaded_again_after_its_web_process_crashes(self):
        client = self.launch()
        self.wait_for_hand_over(client)
        loads = len([r for r in self.site.requests() if r["target"] == "/arcade"])

        victims = wait_until(lambda: web_processes(client.pid), 15, "a web process of the client")
        for pid in victims:
            # The engine catches SIGSEGV for its own use; an unexplained death is what counts.
            os.kill(pid, signal.SIGKILL)

        self.site.wait_for_request("/arcade", count=loads + 1, timeout=30)
        self.assertTrue(client.running(), client.log())
        # Once reloaded, the page lives in a new web process.
        wait_until(lambda: set(web_processes(client.pid)) - set(victims), 15, "a new web process")
