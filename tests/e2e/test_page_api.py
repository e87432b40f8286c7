"""What the site's pages may do through the host: the page API, the external opener for links
that leave the client, and the session that the client keeps between runs."""

import time
import unittest

import x11
from client import DATA_FOLDER
from harness import DesktopTestCase
from polling import wait_until
from standin import ORIGIN, pages

REFUSAL = "Command window.show not allowed by ACL"
# After the one expected URL arrives, how long to watch for a second one.
SETTLE = 2.0


class SitePageCase(DesktopTestCase):
    def open_arcade(self, profile=None):
        """Launches the client and waits until the Arcade page is shown with the bridge in it."""
        after = self.site.last_seq()
        client = self.launch(profile)
        main = self.wait_for_hand_over(client)
        report = self.site.wait_for_report(event="load", page="arcade", after=after)
        self.assertTrue(report["webshell"], "the page bridge did not run in the Arcade page")
        return client, main, report

    def click(self, window, box):
        x11.click(self.desktop, window.id, *box.centre())

    def click_link(self, window, name):
        self.click(window, pages.LINKS_BY_NAME[name].box)


class PageApi(SitePageCase):
    def test_site_page_finds_the_page_api_before_its_own_scripts_and_may_not_show_windows(self):
        _, main, _ = self.open_arcade()
        self.click_link(main, "probe")
        probe = self.site.wait_for_report(event="probe")
        expected = {
            "host": "object",
            "shellOpen": "function",
            "invoke": "function",
            "windowShow": "rejected",
            "error": REFUSAL,
        }
        self.assertEqual({key: probe.get(key) for key in expected}, expected)

    def test_frame_inside_a_site_page_cannot_reach_the_opener(self):
        client, main, _ = self.open_arcade()
        self.click_link(main, "frames")
        frame = self.site.wait_for_report(event="frame")
        self.assertNotIn("resolved", (frame["pageApi"], frame["invoker"]), frame)
        time.sleep(SETTLE)
        self.assertEqual(client.profile.opened(), [])


class LinkRouting(SitePageCase):
    def test_links_outside_the_scope_go_to_the_default_handler_once(self):
        client, main, _ = self.open_arcade()
        after = self.site.last_seq()
        cases = (
            ("leaderboard", ORIGIN + "/leaderboard"),
            ("privacy", ORIGIN + "/privacy-policy"),
            ("external", "https://example.org/mivora?from=arcade"),
            ("support-blank", ORIGIN + "/support"),
        )
        for name, url in cases:
            with self.subTest(link=name):
                before = len(client.profile.opened())
                self.click_link(main, name)
                wait_until(lambda: len(client.profile.opened()) > before, 20, f"{url} at the default handler")
                time.sleep(SETTLE)
                self.assertEqual(client.profile.opened()[before:], [url])
        visited = {r["target"] for r in self.site.requests() if r["seq"] > after}
        self.assertFalse(visited & {"/leaderboard", "/privacy-policy", "/support"}, "a page outside the scope loaded")

    def test_links_inside_the_scope_stay_in_the_window(self):
        client, main, _ = self.open_arcade()
        for name, page in (("dashboard", "dashboard"), ("arcade-leaderboard", "arcade-leaderboard")):
            with self.subTest(link=name):
                after = self.site.last_seq()
                self.click_link(main, name)
                self.site.wait_for_request(pages.LINKS_BY_NAME[name].href)
                shown = self.site.wait_for_report(event="load", page=page, after=after)
                self.assertTrue(shown["webshell"], "the page did not load in the main window")
                after = self.site.last_seq()
                self.click(main, pages.BACK_BOX)
                self.site.wait_for_report(event="load", page="arcade", after=after)
        self.assertEqual(client.profile.opened(), [])


    def test_a_redirect_out_of_the_scope_lands_back_on_the_arcade(self):
        client, main, _ = self.open_arcade()
        after = self.site.last_seq()
        self.click_link(main, "help-redirect")
        support = wait_until(
            lambda: next((r for r in self.site.requests() if r["seq"] > after and r["target"] == "/support"), None),
            20, "the redirect to /support",
        )
        self.site.wait_for_report(event="load", page="arcade", after=support["seq"])
        self.assertEqual(client.profile.opened(), [])


class Session(SitePageCase):
    def test_sign_in_cookie_is_kept_across_a_restart(self):
        profile = self.new_profile()
        client, main, arcade = self.open_arcade(profile)
        self.assertFalse(arcade["signedIn"])

        after = self.site.last_seq()
        self.click_link(main, "discord")
        self.site.wait_for_request("/api/auth/discord?return=%2Farcade")
        self.site.wait_for_report(event="load", page="provider", after=after)
        self.click(main, pages.AUTHORIZE_BOX)
        callback = self.site.wait_for_report(event="load", page="callback", after=after)
        self.assertEqual(callback["overlay"], "Finishing sign-in")
        signed_in = self.site.wait_for_report(event="load", page="arcade", after=callback["seq"])
        self.assertTrue(signed_in["signedIn"])
        self.assertIsNone(signed_in["overlay"])

        x11.request_close(self.desktop, main.id)
        self.assertEqual(client.wait_for_exit(), 0)
        after = self.site.last_seq()
        _, _, arcade = self.open_arcade(profile)
        self.assertTrue(arcade["signedIn"], "the session cookie did not survive the restart")
        cookies = [r["cookie"] for r in self.site.requests() if r["seq"] > after and r["target"] == "/arcade"]
        self.assertIn("mivora_session=", cookies[0] or "")

    def test_web_data_lives_in_the_application_folders(self):
        profile = self.new_profile()
        client, main, _ = self.open_arcade(profile)
        x11.request_close(self.desktop, main.id)
        self.assertEqual(client.wait_for_exit(), 0)
        data = profile.data_home / DATA_FOLDER
        self.assertTrue(data.is_dir() and any(data.iterdir()), f"nothing stored in {data}")
        self.assertTrue((profile.cache_home / DATA_FOLDER).is_dir())
        # Not in the web engine's own default folders.
        for folder in (profile.data_home, profile.cache_home):
            self.assertFalse((folder / "webkitgtk").exists(), f"web data in {folder / 'webkitgtk'}")


if __name__ == "__main__":
    unittest.main()
