"""Waiting for things that happen in other processes."""

import time


class Timeout(AssertionError):
    pass


def wait_until(probe, timeout, what, interval=0.1):
    """Calls `probe` until it returns something truthy and returns that; fails after `timeout` s.

    Deadlines here are generous limits for a slow machine, not claims about speed.
    """
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Timeout(f"gave up after {timeout:g} s waiting for {what}")
        time.sleep(interval)
