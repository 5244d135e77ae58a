#!/usr/bin/env python3
"""The calibration page against the controller simulator, seen from outside on an X server (run it
under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/calibration/xvfb_clb_check.py \
        <build folder> <folder for the pictures> [gas] [factor]

The parts named on the command line run (both when none is named; CTest runs them apart):

1. tools/simulate --no-build --curve <a known curve> --map <a learned map> with Send_Immediately on: once the program polls,
   the keys "3", Up, Up on page 0 must give exactly one curve write (command 51), not before 0.6 s
   after the last key, in which only point 3's gas value differs from the simulator's curve (the
   two Up steps: 7520 -> 7550 -> 7600). Pictures: clb_gas.png (the point still selected) and, after
   Esc, clb_gas_plain.png.
2. The same with the factor view ("CLB_Diagram" on): clb_factor.png.
Uses only libX11 and libXtst through xvfb_pages_check.
"""
import os, sys, time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
from xvfb_pages_check import fail, has_focus, key, steady_shot, wait_until, x11, xtst  # noqa: E402
from xvfb_simulated import arguments, open_display, received_frames, simulated_program  # noqa: E402

CURVE = [(0, 2000), (2000, 3840), (4000, 5680), (6000, 7520), (9000, 10280), (12000, 13040), (16000, 14440),
         (20000, 15880), (25000, 17680)]
CURVE_ARG = ",".join(f"{p}:{g}" for p, g in CURVE)
# A learned map (petrol:gas us per column from 1): cells up the pressure axis, two pairs more than
# 1 ms apart.
MAP = [(0, 0), (2300, 2600), (2700, 2900), (3100, 3300), (3600, 3500), (4100, 4400), (4700, 5100), (5300, 6600),
       (6000, 7500), (6800, 7100), (7600, 7800), (8500, 8300)]
MAP_ARG = ",".join(f"{p}:{g}" for p, g in MAP)


def point_ids(i):
    """(gas ID, petrol ID) of point i in a curve write."""
    first = 97 + 3 * i if i < 6 else 118 + 3 * (i - 6)
    return first + 1, first + 2


def curve_writes(log_path):
    """The curve writes (command 51) in the simulator's log: a dict ID -> value for each."""
    writes = []
    for frame in received_frames(log_path):
        if frame[:2] != [0x1A, 0x33]:
            continue
        values = {}
        for i in range(2, len(frame) - 3, 3):
            values[frame[i]] = frame[i + 1] << 8 | frame[i + 2]
        writes.append(values)
    return writes


def focus(d, main_window, attrs):
    """A click on the info bar gives the window the keyboard."""
    x11.XRaiseWindow(d, main_window)
    xtst.XTestFakeMotionEvent(d, -1, attrs.x + attrs.width - 100, attrs.y + attrs.height - 10, 0)
    xtst.XTestFakeButtonEvent(d, 1, 1, 0)
    xtst.XTestFakeButtonEvent(d, 1, 0, 0)
    x11.XSync(d, 0)
    if not wait_until(lambda: has_focus(d, main_window), 10):
        fail("the main window did not take the keyboard")


def main():
    build, out = arguments()
    d, root = open_display()
    sim_args = ["--curve", CURVE_ARG, "--steady", "--factors", "128,131,125,128,128", "--map", MAP_ARG]
    parts = sys.argv[3:] or ["gas", "factor"]
    if "gas" in parts:
        gas_view(build, out, d, root, sim_args)
    if "factor" in parts:
        factor_view(build, out, d, root, sim_args)
    print("calibration page checked (" + ", ".join(parts) + ")")


def gas_view(build, out, d, root, sim_args):
    """1. Gas view: a digit and two arrows give one curve write after the quiet time."""
    # The quiet time after the last key is looked at: the simulator answers at the line's pace.
    with simulated_program(build, sim_args=sim_args, settings={"Send_Immediately": "True", "CLB_Diagram": "False"},
                           paced=True, writes_judged=True) as run:
        main_window, attrs = run.main_window(d, root, 30)
        run.wait_polling(5, 40)
        focus(d, main_window, attrs)
        before = len(curve_writes(run.log_path))
        run.writes.action("a digit and two arrows on the curve", [51])
        key(d, "3")
        key(d, "Up")
        key(d, "Up", pause=0)
        last_key = time.monotonic()
        # Nothing within the quiet time.
        while time.monotonic() < last_key + 0.6:
            if len(curve_writes(run.log_path)) != before:
                fail("the curve was sent before the quiet time after the last key was over")
            time.sleep(0.02)
        if not wait_until(lambda: len(curve_writes(run.log_path)) > before, 10):
            fail("no curve write after the keys")
        steady_shot(d, root, attrs, os.path.join(out, "clb_gas.png"))
        run.wait_more_polls(6, 20)
        writes = curve_writes(run.log_path)[before:]
        if len(writes) != 1:
            fail(f"{len(writes)} curve writes after the keys, expected one")
        values = writes[0]
        for i, (petrol, gas) in enumerate(CURVE):
            gas_id, petrol_id = point_ids(i)
            got_gas, got_petrol = values.get(gas_id), values.get(petrol_id)
            if got_gas is None or got_petrol is None:
                fail(f"point {i} missing from the curve write")
            want_gas = 7600 if i == 3 else gas
            if got_gas != want_gas or (got_petrol & 0x7FFF) != petrol:
                fail(f"point {i}: petrol {got_petrol & 0x7FFF} gas {got_gas}, expected {petrol} {want_gas}")
        run.writes.idle("after the curve write")
        key(d, "Escape")
        steady_shot(d, root, attrs, os.path.join(out, "clb_gas_plain.png"))


def factor_view(build, out, d, root, sim_args):
    """2. Factor view."""
    with simulated_program(build, sim_args=sim_args, settings={"CLB_Diagram": "True"}, writes_judged=True) as run:
        main_window, attrs = run.main_window(d, root, 30)
        run.wait_polling(5, 40)
        x11.XRaiseWindow(d, main_window)
        x11.XSync(d, 0)
        steady_shot(d, root, attrs, os.path.join(out, "clb_factor.png"))


if __name__ == "__main__":
    main()
