"""The local stand-in site (tests/site/server.py) as a process that a test group starts."""

import json
import subprocess
import sys
import tempfile
import urllib.error
import urllib.request
from pathlib import Path

from polling import wait_until

SITE_DIR = Path(__file__).resolve().parents[1] / "site"
# The test client is built to open http://127.0.0.1:38471/arcade.
PORT = 38471
ORIGIN = f"http://127.0.0.1:{PORT}"

sys.path.insert(0, str(SITE_DIR))
import pages  # noqa: E402  (the link layout that tests click)


class StandInSite:
    def __init__(self, *options):
        self._options = options
        self._log = tempfile.NamedTemporaryFile(prefix="mivora-site-", suffix=".log", delete=False)
        self._process = None

    def start(self):
        self._process = subprocess.Popen(
            [sys.executable, str(SITE_DIR / "server.py"), "--port", str(PORT), *self._options],
            stdout=self._log, stderr=subprocess.STDOUT,
        )
        wait_until(self._answers, 20, f"the stand-in site on port {PORT}")
        return self

    def stop(self):
        if self._process and self._process.poll() is None:
            self._process.terminate()
            self._process.wait(timeout=10)
        self._log.close()
        Path(self._log.name).unlink(missing_ok=True)

    def requests(self):
        return self._get("/__test/requests")

    def reports(self):
        return self._get("/__test/reports")

    def release_arcade(self):
        """Lets a site started with --arcade-hold answer the Arcade page."""
        request = urllib.request.Request(ORIGIN + "/__test/release-arcade", data=b"", method="POST")
        with urllib.request.urlopen(request, timeout=10) as response:
            json.load(response)

    def wait_for_report(self, timeout=30, after=0, **expected):
        """The first report (after sequence number `after`) whose fields hold the given values."""
        def find():
            return next(
                (r for r in self.reports() if r["seq"] > after and all(r.get(k) == v for k, v in expected.items())),
                None,
            )
        return wait_until(find, timeout, f"a page report with {expected}")

    def wait_for_request(self, target, timeout=30, count=1):
        """The `count`-th request for `target`."""
        def find():
            matching = [r for r in self.requests() if r["target"] == target]
            return matching[count - 1] if len(matching) >= count else None
        return wait_until(find, timeout, f"{count} request(s) for {target}")

    def last_seq(self):
        entries = self.requests() + self.reports()
        return max((e["seq"] for e in entries), default=0)

    def _answers(self):
        if self._process.poll() is not None:
            self._log.flush()
            log = Path(self._log.name).read_text(errors="replace")
            raise RuntimeError(f"the stand-in site exited ({self._process.returncode}):\n{log}")
        try:
            self._get("/__test/reports")
            return True
        except (urllib.error.URLError, ConnectionError):
            return False

    def _get(self, path):
        with urllib.request.urlopen(ORIGIN + path, timeout=10) as response:
            return json.load(response)
