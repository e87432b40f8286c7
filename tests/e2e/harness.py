"""Base for end-to-end test groups: a private desktop, the stand-in site, and clients that
are ended when the test ends."""

import unittest

import x11
from client import SPLASH_TITLE, Client, Profile
from desktop import WORK_AREA, Desktop
from polling import wait_until
from standin import StandInSite


class DesktopTestCase(unittest.TestCase):
    # Options of the stand-in site for this class; None runs no site at all.
    site_options = ()

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop().start()
        cls.addClassCleanup(cls.desktop.stop)
        cls.site = None
        if cls.site_options is not None:
            cls.site = StandInSite(*cls.site_options).start()
            cls.addClassCleanup(cls.site.stop)

    @classmethod
    def start_client(cls, profile, register_cleanup):
        # New windows are placed under the pointer; keep it in a corner so that only a
        # window that centres itself ends up in the middle.
        x11.park_pointer(cls.desktop, WORK_AREA[0] + 50, WORK_AREA[1] + 40)
        client = Client(cls.desktop, profile)
        register_cleanup(client.stop)
        return client.start()

    @classmethod
    def new_class_profile(cls):
        profile = Profile()
        cls.addClassCleanup(profile.remove)
        return profile

    def new_profile(self):
        profile = Profile()
        self.addCleanup(profile.remove)
        return profile

    def launch(self, profile=None):
        return self.start_client(profile or self.new_profile(), self.addCleanup)

    def wait_for_hand_over(self, client, timeout=40):
        """The main window shown and focused, the splash window gone; returns the main window."""
        main = client.wait_for_main(timeout)
        wait_until(lambda: x11.active_window(self.desktop) == main.id, 15, "the main window to take focus")
        client.wait_until_gone(SPLASH_TITLE, 15)
        return main
