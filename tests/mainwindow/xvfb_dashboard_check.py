#!/usr/bin/env python3
"""The dashboard against the controller simulator, seen from outside on an X server (run it under
xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/mainwindow/xvfb_dashboard_check.py \
        <build folder> <folder for the pictures>

Writes a settings file that asks for the dashboard at start (Dashboard_On) into a temporary HOME,
runs tools/simulate --no-build (the simulator's engine running), waits until the program polls
the simulator and the dashboard window is up, then saves a picture of it (dashboard_1.png) and,
after more status replies, a second one (dashboard_2.png) as soon as the window shows something
new: the needles, arrows and blinking map follow the simulated engine, so the pictures must
differ. Both must show the dark panel, not an empty window. Then the program is closed by
SIGTERM. Uses only libX11.
"""
import os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb_pages_check import fail, grab, wait_until, window_titled  # noqa: E402
from xvfb_simulated import arguments, open_display, simulated_program, wait_new_picture  # noqa: E402


def dark_share(raw, width, height, stride):
    """Share of sampled pixels that are dark (the instrument panel)."""
    dark = total = 0
    for y in range(0, height, 7):
        for x in range(0, width, 7):
            i = y * stride + x * 4
            b, g, r = raw[i], raw[i + 1], raw[i + 2]
            total += 1
            dark += 1 if max(r, g, b) < 0x50 else 0
    return dark / max(1, total)


def main():
    build, out = arguments()
    d, root = open_display()
    settings = {"Dashboard_On": "True", "Form_DIC_MAP_Top": "60", "Form_DIC_MAP_Left": "700"}
    with simulated_program(build, settings=settings, writes_judged=True) as run:
        run.main_window(d, root, 20)
        run.wait_polling(3, 30)
        found = [None, None]

        def dashboard_up():
            found[0], found[1] = window_titled(d, root, "Dashboard")
            return found[0] is not None and found[1].width >= 500 and found[1].height >= 400

        if not wait_until(dashboard_up, 20, step=0.2):
            fail("the dashboard did not open at start although the settings ask for it")
        window, attrs = found
        print(f"dashboard at {attrs.x},{attrs.y} size {attrs.width} x {attrs.height}")
        pictures = []
        for n in (1, 2):
            run.wait_more_polls(5, 30)
            wait_new_picture(d, root, window, attrs, os.path.join(out, f"dashboard_{n}.png"), pictures,
                             f"the dashboard did not change while the simulated engine ran (picture {n})")
            raw, stride = grab(d, root, attrs)
            share = dark_share(raw, attrs.width, attrs.height, stride)
            print(f"picture {n}: dark panel share {share:.2f}")
            if share < 0.5:
                fail(f"the dashboard shows no instrument panel (picture {n})")
    print("OK")


if __name__ == "__main__":
    main()
