"""Start-up as the X server sees it: the splash card, the hidden main window, the hand-over,
and how the process ends."""

import subprocess
import unittest
from pathlib import Path

import screen
import x11
from client import MAIN_TITLE, SPLASH_TITLE
from desktop import WORK_AREA
from harness import DesktopTestCase
from polling import wait_until

LOGO = Path(__file__).resolve().parents[2] / "dist-frontend" / "logo.png"
SPLASH_SIZE = (420, 420)
# Where the logo sits on the splash page (card above the title, floating a few pixels).
LOGO_REGION = (130, 60, 160, 165)


def is_logo_colour(rgb):
    """The logo's violet body; nothing else on the splash page is this bright and saturated
    inside the logo's region (the glow and the card tint stay dim)."""
    red, green, blue = rgb
    return red >= 140 and blue >= 180 and green <= 130


def logo_colour_pixels_expected():
    """How many pixels of the logo, drawn at 96 by 96 on the card, have the logo's colour."""
    ppm = subprocess.run(
        ["convert", str(LOGO), "-background", "#1a0030", "-flatten", "-resize", "96x96", "-depth", "8", "ppm:-"],
        capture_output=True, check=True, timeout=60,
    ).stdout
    logo = screen.parse_ppm(ppm)
    return sum(1 for p in logo.pixels() if is_logo_colour(p))


def logo_colour_pixels(splash_image):
    return sum(1 for p in splash_image.crop(*LOGO_REGION).pixels() if is_logo_colour(p))


class SplashThenMainWindow(DesktopTestCase):
    """One start, watched from launch to hand-over while the site holds the Arcade page back."""

    site_options = ("--arcade-delay", "6")

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.client = cls.start_client(cls.new_class_profile(), cls.addClassCleanup)
        cls.splash = cls.client.wait_for_splash()
        cls.splash_image = cls._capture_painted_splash()
        cls.main_while_loading = cls._watch_main_until_arcade_answered()
        cls.main = cls.client.wait_for_main()
        cls.focused = wait_until(
            lambda: x11.active_window(cls.desktop) == cls.main.id, 15, "focus on the main window"
        )
        cls.client.wait_until_gone(SPLASH_TITLE)
        cls.windows_after = x11.managed_windows(cls.desktop, pid=cls.client.pid)

    @classmethod
    def _capture_painted_splash(cls):
        """The splash as soon as its logo has been painted (or the last look, if never)."""
        splash = cls.splash
        expected = logo_colour_pixels_expected()
        images = []

        def painted():
            images.append(screen.capture(cls.desktop, splash.x, splash.y, splash.width, splash.height))
            return logo_colour_pixels(images[-1]) >= expected // 2

        try:
            wait_until(painted, 5, "the splash page to paint its logo", interval=0.3)
        except AssertionError:
            pass  # the test on the image says what is wrong with it
        screen.keep(images[-1], "splash")
        return images[-1]

    @classmethod
    def _watch_main_until_arcade_answered(cls):
        """Looks for the main window while the Arcade request is held back by the site."""
        looks = []

        def answered():
            request = next((r for r in cls.site.requests() if r["target"] == "/arcade"), None)
            if request and request["answered"] is not None:
                return True
            looks.append({
                "requested": request is not None,
                "mapped": [w.id for w in x11.windows_of_process(cls.desktop, cls.client.pid, MAIN_TITLE) if w.viewable],
                "listed": [w.id for w in x11.managed_windows(cls.desktop, title=MAIN_TITLE, pid=cls.client.pid)],
            })
            return False

        wait_until(answered, 60, "the site to answer the Arcade request", interval=0.25)
        return looks

    def test_splash_is_a_fixed_frameless_card_above_other_windows(self):
        splash = self.splash
        self.assertEqual(splash.size, SPLASH_SIZE)
        work_x, work_y, work_width, work_height = WORK_AREA
        self.assertAlmostEqual(splash.x + splash.width / 2, work_x + work_width / 2, delta=1)
        self.assertAlmostEqual(splash.y + splash.height / 2, work_y + work_height / 2, delta=1)
        self.assertTrue(splash.undecorated, f"motif hints {splash.motif_decorations}, frame {splash.frame_extents}")
        self.assertIn("_NET_WM_STATE_ABOVE", splash.states)
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", splash.states)
        self.assertEqual(splash.min_size, SPLASH_SIZE)
        self.assertEqual(splash.max_size, SPLASH_SIZE)

    def test_splash_shows_the_dark_page_and_the_logo(self):
        image = self.splash_image
        for corner in ((2, 2), (417, 2), (2, 417), (417, 417)):
            self.assertTrue(
                screen.close_to(image.pixel(*corner), screen.BACKGROUND),
                f"splash corner {corner} is {image.pixel(*corner)}",
            )
        expected = logo_colour_pixels_expected()
        self.assertGreater(logo_colour_pixels(image), expected * 0.6, "the logo is not drawn on the card")
        self.assertLess(logo_colour_pixels(image), expected * 1.4)

    def test_main_window_loads_its_page_while_hidden(self):
        looks_while_requested = [look for look in self.main_while_loading if look["requested"]]
        self.assertTrue(looks_while_requested, "the Arcade page was requested and answered before a look")
        for look in looks_while_requested:
            self.assertEqual(look["mapped"], [], "the main window was mapped before its page finished")
            self.assertEqual(look["listed"], [], "the main window had a taskbar entry before its page finished")

    def test_hand_over_shows_and_focuses_main_and_closes_splash(self):
        self.assertTrue(self.main.viewable)
        self.assertTrue(self.focused)
        self.assertEqual([w.title for w in self.windows_after], [MAIN_TITLE])
        self.assertNotIn("_NET_WM_STATE_SKIP_TASKBAR", self.windows_after[0].states)

    def test_main_window_title_and_sizes(self):
        main = x11.inspect(self.desktop, self.main.id)
        # The page calls itself "Arcade - Mivora stand-in"; the window keeps its own title.
        self.assertEqual(main.title, MAIN_TITLE)
        self.assertEqual(main.size, (1280, 800))
        self.assertEqual(main.min_size, (360, 600))
        self.assertIsNone(main.max_size, "the main window should be resizable")
        self.assertFalse(main.undecorated, "the main window should have the standard frame")


class ProcessLifetime(DesktopTestCase):
    site_options = ("--arcade-delay", "3")

    def test_closing_main_window_ends_the_process_with_code_0(self):
        client = self.launch()
        main = self.wait_for_hand_over(client)
        x11.request_close(self.desktop, main.id)
        self.assertEqual(client.wait_for_exit(), 0)

    def test_second_launch_runs_independently(self):
        profile = self.new_profile()
        first, second = self.launch(profile), self.launch(profile)
        splashes = [first.wait_for_splash(), second.wait_for_splash()]
        # Both reveal about the same time, so which one ends up focused is not fixed.
        mains = [first.wait_for_main(), second.wait_for_main()]
        for client in (first, second):
            client.wait_until_gone(SPLASH_TITLE)
        self.assertNotEqual(first.pid, second.pid)
        self.assertEqual(len({w.id for w in splashes + mains}), 4)

        x11.request_close(self.desktop, mains[0].id)
        self.assertEqual(first.wait_for_exit(), 0)
        self.assertTrue(second.running())
        self.assertEqual([w.id for w in second.visible_windows(MAIN_TITLE)], [mains[1].id])
        x11.request_close(self.desktop, mains[1].id)
        self.assertEqual(second.wait_for_exit(), 0)


if __name__ == "__main__":
    unittest.main()
