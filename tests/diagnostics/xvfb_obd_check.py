#!/usr/bin/env python3
"""The OBD page and the "Error set" window from outside, on an X server (run it under xvfb-run;
CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/diagnostics/xvfb_obd_check.py \
        <build folder> <folder for the pictures>

Runs tools/simulate --no-build for a big-family controller with its own OBD link (version 5.85,
firmware "BVflux6OBD") with a temporary HOME. Once the program polls, the simulator's frame log
must show the clearing settings read at connect (command 202). F6 shows the OBD page: its picture
(obd_page.png) must differ from the page before. A click on the Details button of the page's
trouble-code group opens the "Error set" window: it must come up painted (error_set.png). Uses only
libX11 and libXtst.
"""
import os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
from xvfb_pages_check import click, fail, painted_shot, steady_shot, wait_until, window_titled  # noqa: E402
from xvfb_simulated import (arguments, design_point, open_display, open_page, received_frames,  # noqa: E402
                            simulated_program)

ERROR_SET_TITLE = "Trouble code clearing"


def main():
    build, out = arguments()
    d, root = open_display()
    with simulated_program(build, sim_args=["--version", "585", "--name", "BVflux6OBD"], writes_judged=True) as run:
        window, attrs = run.main_window(d, root, 20)
        run.wait_polling(3, 30)
        if not any(len(frame) > 1 and frame[1] == 202 for frame in received_frames(run.log_path)):
            fail("the clearing settings (command 202) were not read at connect")
        at = design_point(attrs)
        run.writes.idle("the OBD page")
        open_page(d, window, at, "F6", "OBD page")
        steady_shot(d, root, attrs, os.path.join(out, "obd_page.png"))
        # Details of the trouble-code group: Panel_OBD (168, 0), its control panel 180 wide at the
        # right, the group 150 high at its bottom, the button 154 x 30 at (8, 98) inside it.
        run.writes.idle("the \"Error set\" window")
        click(d, *at(168 + 450 + 5 + 8 + 77, 2 + 340 + 98 + 15))
        if not wait_until(lambda: window_titled(d, root, ERROR_SET_TITLE)[0] is not None, 10):
            fail("the Details button did not open the \"Error set\" window")
        _, set_attrs = window_titled(d, root, ERROR_SET_TITLE)
        painted_shot(d, root, set_attrs, os.path.join(out, "error_set.png"))
    print("OK")


if __name__ == "__main__":
    main()
