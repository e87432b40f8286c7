"""A WebKitGTK web view with a stand-in host behind the page scripts' message handler.

The stand-in records every message in order and answers it with the result a test set for
the command, or else by echoing what it received; calls a test asks it to refuse (by
command, optionally with the first string argument) reject with the given text."""

import json
import os
import subprocess
import time

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
gi.require_version("JavaScriptCore", "4.1")
from gi.repository import GLib, Gtk, JavaScriptCore, WebKit2  # noqa: E402

INVOKE_KEY = "0123456789abcdef0123456789abcdef"
HANDLER = "shellInvoke"
# Only a safety net against a hung engine; no assertion depends on it.
WAIT_LIMIT_SECONDS = 30

Gtk.init([])


def page_script(*args):
    tool = os.environ["PRINT_PAGE_SCRIPT"]
    return subprocess.run([tool, *args], check=True, capture_output=True, text=True).stdout


class Engine:
    def __init__(self, scripts, frames=WebKit2.UserContentInjectedFrames.TOP_FRAME, handler=HANDLER):
        self.messages = []
        self.refusals = {}  # (cmd, first string argument or None) -> error text
        self.results = {}  # cmd -> JSON-able result
        self.manager = WebKit2.UserContentManager()
        for source in scripts:
            self.manager.add_script(WebKit2.UserScript.new(
                source, frames, WebKit2.UserScriptInjectionTime.START, None, None))
        self.manager.connect("script-message-with-reply-received::" + handler, self._on_call)
        self.manager.register_script_message_handler_with_reply(handler, None)
        self.view = WebKit2.WebView(user_content_manager=self.manager)
        self.window = Gtk.OffscreenWindow()
        self.window.add(self.view)
        self.window.show_all()

    def close(self):
        self.window.destroy()

    def _on_call(self, _manager, value, reply):
        message = json.loads(value.to_string())
        self.messages.append(message)
        args = message.get("args") or {}
        subject = next((v for v in args.values() if isinstance(v, str)), None)
        refusal = self.refusals.get((message.get("cmd"), subject)) or self.refusals.get((message.get("cmd"), None))
        if refusal is not None:
            reply.return_error_message(refusal)
        else:
            result = self.results.get(message.get("cmd"), {"cmd": message.get("cmd"), "args": args})
            reply.return_value(JavaScriptCore.Value.new_from_json(value.get_context(), json.dumps(result)))
        return True

    def _wait(self, is_done, what):
        context = GLib.MainContext.default()
        deadline = time.monotonic() + WAIT_LIMIT_SECONDS
        # Wakes the loop now and then so that a hung engine ends in an error, not a hang.
        waker = GLib.timeout_add(100, lambda: True)
        try:
            while not is_done():
                if time.monotonic() > deadline:
                    raise TimeoutError("the engine did not finish " + what)
                context.iteration(True)
        finally:
            GLib.source_remove(waker)

    def load(self, html, base_uri="https://site.example/arcade"):
        finished = []
        handler = self.view.connect(
            "load-changed", lambda _v, event: finished.append(True) if event == WebKit2.LoadEvent.FINISHED else None)
        self.view.load_html(html, base_uri)
        self._wait(lambda: finished, "loading the page")
        self.view.disconnect(handler)

    def run(self, body):
        """Runs an async function body in the page; returns its JSON-able result."""
        outcome = []

        def done(view, result):
            try:
                value = view.call_async_javascript_function_finish(result)
                outcome.append(("ok", value.to_json(0)))
            except GLib.Error as error:
                outcome.append(("error", error.message))

        wrapped = "return JSON.stringify(await (async () => {" + body + "})());"
        self.view.call_async_javascript_function(wrapped, -1, None, None, None, None, done)
        self._wait(lambda: outcome, "running a script")
        kind, value = outcome[0]
        if kind == "error":
            raise AssertionError("script failed: " + value)
        # A body that returns nothing gives undefined, which has no JSON form.
        text = None if value is None else json.loads(value)
        return None if text is None else json.loads(text)
