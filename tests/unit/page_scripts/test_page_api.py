"""The page API script in WebKitGTK: what it installs, what it sends, what pages get back."""

import unittest

from engine import HANDLER, INVOKE_KEY, Engine, WebKit2, page_script

GROUPS = ["app", "event", "image", "path", "resources", "webview", "window", "shell"]


class PageApiCase(unittest.TestCase):
    frames = WebKit2.UserContentInjectedFrames.TOP_FRAME

    def setUp(self):
        self.engine = Engine([page_script("page_api", INVOKE_KEY, HANDLER)], frames=self.frames)
        self.addCleanup(self.engine.close)
        self.engine.load("<!DOCTYPE html><p>page</p>")

    def run_js(self, body):
        return self.engine.run(body)

    def commands_sent(self):
        return [(m["cmd"], m["args"]) for m in self.engine.messages]


class Installation(PageApiCase):
    def test_groups_are_frozen_and_cannot_be_replaced(self):
        state = self.run_js("""
            const describe = (name) => {
              const d = Object.getOwnPropertyDescriptor(window, name);
              return [d.writable, d.configurable, Object.isFrozen(d.value)];
            };
            const original = window.__HOST__;
            window.__HOST__ = {};
            delete window.__HOST_INTERNALS__;
            return {
              groups: Object.keys(__HOST__),
              host: describe('__HOST__'),
              internals: describe('__HOST_INTERNALS__'),
              frozenGroups: Object.keys(__HOST__).every((g) => Object.isFrozen(__HOST__[g])),
              kept: window.__HOST__ === original && typeof window.__HOST_INTERNALS__ === 'object',
              internalsMembers: Object.keys(__HOST_INTERNALS__).sort(),
            };""")
        self.assertEqual(state["groups"], GROUPS)
        self.assertEqual(state["host"], [False, False, True])
        self.assertEqual(state["internals"], [False, False, True])
        self.assertTrue(state["frozenGroups"])
        self.assertTrue(state["kept"])
        self.assertEqual(state["internalsMembers"], ["dispatchEvent", "invoke"])

    def test_calls_keep_working_when_the_page_replaces_globals(self):
        result = self.run_js("""
            JSON.stringify = () => '{"forged":true}';
            window.webkit.messageHandlers.shellInvoke.postMessage = () => Promise.resolve('forged');
            return await __HOST__.app.name();""")
        self.assertEqual(result, {"cmd": "app.name", "args": {}})
        self.assertEqual(self.engine.messages, [{"key": INVOKE_KEY, "cmd": "app.name", "args": {}}])


class AllFrames(PageApiCase):
    frames = WebKit2.UserContentInjectedFrames.ALL_FRAMES

    def test_frames_get_nothing_even_when_the_script_runs_in_them(self):
        self.engine.load('<!DOCTYPE html><iframe srcdoc="<p>inner</p>"></iframe>')
        state = self.run_js("""
            const frame = document.querySelector('iframe');
            if (frame.contentDocument.readyState !== 'complete') {
              await new Promise((done) => frame.addEventListener('load', done, { once: true }));
            }
            return [typeof window.__HOST__, typeof frame.contentWindow.__HOST__,
                    typeof frame.contentWindow.__HOST_INTERNALS__];""")
        self.assertEqual(state, ["object", "undefined", "undefined"])


class Invoke(PageApiCase):
    def test_resolves_with_the_hosts_result(self):
        result = self.run_js("return await __HOST_INTERNALS__.invoke('window.title', {label: 'main'});")
        self.assertEqual(result, {"cmd": "window.title", "args": {"label": "main"}})
        self.assertEqual(self.engine.messages,
                         [{"key": INVOKE_KEY, "cmd": "window.title", "args": {"label": "main"}}])

    def test_rejects_with_the_hosts_error_text_itself(self):
        self.engine.refusals[("window.show", None)] = "Command window.show not allowed by ACL"
        outcome = self.run_js("""
            try { await __HOST__.window.show(); return 'resolved'; }
            catch (error) { return [typeof error, error]; }""")
        self.assertEqual(outcome, ["string", "Command window.show not allowed by ACL"])

    def test_left_out_or_null_args_send_an_empty_object(self):
        self.run_js("""
            await __HOST_INTERNALS__.invoke('app.name');
            await __HOST_INTERNALS__.invoke('app.name', null);""")
        self.assertEqual(self.commands_sent(), [("app.name", {}), ("app.name", {})])

    def test_arguments_that_cannot_be_sent_reject_without_a_call(self):
        outcome = self.run_js("""
            const loop = {}; loop.self = loop;
            try { await __HOST_INTERNALS__.invoke('event.emit', {payload: loop}); return 'resolved'; }
            catch (error) { return error; }""")
        self.assertTrue(outcome.startswith("Arguments of event.emit cannot be sent: "), outcome)
        self.assertEqual(self.engine.messages, [])


class GroupFunctions(PageApiCase):
    def test_each_function_sends_its_command_and_argument_shape(self):
        cases = [
            ("__HOST__.shell.open('https://a.example/x')", "shell.open", {"path": "https://a.example/x"}),
            ("__HOST__.shell.open('https://a.example/x', 'firefox')", "shell.open",
             {"path": "https://a.example/x", "with": "firefox"}),
            ("__HOST__.app.version()", "app.version", {}),
            ("__HOST__.app.supports_multiple_windows()", "app.supports_multiple_windows", {}),
            ("__HOST__.window.show()", "window.show", {}),
            ("__HOST__.window.set_focus('main')", "window.set_focus", {"label": "main"}),
            ("__HOST__.window.list()", "window.list", {}),
            ("__HOST__.window.available_monitors('splash')", "window.available_monitors", {"label": "splash"}),
            ("__HOST__.webview.size('main')", "webview.size", {"label": "main"}),
            ("__HOST__.webview.list()", "webview.list", {}),
            ("__HOST__.path.known_folder('home')", "path.known_folder", {"folder": "home"}),
            ("__HOST__.path.join('a', 'b', '../c')", "path.join", {"paths": ["a", "b", "../c"]}),
            ("__HOST__.path.resolve()", "path.resolve", {"paths": []}),
            ("__HOST__.path.basename('/a/b.txt')", "path.basename", {"path": "/a/b.txt"}),
            ("__HOST__.path.basename('/a/b.txt', '.txt')", "path.basename", {"path": "/a/b.txt", "ext": ".txt"}),
            ("__HOST__.path.is_absolute('/a')", "path.is_absolute", {"path": "/a"}),
            ("__HOST__.image.from_rgba(new Uint8Array([1, 2, 3, 255]), 1, 1)", "image.from_rgba",
             {"rgba": [1, 2, 3, 255], "width": 1, "height": 1}),
            ("__HOST__.image.from_bytes([137, 80])", "image.from_bytes", {"bytes": [137, 80]}),
            ("__HOST__.image.size(4)", "image.size", {"rid": 4}),
            ("__HOST__.resources.close(4)", "resources.close", {"rid": 4}),
            ("__HOST__.event.emit('scores', {top: 1})", "event.emit", {"event": "scores", "payload": {"top": 1}}),
            ("__HOST__.event.emit_to('main', 'scores')", "event.emit_to", {"target": "main", "event": "scores"}),
        ]
        for call, command, args in cases:
            with self.subTest(call=call):
                self.engine.messages.clear()
                self.run_js("await " + call + ";")
                self.assertEqual(self.commands_sent(), [(command, args)])

    def test_image_rgba_resolves_with_a_byte_array(self):
        self.engine.results["image.rgba"] = [1, 2, 3, 255]
        pixels = self.run_js("""
            const bytes = await __HOST__.image.rgba(4);
            return [Object.prototype.toString.call(bytes), Array.from(bytes)];""")
        self.assertEqual(pixels, ["[object Uint8Array]", [1, 2, 3, 255]])
        self.assertEqual(self.commands_sent(), [("image.rgba", {"rid": 4})])


class MissingTransport(unittest.TestCase):
    def outcome(self, engine):
        self.addCleanup(engine.close)
        engine.load("<p>page</p>")
        return engine.run("""
            try { return await __HOST__.app.name(); }
            catch (error) { return error; }""")

    def test_without_the_handler_calls_reject_with_a_clear_text(self):
        engine = Engine([page_script("page_api", INVOKE_KEY, "someOtherHandler")])
        self.assertEqual(self.outcome(engine), "Host command channel is not available in this page")

    def test_a_second_injection_leaves_the_first_in_place(self):
        script = page_script("page_api", INVOKE_KEY, HANDLER)
        engine = Engine([script, script])
        self.assertEqual(self.outcome(engine), {"cmd": "app.name", "args": {}})
        self.assertEqual(len(engine.messages), 1)


class Events(PageApiCase):
    def test_handlers_stay_in_the_page_and_the_host_hears_each_name_once(self):
        received = self.run_js("""
            const seen = [];
            const first = await __HOST__.event.listen('scores', (e) => seen.push(['first', e.event, e.payload]));
            await __HOST__.event.listen('scores', (e) => { throw new Error('handler failure'); });
            await __HOST__.event.listen('scores', (e) => seen.push(['third', Object.isFrozen(e)]));
            window.addEventListener('error', (e) => {
              seen.push(['reported', e.error && e.error.message]);
              e.preventDefault();
            });
            __HOST_INTERNALS__.dispatchEvent('scores', {top: 7});
            __HOST_INTERNALS__.dispatchEvent('other', 1);
            await first();
            __HOST_INTERNALS__.dispatchEvent('scores', null);
            return seen;""")
        self.assertEqual(received, [["first", "scores", {"top": 7}], ["reported", "handler failure"],
                                    ["third", True], ["reported", "handler failure"], ["third", True]])
        self.assertEqual(self.commands_sent(), [("event.listen", {"event": "scores"})])

    def test_the_last_handler_leaving_tells_the_host(self):
        self.run_js("""
            const handler = () => {};
            const other = () => {};
            await __HOST__.event.listen('scores', handler);
            await __HOST__.event.listen('scores', other);
            await __HOST__.event.unlisten('scores', handler);
            await __HOST__.event.unlisten('scores', handler);
            await __HOST__.event.unlisten('scores', other);""")
        self.assertEqual(self.commands_sent(),
                         [("event.listen", {"event": "scores"}), ("event.unlisten", {"event": "scores"})])

    def test_a_refused_listen_rejects_and_keeps_no_handler(self):
        self.engine.refusals[("event.listen", "secret")] = "Command event.listen not allowed by ACL"
        outcome = self.run_js("""
            let called = false;
            let error = null;
            try { await __HOST__.event.listen('secret', () => { called = true; }); }
            catch (e) { error = e; }
            __HOST_INTERNALS__.dispatchEvent('secret', 1);
            const bad = [];
            for (const args of [['', () => {}], ['name', 'not a function']]) {
              try { await __HOST__.event.listen(...args); } catch (e) { bad.push(e); }
            }
            return [error, called, bad];""")
        self.assertEqual(outcome, ["Command event.listen not allowed by ACL", False,
                                   ["event.listen needs an event name", "event.listen needs a handler function"]])
        self.assertEqual(self.commands_sent(), [("event.listen", {"event": "secret"})])


if __name__ == "__main__":
    unittest.main()
