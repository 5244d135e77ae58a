#!/usr/bin/env python3
"""The correction-factor curves (configuration page 9) and the RPM table (page 2) against the
controller simulator, seen from outside on an X server (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/calibration/fac_curves_tab_rpm_xvfb_check.py \
        <build folder> <folder for the pictures>

tools/simulate --no-build starts the simulator from a tables file (an RPM table with a few changed
cells, shaped correction curves, the controller's current factors) with the engine near a column
and row bound, so that the live cell wanders. After the configuration was read the RPM page is
shown (F3): two pictures some seconds apart must differ (the live cell and its trail follow the
engine; tab_rpm_1.png, tab_rpm_2.png). Then the configuration (F2) and its page 9 (Right until
it stops there): fac_curves.png shows the curves with the live markers, and must hold yellow marker rings.
Uses only libX11.
"""
import os, sys, tempfile, zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
from xvfb_pages_check import count_colour, fail, grab, has_focus, key, shot, steady_shot, wait_changed, wait_until, x11, xtst  # noqa: E402
from xvfb_simulated import arguments, open_display, simulated_program, wait_new_picture  # noqa: E402

TABLES = """# tables the simulator starts from
rpm-size 13 24
# narrow columns and rows around the engine's 2500 rpm and 2.8 ms: the live cell wanders
rpm-cols 0 2200 2300 2400 2440 2480 2500 2520 2560 2600 2700 2800 3000
rpm-rows 0 1 2 2.5 2.6 2.7 2.8 2.9 3.0 3.2 3.5 4 5 6 7 8 9 10 12 14 16 18 20 23
rpm-cells 1.00 1.00 1.00 1.00 1.2 1.2 1.2 1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00
curve 1 1.10 1.05 1.02 1.00 0.97 0.95 0.93 0.90
curve 2 0.95 0.97 0.99 1.00 1.02 1.04 1.06 1.08
curve 3 1.27 1.20 1.12 1.06 1.00 0.94 0.86 0.73
curve 4 1.00 1.00 1.00 1.00 1.00 0.96 0.92 0.88
# axis bytes: pressures 50 .. 350 and 30 .. 210 kPa, supply 9 .. 14 V (the end points are the program's)
curve-axis 1 0 29 57 86 114 143 171 228
curve-axis 3 100 113 125 138 150 163 175 200
curve-axis 4 0 17 34 51 69 86 103 137
factors 1.02 1.04 1.00 0.96 1.00
"""


def main():
    build, out = arguments()
    d, root = open_display()
    tables = os.path.join(tempfile.mkdtemp(), "tables.txt")
    with open(tables, "w") as f:
        f.write(TABLES)
    sim_args = ["--tables", tables, "--rpm", "2500", "--mode", "gas"]
    with simulated_program(build, sim_args=sim_args, settings={"Send_Immediately": "True"}, writes_judged=True) as run:
        main_window, attrs = run.main_window(d, root, 20)
        run.wait_polling(5, 40)
        x11.XRaiseWindow(d, main_window)
        xtst.XTestFakeMotionEvent(d, -1, attrs.x + attrs.width - 100, attrs.y + attrs.height - 10, 0)
        xtst.XTestFakeButtonEvent(d, 1, 1, 0)
        xtst.XTestFakeButtonEvent(d, 1, 0, 0)
        x11.XSync(d, 0)
        if not wait_until(lambda: has_focus(d, main_window), 10):
            fail("the main window did not take the keyboard")

        # Page 2: the live cell and its trail follow the engine.
        key(d, "F3")
        run.wait_more_polls(10, 30)
        pictures = []
        for n in (1, 2):
            run.wait_more_polls(8, 30)
            wait_new_picture(d, root, main_window, attrs, os.path.join(out, f"tab_rpm_{n}.png"), pictures,
                             f"the RPM page did not change while the simulated engine ran (picture {n})")

        # Configuration page 9: the curves and the live markers.
        rpm_page = grab(d, root, attrs)[0]
        key(d, "F2", pause=0)
        if not wait_changed(d, root, attrs, rpm_page):
            fail("F2 did not show the configuration page")
        # Right stops on page 9: there the arrows belong to the curves.
        key(d, "Right", 10, pause=0.3)
        run.wait_more_polls(5, 30)
        path = os.path.join(out, "fac_curves.png")
        steady_shot(d, root, attrs, path)
        raw, stride = grab(d, root, attrs)
        # Right of the indicator column (whose warnings are yellow too).
        rings = count_colour(raw, stride, attrs.width, attrs.height, (255, 255, 0), attrs.width * 22 // 100, 0)
        print(f"page 9: {rings} pixels of the yellow live-marker rings")
        if rings < 20:
            fail("page 9 shows no live markers")
    print("OK")


if __name__ == "__main__":
    main()
