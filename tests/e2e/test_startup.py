"""Start-up as the X server sees it: the splash card, the hidden main window, the hand-over,
and how the process ends."""

import subprocess
import unittest
from pathlib import Path

import screen
import x11
from client import FALLBACK_DELAY, MAIN_TITLE, SPLASH_TITLE
from desktop import WORK_AREA
from harness import DesktopTestCase
from polling import wait_until

LOGO = Path(__file__).resolve().parents[2] / "dist-frontend" / "logo.png"
WINDOW_ICON = Path(__file__).resolve().parents[2] / "icons" / "32x32.png"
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


def window_icon_argb():
    """The 32 by 32 mascot as _NET_WM_ICON carries it: one ARGB cardinal a pixel."""
    rgba = subprocess.run(
        ["convert", str(WINDOW_ICON), "-depth", "8", "rgba:-"], capture_output=True, check=True, timeout=60
    ).stdout
    return [
        (rgba[i + 3] << 24) | (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2] for i in range(0, len(rgba), 4)
    ]


def logo_colour_pixels(splash_image):
    return sum(1 for p in splash_image.crop(*LOGO_REGION).pixels() if is_logo_colour(p))


class SplashThenMainWindow(DesktopTestCase):
    """One start, watched from launch to hand-over; the site holds the Arcade page back until
    the splash and the hidden main window have been looked at."""

    site_options = ("--arcade-hold",)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.client = cls.start_client(cls.new_class_profile(), cls.addClassCleanup)
        cls.splash = cls.client.wait_for_splash()
        cls.splash_icons = x11.window_icons(cls.desktop, cls.splash.id)
        cls.site.wait_for_request("/arcade")
        cls.main_while_loading = [cls._look_for_main() for _ in range(5)]
        cls.splash_image, cls.splash_note = cls._capture_painted_splash()
        cls.site.release_arcade()
        cls.main = cls.client.wait_for_main()
        cls.focused = wait_until(
            lambda: x11.active_window(cls.desktop) == cls.main.id, 15, "focus on the main window"
        )
        cls.client.wait_until_gone(SPLASH_TITLE)
        cls.windows_after = x11.managed_windows(cls.desktop, pid=cls.client.pid)

    @classmethod
    def _look_for_main(cls):
        return {
            "at": cls.client.since_start(),
            "mapped": [w.id for w in x11.windows_of_process(cls.desktop, cls.client.pid, MAIN_TITLE) if w.viewable],
            "listed": [w.id for w in x11.managed_windows(cls.desktop, title=MAIN_TITLE, pid=cls.client.pid)],
        }

    @classmethod
    def _capture_painted_splash(cls):
        """The splash once its logo has been painted, or the last look while it was shown, with a
        note on how the watch ended. The 12-second fallback bounds the watch: a machine that
        is busy enough can close the splash before it has painted at all."""
        splash = cls.splash
        expected = logo_colour_pixels_expected()
        images = []

        def painted_or_gone():
            image = screen.capture(cls.desktop, splash.x, splash.y, splash.width, splash.height)
            if not cls.client.visible_windows(SPLASH_TITLE):
                return "the splash window went away before its logo was painted"
            images.append(image)
            return logo_colour_pixels(image) >= expected // 2 and "painted"

        note = wait_until(painted_or_gone, 30, "the splash page to paint its logo", interval=0.5)
        if images:
            screen.keep(images[-1], "splash")
        return (images[-1] if images else None), f"{note}, {cls.client.since_start():.1f} s after launch"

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
        self.assertIsNotNone(image, self.splash_note)
        for corner in ((2, 2), (417, 2), (2, 417), (417, 417)):
            self.assertTrue(
                screen.close_to(image.pixel(*corner), screen.BACKGROUND),
                f"splash corner {corner} is {image.pixel(*corner)}",
            )
        expected = logo_colour_pixels_expected()
        self.assertGreater(logo_colour_pixels(image), expected * 0.6, self.splash_note)
        self.assertLess(logo_colour_pixels(image), expected * 1.4)

    def test_main_window_loads_its_page_while_hidden(self):
        # Every look was taken after the Arcade page had been requested and before it was answered;
        # those from before the fallback delay can have passed count.
        looks = [look for look in self.main_while_loading if look["at"] < FALLBACK_DELAY - 1]
        self.assertTrue(looks, "the client took too long to request its page for a look before the fallback")
        for look in looks:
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

    def test_both_windows_show_the_mascot_icon(self):
        expected = window_icon_argb()
        main_icons = x11.window_icons(self.desktop, self.main.id)
        for title, icons in ((SPLASH_TITLE, self.splash_icons), (MAIN_TITLE, main_icons)):
            self.assertIn((32, 32), icons, f"{title} icon sizes: {sorted(icons)}")
            self.assertEqual(icons[(32, 32)], expected, f"{title} icon pixels")


class ProcessEnd(DesktopTestCase):
    def test_closing_main_window_ends_the_process_with_code_0(self):
        client = self.launch()
        main = self.wait_for_hand_over(client)
        x11.request_close(self.desktop, main.id)
        self.assertEqual(client.wait_for_exit(), 0)


class SecondLaunch(DesktopTestCase):
    site_options = ("--arcade-hold",)

    def test_second_launch_runs_independently(self):
        profile = self.new_profile()
        first, second = self.launch(profile), self.launch(profile)
        splashes = [first.wait_for_splash(), second.wait_for_splash()]
        self.site.wait_for_request("/arcade", count=2)
        self.site.release_arcade()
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
