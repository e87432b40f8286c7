#!/usr/bin/env python3
"""Local stand-in for the Mivora site, for the desktop client's tests and for a look by hand.

    python3 tests/site/server.py            # then open http://127.0.0.1:38471/arcade

It serves the Arcade and Dashboard, a few pages outside the client's scope, a Discord
sign-in round trip through a fake provider that sets a session cookie, and test pages
for the page API. It records every request and every report that its pages POST to
/__test/report; tests read them from /__test/requests and /__test/reports.
"""

import argparse
import json
import secrets
import sys
import threading
import time
from http import cookies
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, quote, urlsplit

import pages
from record import Record

SESSION_COOKIE = "mivora_session"
SESSION_MAX_AGE = 30 * 24 * 3600


class Site:
    """State shared by all request threads."""

    def __init__(self, record, arcade_delay, arcade_hang, arcade_hold):
        self.record = record
        self.arcade_delay = arcade_delay
        self.arcade_hang = arcade_hang
        self.stopping = threading.Event()
        self.arcade_released = threading.Event()
        if not arcade_hold:
            self.arcade_released.set()
        self._sessions = set()
        self._lock = threading.Lock()

    def new_session(self):
        token = "s-" + secrets.token_hex(12)
        with self._lock:
            self._sessions.add(token)
        return token

    def is_session(self, token):
        with self._lock:
            return token in self._sessions


def _safe_return(path):
    """Only paths of this site; anything else returns to the Arcade."""
    return path if path.startswith("/") and not path.startswith("//") else "/arcade"


SECTIONS = {
    "/dashboard": ("dashboard", "Dashboard"),
    "/login": ("login", "Log in"),
    "/register": ("register", "Register"),
    "/arcade/leaderboard": ("arcade-leaderboard", "Arcade leaderboard"),
    "/": ("home", "Mivora home (outside the client)"),
    "/leaderboard": ("leaderboard", "Leaderboard (outside the client)"),
    "/support": ("support", "Support (outside the client)"),
    "/privacy-policy": ("privacy", "Privacy policy (outside the client)"),
}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "MivoraStandIn/1"

    @property
    def site(self):
        return self.server.site

    def do_GET(self):
        self._handle(self._route_get)

    def do_POST(self):
        self._handle(self._route_post)

    def _handle(self, route):
        url = urlsplit(self.path)
        if url.path.startswith("/__test/"):
            route(url.path, parse_qs(url.query))
            return
        entry = self.site.record.request_received(self.command, self.path, self.headers.get("Cookie"))
        status = route(url.path, parse_qs(url.query))
        self.site.record.request_answered(entry, status)

    def _route_get(self, path, query):
        if path == "/arcade":
            return self._arcade()
        if path in SECTIONS:
            return self._html(pages.section(*SECTIONS[path]))
        if path == "/arcade/probe":
            return self._html(pages.probe())
        if path == "/arcade/frames":
            return self._html(pages.frames())
        if path == "/arcade/frames/child":
            return self._html(pages.frame_child())
        if path == "/api/auth/discord":
            return self._start_sign_in(query)
        if path == "/api/auth/fake-provider/authorize":
            return self._provider(query)
        if path == "/api/auth/callback/discord":
            return self._finish_sign_in(query)
        if path == "/api/help":
            # An in-scope address that the site sends on to a page outside the scope.
            return self._redirect("/support")
        if path == "/api/session":
            return self._json({"signedIn": self._signed_in()})
        if path.startswith("/.netlify/functions/"):
            return self._json({"function": path.rsplit("/", 1)[-1], "ok": True})
        if path == "/__test/requests":
            return self._json(self.site.record.requests())
        if path == "/__test/reports":
            return self._json(self.site.record.reports())
        return self._html(pages.section("not-found", "Not found"), status=404)

    def _route_post(self, path, query):
        if path == "/__test/release-arcade":
            self.site.arcade_released.set()
            return self._json({"ok": True})
        if path != "/__test/report":
            return self._json({"error": "not found"}, status=404)
        length = int(self.headers.get("Content-Length") or 0)
        try:
            data = json.loads(self.rfile.read(length) or b"{}")
        except json.JSONDecodeError as error:
            return self._json({"error": f"report is not JSON: {error}"}, status=400)
        self.site.record.add_report(data if isinstance(data, dict) else {"value": data})
        return self._json({"ok": True})

    def _arcade(self):
        if self.site.arcade_hang:
            # Accept the request and never answer, like a site that stalls.
            self.site.stopping.wait()
            self.close_connection = True
            return None
        self.site.arcade_released.wait()
        if self.site.arcade_delay:
            time.sleep(self.site.arcade_delay)
        return self._html(pages.arcade(self._signed_in()))

    def _start_sign_in(self, query):
        return_path = _safe_return(query.get("return", ["/arcade"])[0])
        state = secrets.token_hex(6)
        return self._redirect(
            f"/api/auth/fake-provider/authorize?client_id=mivora&state={state}&return={quote(return_path, safe='')}"
        )

    def _provider(self, query):
        state = query.get("state", [""])[0]
        return_path = _safe_return(query.get("return", ["/arcade"])[0])
        callback = (
            f"/api/auth/callback/discord?code=fake-{secrets.token_hex(6)}"
            f"&state={quote(state)}&return={quote(return_path, safe='')}"
        )
        return self._html(pages.provider(callback))

    def _finish_sign_in(self, query):
        if not query.get("code"):
            return self._html(pages.section("sign-in-failed", "Sign-in failed: no code"), status=400)
        session = cookies.SimpleCookie()
        session[SESSION_COOKIE] = self.site.new_session()
        morsel = session[SESSION_COOKIE]
        morsel["path"] = "/"
        morsel["max-age"] = SESSION_MAX_AGE
        morsel["httponly"] = True
        morsel["samesite"] = "Lax"
        return_path = _safe_return(query.get("return", ["/arcade"])[0])
        # A small page with a delayed refresh, so the "Finishing sign-in" overlay can be seen.
        return self._html(pages.finishing(return_path), extra_headers=[("Set-Cookie", morsel.OutputString())])

    def _signed_in(self):
        jar = cookies.SimpleCookie(self.headers.get("Cookie") or "")
        return SESSION_COOKIE in jar and self.site.is_session(jar[SESSION_COOKIE].value)

    def _html(self, text, status=200, extra_headers=()):
        return self._send(status, "text/html; charset=utf-8", text.encode("utf-8"), extra_headers)

    def _json(self, value, status=200):
        return self._send(status, "application/json", json.dumps(value).encode("utf-8"))

    def _redirect(self, location):
        return self._send(302, "text/plain; charset=utf-8", b"", [("Location", location)])

    def _send(self, status, content_type, body, extra_headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        for name, value in extra_headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)
        return status


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=38471, help="port on 127.0.0.1 (default 38471)")
    parser.add_argument("--arcade-delay", type=float, default=0.0, metavar="SECONDS", help="answer /arcade this late")
    parser.add_argument("--arcade-hang", action="store_true", help="accept /arcade and never answer")
    parser.add_argument(
        "--arcade-hold", action="store_true", help="answer /arcade only after a POST to /__test/release-arcade"
    )
    parser.add_argument("--record", metavar="FILE", help="also append requests and reports to this JSONL file")
    return parser.parse_args(argv)


def main(argv=None):
    args = parse_args(argv)
    site = Site(Record(args.record), args.arcade_delay, args.arcade_hang, args.arcade_hold)
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.site = site
    print(f"Mivora stand-in site on http://127.0.0.1:{server.server_port}/arcade", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        site.stopping.set()
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
