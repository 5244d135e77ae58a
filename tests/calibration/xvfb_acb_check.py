#!/usr/bin/env python3
"""The auto-calibration's program choice and its service windows against the controller simulator,
seen from outside on an X server (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/calibration/xvfb_acb_check.py \
        <build folder> <folder for the pictures> [another] [service]

The parts named on the command line run (both when none is named):

1. another: the settings file keeps "Progressive" and, for four cylinders, the technician's own
   groups "12+34" with a short first step, "on the load" on and the default curve off. "ANOTHER"
   is chosen in the program box (a click, End, Return); after the program closed, its settings
   file keeps "ANOTHER" with those groups, steps and options (the page showed them: the boxes and
   the run agree). Picture: acb_another.png.
2. service: started with the hidden service word, the auto-calibration settings window (Options,
   its auto-calibration button) shows "Calibration", "DC" and "Direct injection control"; the first
   opens the comparison window ("autocalibration"), the last the direct-control window. Picture:
   acb_settings_service.png.
Uses only libX11 and libXtst through xvfb_pages_check.
"""
import ctypes, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainwindow"))
from xvfb_pages_check import click, fail, key, mapped_windows, steady_shot, wait_until, x11  # noqa: E402
from xvfb_session import dismiss_start_messages, find_tools_steps, pick  # noqa: E402
from xvfb_simulated import (arguments, design_point, open_display, read_text, settings_file,  # noqa: E402
                            simulated_program)

# The auto-calibration bar (Panel_GEN_ACB) over the page bar of the root panel, at design (168, 430),
# its program box at (410, 18) 220 x 24 inside it.
ACB_BAR = (168, 430)
PROGRAM_BOX = (ACB_BAR[0] + 410 + 110, ACB_BAR[1] + 18 + 12)
# The Options dialog's auto-calibration button (Panel_SET at the window's corner; the right column
# at 316, its group at 288, the button at (8, 16), 106 x 27 inside it).
OPTIONS_ACB_BUTTON = (316 + 8 + 53, 288 + 16 + 13)
# The service row of the auto-calibration settings window.
SERVICE_ROW = 420 + 12
CALIBRATION_BUTTON = (8 + 55, SERVICE_ROW)
DIRECT_BUTTON = (186 + 118, SERVICE_ROW)
SETTINGS_TITLE = "Auto-calibration settings"


def another(build, out, d, root):
    settings = {"ACB_SCR_Type": "Progressive", "ACB_Script_4": "12+34", "ACB_Load": "True",
                "ACB_Default_CLB": "False", "ACB_Pause_Step_1": "1", "ACB_Stabil_Step_1": "1"}
    with simulated_program(build, sim_args=["--cylinders", "4", "--steady"], settings=settings, writes_judged=True) as run:
        home = run.home
        window, attrs = run.main_window(d, root, 30)
        run.wait_polling(5, 40)
        run.wait_more_polls(8, 40)  # the connection's reads are over
        at = design_point(attrs)
        x11.XRaiseWindow(d, window)
        x11.XSync(d, 0)
        click(d, *at(*PROGRAM_BOX))
        key(d, "End", pause=0.3)
        key(d, "Return", pause=0.3)
        run.wait_more_polls(3, 20)
        steady_shot(d, root, attrs, os.path.join(out, "acb_another.png"))
    values = {}
    for line in read_text(settings_file(home, build)).splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[0].upper().startswith("ACB_"):
            values[parts[0].upper()] = parts[1]  # keys are read without regard to case
    wanted = {"ACB_SCR_Type": "ANOTHER", "ACB_Script_4": "12+34", "ACB_Pause_Step_1": "1", "ACB_Load": "True",
              "ACB_Default_CLB": "False"}
    for k, v in wanted.items():
        if values.get(k.upper()) != v:
            fail(f"the settings file keeps {k} {values.get(k)!r} after ANOTHER was chosen, not {v!r}")
    print("another: the choice, its groups and the stored options were kept")


def titled(d, root, title):
    """(window, attributes) of the mapped window with this title, or (None, None)."""
    for t, window, attrs in mapped_windows(d, root):
        if t == title:
            x11.XGetWindowAttributes(d, window, ctypes.byref(attrs))
            return window, attrs
    return None, None


def click_in(d, root, title, point):
    window, attrs = titled(d, root, title)
    if window is None:
        fail(f"no window {title!r}")
    x11.XRaiseWindow(d, window)
    x11.XSync(d, 0)
    click(d, attrs.x + point[0], attrs.y + point[1])


def service(build, out, d, root):
    with simulated_program(build, program_args=["QX7391"], writes_judged=True) as run:
        window, attrs = run.main_window(d, root, 30)
        dismiss_start_messages(d, root)
        tools = find_tools_steps(d, root, window, attrs)
        appeared = pick(d, root, window, attrs, tools, ["Up"], wanted="Settings")
        if "Settings" not in appeared and titled(d, root, "Settings")[0] is None:
            fail(f"the Options dialog did not open (new: {sorted(appeared)})")
        click_in(d, root, "Settings", OPTIONS_ACB_BUTTON)
        if not wait_until(lambda: titled(d, root, SETTINGS_TITLE)[0] is not None, 15):
            fail("the auto-calibration settings window did not open")
        settings_window, settings_attrs = titled(d, root, SETTINGS_TITLE)
        if settings_attrs.height < SERVICE_ROW + 14:
            fail(f"the settings window is {settings_attrs.height} px high: no room for its service row")
        steady_shot(d, root, settings_attrs, os.path.join(out, "acb_settings_service.png"))
        for point, title in ((CALIBRATION_BUTTON, "autocalibration"), (DIRECT_BUTTON, "Direct injection control")):
            run.writes.action(f"the service row's button of {title!r}", [60])
            click_in(d, root, SETTINGS_TITLE, point)
            if not wait_until(lambda: titled(d, root, title)[0] is not None, 15):
                fail(f"the button at {point} of the settings window opened no window {title!r}")
            print(f"service: {title!r} opened")


def main():
    build, out = arguments()
    parts = sys.argv[3:] or ["another", "service"]
    d, root = open_display()
    if "another" in parts:
        another(build, out, d, root)
    if "service" in parts:
        service(build, out, d, root)
    print("OK")


if __name__ == "__main__":
    main()
