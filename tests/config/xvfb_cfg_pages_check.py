#!/usr/bin/env python3
"""Looks at the configuration pages of the real program on an X server (run it under xvfb-run;
CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/config/xvfb_cfg_pages_check.py \
        "<build>/program/ORVIX 5" <folder for the pictures>

Starts the program with a temporary HOME, shows the configuration page (F2) and saves the overview
of big icons (cfg_overview.png), clicks the first icon and saves page 1 (cfg_page_1.png), then pages
on with the Next button and saves pages 2 .. 9 (cfg_page_<n>.png). Every picture must differ from
the one before it. Exits with a message and status 1 when a check fails.
"""
import ctypes, importlib.util, os, sys, tempfile

here = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("pages", os.path.join(here, "..", "mainwindow", "xvfb_pages_check.py"))
pages = importlib.util.module_from_spec(spec)
spec.loader.exec_module(pages)
x11, xtst = pages.x11, pages.xtst


def main():
    program, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    home = tempfile.mkdtemp()
    d = x11.XOpenDisplay(None)
    if not d:
        pages.fail("no X display")
    root = x11.XDefaultRootWindow(d)
    proc = pages.start(program, home)
    try:
        window, attrs = pages.find_main_window(d, root, 30)
        if window is None:
            pages.fail("no main window")
        x11.XRaiseWindow(d, window)
        scale = attrs.width / 800.0
        menu = attrs.height - round(540 * scale)
        print(f"main window {attrs.width} x {attrs.height}, menu {menu}")

        def at(x, y):
            """A design point of the root panel on the screen."""
            return attrs.x + round(x * scale), attrs.y + menu + round(y * scale)

        # A click on the info bar gives the window the keyboard; F2 shows the configuration page.
        pages.click(d, *at(700, 530))
        if not pages.wait_until(lambda: pages.has_focus(d, window), 10):
            pages.fail("the main window did not take the keyboard")
        before = pages.grab(d, root, attrs)[0]
        pages.key(d, "F2", pause=0)
        last = pages.changed_shot(d, root, attrs, os.path.join(out, "cfg_overview.png"), before)
        if last == before:
            pages.fail("F2 did not show the configuration page")

        # The first big icon: design (51, 60), 95 square, on Panel_CFG at (168, 0).
        pages.click(d, *at(168 + 51 + 47, 60 + 47))
        shot = pages.changed_shot(d, root, attrs, os.path.join(out, "cfg_page_1.png"), last)
        if shot == last:
            pages.fail("a click on the first icon changed nothing")
        last = shot
        for n in range(2, 10):
            # The Next button: Panel_CFG_Buttons' lower row, the middle of the three.
            pages.click(d, *at(168 + 632 - 2 - 121 + 41 + 18, 496 - 2 - 109 + 72 + 16))
            shot = pages.changed_shot(d, root, attrs, os.path.join(out, f"cfg_page_{n}.png"), last)
            if shot == last:
                pages.fail(f"page {n} looks like the page before it")
            last = shot
    finally:
        pages.stop(proc)
    print("configuration pages: ok")


if __name__ == "__main__":
    main()
