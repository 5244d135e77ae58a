#!/usr/bin/env python3
"""The port search window on a bare X server, no window manager (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/link_ui/xvfb_port_window_check.py \
        <build folder> <folder for the pictures>

Starts the program (from a folder of links of its own) with a temporary HOME and no controller, so that the
port search comes up ("Find ports"). Nothing places windows here but the program itself: the window
must stand centred on the main window (not in the screen's corner over the main window's menu), and
its labels, list and buttons must be painted (port_window.png): not a dark rectangle, the list a
light field, and dark text on the light background of the labels and buttons. The whole screen is
saved as screen.png. Uses only libX11.
"""
import os, sys, tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
from xvfb_pages_check import (XWindowAttributes, fail, find_main_window, start, steady_shot, stop,  # noqa: E402
                              wait_until, window_titled, x11)
from xvfb_simulated import own_program_folder  # noqa: E402

TITLE = "Find ports"


def pixel(raw, stride, x, y):
    i = y * stride + x * 4
    return raw[i + 2], raw[i + 1], raw[i]   # BGRX


def brightness(rgb):
    return sum(rgb) / 3


def main():
    build, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    d = x11.XOpenDisplay(None)
    if not d:
        fail("no X display")
    root = x11.XDefaultRootWindow(d)
    with own_program_folder(build) as own:
        proc = start(os.path.join(own, "program", "ORVIX 5"), tempfile.mkdtemp())
        try:
            check(d, root, out)
        finally:
            stop(proc)
    print("OK")


def check(d, root, out):
    """The search window's place and paint; fails with a message."""
    main_window, main_attrs = find_main_window(d, root, 40)
    if main_window is None:
        fail("no main window")
    if not wait_until(lambda: window_titled(d, root, TITLE)[0] is not None, 30):
        fail("the port search window did not come up without a controller")
    window, attrs = window_titled(d, root, TITLE)
    x11.XGetWindowAttributes(d, main_window, main_attrs)
    print(f"main window {main_attrs.width} x {main_attrs.height} at {main_attrs.x}, {main_attrs.y}; "
          f"search window {attrs.width} x {attrs.height} at {attrs.x}, {attrs.y}")
    dx = (attrs.x + attrs.width // 2) - (main_attrs.x + main_attrs.width // 2)
    dy = (attrs.y + attrs.height // 2) - (main_attrs.y + main_attrs.height // 2)
    if abs(dx) > 3 or abs(dy) > 3:
        fail(f"the search window is not centred on the main window (off by {dx}, {dy})")

    raw = steady_shot(d, root, attrs, os.path.join(out, "port_window.png"))
    screen = XWindowAttributes()
    screen.x, screen.y, screen.width, screen.height = 0, 0, 1280, 1024
    steady_shot(d, root, screen, os.path.join(out, "screen.png"))
    if raw is None:
        fail("no picture of the search window")
    stride = len(raw) // attrs.height
    samples = [pixel(raw, stride, x, y) for y in range(0, attrs.height, 3) for x in range(0, attrs.width, 3)]
    dark = sum(brightness(p) < 40 for p in samples) / len(samples)
    light = sum(brightness(p) > 200 for p in samples) / len(samples)
    print(f"dark {dark:.2f}, light {light:.2f}")
    if dark > 0.2 or light < 0.5:
        fail(f"the search window is not painted (dark {dark:.2f}, light {light:.2f} of its area)")
    # The list: a light field in the window's middle; text: dark pixels in the top rows (labels).
    mid = pixel(raw, stride, attrs.width // 2, attrs.height // 3)
    if brightness(mid) < 200:
        fail(f"the port list is not painted (colour {mid} in its middle)")
    top_rows = [pixel(raw, stride, x, y) for y in range(0, min(60, attrs.height)) for x in range(attrs.width)]
    if not any(brightness(p) < 100 for p in top_rows):
        fail("no text in the labels at the window's top")


if __name__ == "__main__":
    main()
