"""When the hidden main window is revealed: at its first finished load, however that load
ends, or by the 12-second fallback when the page never finishes."""

import socket
import time
import unittest

import screen
import x11
from client import FALLBACK_DELAY, MAIN_TITLE, SPLASH_TITLE
from harness import DesktopTestCase
from polling import wait_until
from standin import PORT


def capture_window(desktop, window):
    return screen.capture(desktop, window.x, window.y, window.width, window.height)


class StalledPage(DesktopTestCase):
    site_options = ("--arcade-hang",)

    def test_main_window_is_revealed_by_the_fallback_with_its_background(self):
        client = self.launch()
        client.wait_for_splash()
        self.site.wait_for_request("/arcade")
        main = self.wait_for_hand_over(client, timeout=60)
        # Coarse on purpose: only "by the fallback, not by a finished load". The delay starts
        # after launch and about when the splash appears.
        self.assertGreater(client.since_start(), FALLBACK_DELAY - 1)
        self.assertLess(client.seconds_between(SPLASH_TITLE, MAIN_TITLE), FALLBACK_DELAY + 8)

        # Right at mapping the window may not have drawn yet; give it a moment to.
        def background_shown():
            image = capture_window(self.desktop, main)
            screen.keep(image, "stalled-main")
            return image.fraction(lambda p: screen.close_to(p, screen.BACKGROUND)) > 0.99
        wait_until(background_shown, 15, "the revealed main window to show #0D0015 throughout")


class SlowPage(DesktopTestCase):
    site_options = ("--arcade-delay", "3")

    def test_main_window_is_revealed_when_its_page_finishes_and_only_then(self):
        client = self.launch()
        client.wait_for_splash()
        request = self.site.wait_for_request("/arcade")
        main = client.wait_for_main()
        answered = next(r for r in self.site.requests() if r["seq"] == request["seq"])["answered"]
        self.assertIsNotNone(answered, "the main window was shown before its page was answered")
        self.assertLess(
            client.seconds_between(SPLASH_TITLE, MAIN_TITLE), FALLBACK_DELAY - 2, "revealed by the fallback"
        )
        self.wait_for_hand_over(client)

        # The fallback wakes later and must change nothing: a minimised main window stays so.
        x11.minimise(self.desktop, main.id)
        wait_until(lambda: not x11.inspect(self.desktop, main.id).viewable, 10, "the main window to minimise")
        time.sleep(max(0.0, FALLBACK_DELAY + 3 - client.since_start()))
        after = x11.inspect(self.desktop, main.id)
        self.assertFalse(after.viewable, "the main window was shown again after the fallback delay")
        self.assertIn("_NET_WM_STATE_HIDDEN", after.states)


class RefusedConnection(DesktopTestCase):
    site_options = None

    def test_failed_load_reveals_the_error_page_at_once(self):
        with socket.socket() as probe:
            self.assertNotEqual(probe.connect_ex(("127.0.0.1", PORT)), 0, f"something listens on port {PORT}")
        client = self.launch()
        # The splash may be gone before a look finds it.
        client.wait_for_any_window()
        main = self.wait_for_hand_over(client)
        self.assertLess(client.seconds_between(None, MAIN_TITLE), FALLBACK_DELAY - 4, "revealed by the fallback")

        # The error page is a line of dark text on the view's background.
        def error_page_painted():
            image = capture_window(self.desktop, main)
            return image.fraction(lambda p: not screen.close_to(p, screen.BACKGROUND)) > 0.0005
        wait_until(error_page_painted, 15, "the web view's error page to paint")
        screen.keep(capture_window(self.desktop, main), "refused-main")


class SplashClosedByUser(DesktopTestCase):
    site_options = ("--arcade-hold",)

    def test_main_window_still_appears_and_keeps_the_process_alive(self):
        client = self.launch()
        splash = client.wait_for_splash()
        self.site.wait_for_request("/arcade")
        x11.request_close(self.desktop, splash.id)
        client.wait_until_gone(SPLASH_TITLE)
        self.assertTrue(client.running(), "the process ended when the splash window was closed")
        self.assertEqual(client.visible_windows(MAIN_TITLE), [])

        self.site.release_arcade()
        main = client.wait_for_main()
        wait_until(lambda: x11.active_window(self.desktop) == main.id, 15, "the main window to take focus")
        x11.request_close(self.desktop, main.id)
        self.assertEqual(client.wait_for_exit(), 0)


if __name__ == "__main__":
    unittest.main()
