"""What the stand-in site saw: every request it received and every report a page sent."""

import json
import threading
import time


class Record:
    """Thread-safe log of requests and page reports, optionally mirrored to a JSONL file."""

    def __init__(self, jsonl_path=None):
        self._lock = threading.Lock()
        self._requests = []
        self._reports = []
        self._jsonl_path = jsonl_path

    def request_received(self, method, target, cookie):
        """Logged on arrival, so a request that is never answered still shows."""
        entry = {"method": method, "target": target, "cookie": cookie, "received": time.time(), "answered": None}
        with self._lock:
            self._add("request", self._requests, entry)
        return entry

    def request_answered(self, entry, status):
        with self._lock:
            entry["answered"] = time.time()
            entry["status"] = status
            self._write("answer", {"seq": entry["seq"], "answered": entry["answered"], "status": status})

    def add_report(self, data):
        entry = dict(data, received=time.time())
        with self._lock:
            self._add("report", self._reports, entry)

    def requests(self):
        with self._lock:
            return [dict(entry) for entry in self._requests]

    def reports(self):
        with self._lock:
            return [dict(entry) for entry in self._reports]

    def _add(self, kind, entries, entry):
        entry["seq"] = len(self._requests) + len(self._reports) + 1
        entries.append(entry)
        self._write(kind, entry)

    def _write(self, kind, entry):
        if self._jsonl_path:
            with open(self._jsonl_path, "a", encoding="utf-8") as out:
                out.write(json.dumps({"kind": kind, **entry}) + "\n")
