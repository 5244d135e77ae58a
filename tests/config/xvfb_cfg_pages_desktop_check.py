#!/usr/bin/env python3
"""The configuration pages on a desktop with a window manager, filled from the controller simulator
(CTest runs it once per screen size, side by side):

    python3 tests/config/xvfb_cfg_pages_desktop_check.py <build folder> <folder for the pictures> 1366x768

Starts an X server of its own at the given size (Xvfb) with openbox managing it, the controller
simulator and the program from a program folder of links of its own with a temporary HOME, twice:

1. A fresh start (maximised): the main window fills the work area; once the configuration is read,
   no other window (the port search, a message) stands over the configuration page (the tool
   window, docked at the work area's right edge, may); F2 shows the overview of big icons, a click on the
   first icon page 1, and the Next button pages 2 .. 10. Each picture differs from the one before
   it and the configuration page's area is no flat colour. Pictures max_overview.png,
   max_page_<n>.png of the main window's client area.
2. A normal start at a stored size (the panel at 125 percent): the same walk, the same checks; the
   tool window, with no place stored, opens beside the main window where the work area has room
   for it there, and then it too must stand clear of the configuration page. Pictures
   normal_overview.png, normal_page_<n>.png.

The pictures are for a look with the eye: clipped texts, controls over each other, empty boxes.
Uses only libX11 and libXtst. Exits with a message and status 1 when a check fails.
"""
import os, shutil, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainwindow"))
import xvfb_pages_check as pages  # noqa: E402
from xvfb_desktop_check import (STEP_TIMEOUT, Desktop, client_titled, clients, is_main, panel_box,  # noqa: E402
                                work_area)
from xvfb_simulated import own_program_folder, simulated_program  # noqa: E402

fail, x11 = pages.fail, pages.x11

# Design places (pixels of the 800 x 540 root panel): Panel_CFG at (168, 0), its pages 632 x 400
# above the icon strip; the first big icon's centre and the Next button of the buttons' panel.
CFG_LEFT, CFG_W, CFG_H = 168, 632, 400
FIRST_ICON = (CFG_LEFT + 51 + 47, 60 + 47)
NEXT_BUTTON = (CFG_LEFT + 509 + 41 + 18, 385 + 72 + 16)
INFO_BAR = (700, 530)
PAGES = 10


class Panel:
    """The main window's root panel as scaled on the screen: design points to screen points."""

    def __init__(self, main, menu, width):
        self.main, self.menu, self.scale = main, menu, width / 800.0

    def at(self, x, y):
        return self.main.x + round(x * self.scale), self.main.y + self.menu + round(y * self.scale)

    def area(self, left, top, width, height):
        """A design rectangle as (x, y, width, height) on the screen."""
        (x0, y0), (x1, y1) = self.at(left, top), self.at(left + width, top + height)
        return x0, y0, x1 - x0, y1 - y0


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def grab_rect(desk, rect):
    a = pages.XWindowAttributes()
    a.x, a.y, a.width, a.height = rect
    return pages.grab(desk.d, desk.root, a)[0]


def flat(raw):
    """A grab of one colour only."""
    return raw is None or raw.count(raw[:4]) * 4 == len(raw)


def tools_room(main, tools, area):
    """Whether the work area has room for the tool window just outside the main window's right edge,
    where a start with no place stored puts it."""
    return area is not None and main.frame[0] + main.frame[2] + tools.frame[2] <= area[0] + area[2]


def windows_over(desk, main, rect, area):
    """(title, Place) of the windows other than the main window that stand over rect. The tool
    window (no title), a palette that stays on top, counts where the work area has room for it
    beside the main window: there it opens, covering none of the pages. Without that room (a
    maximised main window) it is docked at the work area's right edge, over the main window, and is
    left out."""
    return [(t, p) for t, p in clients(desk.d, desk.root)
            if p.window != main.window and (t or tools_room(main, p, area)) and overlaps(p.frame, rect)]


def settle(desk):
    state = {"now": None, "since": time.monotonic()}

    def quiet():
        now = sorted((t, p.frame) for t, p in clients(desk.d, desk.root))
        if now != state["now"]:
            state["now"], state["since"] = now, time.monotonic()
        return time.monotonic() - state["since"] >= 1.0

    pages.wait_until(quiet, STEP_TIMEOUT)


def shot_when_still(d, root, page, client, path):
    """The client area saved once the configuration page holds still: the rest of the window (the
    info bar's blinking, the live values) may never hold still. Returns the bytes."""
    pages.hold_still(d, root, page)
    raw, stride = pages.grab(d, root, client)
    pages.save_png(path, client.width, client.height, raw, stride)
    return raw


def walk(desk, run, out, prefix, maximised):
    d, root = desk.d, desk.root
    if not pages.wait_until(lambda: client_titled(d, root, is_main) is not None, 40):
        fail("%s: no main window" % prefix)
    run.wait_polling(3, 60, "%s: the program never settled into polling the simulator" % prefix)
    settle(desk)
    main = client_titled(d, root, is_main)
    area = work_area(d, root)
    print("%s: work area %s, main window %s" % (prefix, area, main))
    for t, p in clients(d, root):
        print("  window %r: %s" % (t, p))
    if maximised and max(abs(a - b) for a, b in zip(main.frame, area)) > 1:
        fail("%s: the main window is not maximised on the work area: %s" % (prefix, main))
    tools = [p for t, p in clients(d, root) if not t and p.window != main.window]
    covered = [(p.frame[0] - main.x, p.frame[1] - main.y, p.frame[2], p.frame[3]) for p in tools]
    if not maximised:
        # The stored size leaves room beside the window at every size checked: the tool window is
        # counted among the windows that must not cover the page.
        if not tools:
            fail("%s: the tool window did not come up" % prefix)
        if not tools_room(main, tools[0], area):
            fail("%s: no room for the tool window beside the main window on the work area %s: %s"
                 % (prefix, area, tools[0]))
    # One grab: the info bar's blinking never lets the window hold still.
    client = pages.XWindowAttributes()
    client.x, client.y, client.width, client.height = main.client()
    raw, stride = pages.grab(d, root, client)
    pages.save_png(os.path.join(out, prefix + "_start.png"), client.width, client.height, raw, stride)
    if maximised:
        # The panel keeps the design's proportions inside the work area: its width gives the scale.
        menu, right, bottom = panel_box(raw, stride, main.width, main.height, covered)
    else:
        # A normal window is the panel scaled to the stored width under the menu bar.
        right = main.width
        menu = main.height - round(540 * right / 800.0)
        bottom = main.height
    panel = Panel(main, menu, right)
    print("%s: menu bar %d, panel %d x %d, scale %.3f" % (prefix, menu, right, bottom - menu, panel.scale))
    if abs((bottom - menu) * 800 - right * 540) > 800 * 3:
        fail("%s: the panel lost the design's proportions: %d x %d" % (prefix, right, bottom - menu))
    cfg = panel.area(CFG_LEFT, 0, CFG_W, CFG_H)
    if cfg[0] + cfg[2] > main.x + main.width + 2 or cfg[1] + cfg[3] > main.y + main.height + 2:
        fail("%s: the configuration page %s reaches beyond the window %s" % (prefix, cfg, main))
    over = windows_over(desk, main, cfg, area)
    if over:
        fail("%s: once connected, windows stand over the configuration page %s: %s" % (prefix, cfg, over))

    # The keyboard to the window (a click on the info bar), then F2.
    x11.XRaiseWindow(d, main.window)
    pages.click(d, *panel.at(*INFO_BAR))
    if not pages.wait_until(lambda: pages.has_focus(d, main.window), 10):
        fail("%s: the main window did not take the keyboard" % prefix)
    page = pages.XWindowAttributes()
    page.x, page.y, page.width, page.height = cfg
    before = pages.grab(d, root, page)[0]
    pages.key(d, "F2", pause=0)
    if not pages.wait_until(lambda: pages.grab(d, root, page)[0] != before, STEP_TIMEOUT):
        fail("%s: F2 did not show the configuration page" % prefix)
    last = shot_when_still(d, root, page, client, os.path.join(out, prefix + "_overview.png"))
    for n in range(1, PAGES + 1):
        before = pages.grab(d, root, page)[0]
        pages.click(d, *panel.at(*(FIRST_ICON if n == 1 else NEXT_BUTTON)))
        # The window manager may hold the button's release back a moment (it takes the press for its
        # focus rule first): the pointer leaves the button only once the page changed. It then rests
        # on the info bar, away from every hint.
        if not pages.wait_until(lambda: pages.grab(d, root, page)[0] != before, STEP_TIMEOUT):
            fail("%s: page %d did not come up" % (prefix, n))
        pages.xtst.XTestFakeMotionEvent(d, -1, *panel.at(*INFO_BAR), 0)
        x11.XSync(d, 0)
        raw = shot_when_still(d, root, page, client, os.path.join(out, "%s_page_%d.png" % (prefix, n)))
        if raw == last:
            fail("%s: page %d looks like the picture before it" % (prefix, n))
        if flat(grab_rect(desk, cfg)):
            fail("%s: page %d shows nothing" % (prefix, n))
        over = windows_over(desk, main, cfg, area)
        if over:
            fail("%s: on page %d windows stand over the configuration page: %s" % (prefix, n, over))
        last = raw
    print("%s: %d pages pictured" % (prefix, PAGES))


def main():
    build, out, size = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    out = os.path.join(out, size)
    os.makedirs(out, exist_ok=True)
    home = tempfile.mkdtemp(prefix="orvix_cfg_desktop_")
    desk = Desktop(size, home)
    try:
        with own_program_folder(build, prefix="orvix_cfg_desktop_program_") as own:
            # 1. A fresh start: maximised.
            with simulated_program(own, home=os.path.join(home, "max"), sim_args=["--steady"], writes_judged=True) as run:
                walk(desk, run, out, "max", True)
            # 2. A normal start with a stored size: the panel at 125 percent.
            settings = {"Full_Screen": "False", "Position_Left": "40", "Position_Top": "20",
                        "Position_Width": "1016", "Position_Height": "733"}
            with simulated_program(own, home=os.path.join(home, "normal"), sim_args=["--steady"],
                                   settings=settings, writes_judged=True) as run:
                walk(desk, run, out, "normal", False)
    finally:
        desk.stop()
        if not pages.FAILED:
            shutil.rmtree(home, ignore_errors=True)
    print("OK")


if __name__ == "__main__":
    main()
