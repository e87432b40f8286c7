"""The external opener's link script in WebKitGTK, together with the page API it calls."""

import unittest

from engine import HANDLER, INVOKE_KEY, Engine, page_script

PAGE = """<!DOCTYPE html>
<body>
  <a id="blank" href="https://ext.example/x?q=1#f" target="_blank">external</a>
  <a id="same-tab" href="https://ext.example/y">same tab</a>
  <a id="mail" href="mailto:someone@ext.example" target="_blank">mail</a>
  <a id="tel" href="tel:+123" target="_blank">phone</a>
  <a id="relative" href="/support" target="_blank">relative</a>
  <a id="file" href="file:///etc/passwd" target="_blank">file</a>
  <a id="script" href="javascript:void(0)" target="_blank">script</a>
  <a id="data" href="data:text/html,x" target="_blank">data</a>
  <a id="upper-target" href="https://ext.example/z" target="_BLANK">upper</a>
  <a id="empty" href="" target="_blank">empty</a>
  <a id="no-href" target="_blank">no href</a>
  <a id="wrapped" href="https://ext.example/w" target="_blank"><span><b id="inner">deep</b></span></a>
  <a id="prevented" href="https://ext.example/p" target="_blank">prevented</a>
  <a id="refused" href="https://refused.example/" target="_blank">refused</a>
  <p id="plain">not a link</p>
</body>"""

# Clicks a target and reports what the page saw after the link script had its turn; the
# host round trip of a ping afterwards guarantees every call made by the click has arrived.
CLICK = """
    const seen = {};
    document.addEventListener('click', (event) => {
      seen.reachedDocument = true;
      seen.prevented = event.defaultPrevented;
      event.preventDefault();  // keeps the test page in place
    }, { once: true });
    document.getElementById(TARGET).click();
    await __HOST_INTERNALS__.invoke('test.ping');
    await __HOST_INTERNALS__.invoke('test.ping');
    return seen;"""


class OpenerLink(unittest.TestCase):
    def setUp(self):
        self.engine = Engine([page_script("opener_link"), page_script("page_api", INVOKE_KEY, HANDLER)])
        self.addCleanup(self.engine.close)
        self.engine.load(PAGE, base_uri="https://site.example/arcade")

    def click(self, element_id):
        self.engine.messages.clear()
        seen = self.engine.run(CLICK.replace("TARGET", repr(element_id)))
        opened = [m["args"] for m in self.engine.messages if m["cmd"] == "shell.open"]
        others = [m["cmd"] for m in self.engine.messages if m["cmd"] not in ("shell.open", "test.ping")]
        self.assertEqual(others, [])
        return seen, opened

    def test_new_context_links_go_to_the_opener_and_keep_propagating(self):
        cases = [
            ("blank", "https://ext.example/x?q=1#f"),
            ("mail", "mailto:someone@ext.example"),
            ("tel", "tel:+123"),
            ("relative", "https://site.example/support"),
            ("inner", "https://ext.example/w"),
            # An empty href attribute resolves to the page itself.
            ("empty", "https://site.example/arcade"),
        ]
        for element_id, url in cases:
            with self.subTest(link=element_id):
                seen, opened = self.click(element_id)
                self.assertEqual(opened, [{"path": url}])
                self.assertEqual(seen, {"reachedDocument": True, "prevented": True})

    def test_other_links_and_clicks_are_left_alone(self):
        for element_id in ["same-tab", "file", "script", "data", "upper-target", "no-href", "plain"]:
            with self.subTest(element=element_id):
                seen, opened = self.click(element_id)
                self.assertEqual(opened, [])
                self.assertEqual(seen, {"reachedDocument": True, "prevented": False})

    def test_the_first_link_element_decides_even_without_an_href(self):
        self.engine.run("""
            const outer = document.getElementById('wrapped');
            const inner = document.createElement('a');
            inner.id = 'hrefless';
            inner.append(...outer.childNodes);
            outer.append(inner);""")
        seen, opened = self.click("inner")
        self.assertEqual(opened, [])
        self.assertFalse(seen["prevented"])

    def test_a_click_already_handled_earlier_is_not_opened_again(self):
        self.engine.run("""
            document.addEventListener('click', (event) => {
              if (event.target.id === 'prevented') event.preventDefault();
            }, true);""")
        seen, opened = self.click("prevented")
        self.assertEqual(opened, [])
        self.assertEqual(seen, {"reachedDocument": True, "prevented": True})

    def test_a_refusal_leaves_no_unhandled_rejection(self):
        self.engine.refusals[("shell.open", "https://refused.example/")] = (
            "Command shell.open not allowed by ACL")
        self.engine.run("""
            window.unhandled = [];
            window.addEventListener('unhandledrejection', (event) => window.unhandled.push(String(event.reason)));""")
        seen, opened = self.click("refused")
        self.assertEqual(opened, [{"path": "https://refused.example/"}])
        self.assertTrue(seen["prevented"])
        self.assertEqual(self.engine.run("return window.unhandled;"), [])

    def test_without_the_invoker_links_keep_their_default_action(self):
        engine = Engine([page_script("opener_link")])
        self.addCleanup(engine.close)
        engine.load(PAGE)
        prevented = engine.run("""
            let prevented = null;
            document.addEventListener('click', (event) => {
              prevented = event.defaultPrevented;
              event.preventDefault();
            }, { once: true });
            document.getElementById('blank').click();
            return prevented;""")
        self.assertFalse(prevented)
        self.assertEqual(engine.messages, [])


class LateStart(unittest.TestCase):
    def test_a_script_run_in_a_ready_document_listens_at_once(self):
        engine = Engine([page_script("page_api", INVOKE_KEY, HANDLER)])
        self.addCleanup(engine.close)
        engine.load(PAGE)
        engine.run(page_script("opener_link") + """
            document.getElementById('blank').click();
            await __HOST_INTERNALS__.invoke('test.ping');""")
        self.assertEqual([m["cmd"] for m in engine.messages], ["shell.open", "test.ping"])


if __name__ == "__main__":
    unittest.main()
