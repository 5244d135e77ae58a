#!/usr/bin/env python3
"""The service-time window against the controller simulator, seen from outside on an X server (run
it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/config/xvfb_ts_check.py \
        <build folder> <folder for the pictures>

Runs tools/simulate --no-build with a temporary HOME, waits until the program polls the simulator,
opens the Tools menu from the menu bar with the keyboard (a click on the first menu, then Right
until the menu of eleven items, Tools, hangs down) and clicks its second item: the service-time
window must open (titled "Time to TS at work on a gas"; picture form_ts_open.png). Then the speed
25 and the mileage 7500 are typed (300 hours) and Set is clicked: the simulator's frame log must
show command 58 with the speed 25, the hours 300 and the full interval of 18000 minutes with the
block flag clear, in the layout of the controller's family (small: 10 bytes, big: 11 with a
leading byte that carries nothing). A last picture (form_ts_set.png) shows the window afterwards.
Uses only libX11 and libXtst.
"""
import os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
from xvfb_pages_check import (XWindowAttributes, click, fail, grab, key, steady_shot, wait_changed,  # noqa: E402
                              wait_until, window_titled, x11)
from xvfb_simulated import arguments, open_display, received_frames, simulated_program  # noqa: E402
from xvfb_session import open_first_menu, step_right  # noqa: E402

TITLE = "Time to TS at work on a gas"


def service_writes(log_path):
    """The frames of command 58 the simulator received, as lists of byte values."""
    return [frame for frame in received_frames(log_path) if frame[:2] == [0x1A, 58]]


def type_into(d, root, x, y, text):
    """Clicks into an edit (x, y a point of its text part), waits until it shows the text cursor,
    empties it and types the text."""
    area = XWindowAttributes()
    area.x, area.y, area.width, area.height = x - 26, y - 11, 70, 22
    before = grab(d, root, area)[0]
    click(d, x, y)
    wait_until(lambda: grab(d, root, area)[0] != before, 5)
    key(d, "End")
    key(d, "BackSpace", 8, pause=0.05)
    for ch in text:
        key(d, ch, pause=0.1)


def main():
    build, out = arguments()
    d, root = open_display()
    with simulated_program(build, sim_args=["--steady"], writes_judged=True) as run:
        main_window, attrs = run.main_window(d, root, 20)
        run.wait_polling(3, 30)
        x11.XRaiseWindow(d, main_window)
        x11.XSync(d, 0)
        shown = open_first_menu(d, root, main_window, attrs)
        for _ in range(10):
            if shown is not None and shown[1].height >= 200:   # Tools: eleven items
                break
            shown = step_right(d, root, main_window, attrs, shown)
        else:
            fail("no menu of the menu bar drops down eleven items")
        menu = shown[1]
        # Its second item is the service time; the items are of one height.
        click(d, menu.x + 30, menu.y + menu.height * 3 // 22)
        if not wait_until(lambda: window_titled(d, root, TITLE)[0] is not None, 10):
            fail("the Tools menu did not open the service-time window")
        window, w = window_titled(d, root, TITLE)
        print(f"service-time window {w.width} x {w.height} at {w.x}, {w.y}")
        if (w.width, w.height) != (417, 181):
            fail(f"the window is {w.width} x {w.height}, not 417 x 181")
        x11.XRaiseWindow(d, window)
        x11.XSync(d, 0)
        opened = steady_shot(d, root, w, os.path.join(out, "form_ts_open.png"))
        before = len(service_writes(run.log_path))
        # Design places: speed edit at 134, 57; mileage edit at 134, 32; Set at 280, 82 (129 x 25).
        type_into(d, root, w.x + 160, w.y + 68, "25")
        type_into(d, root, w.x + 160, w.y + 43, "7500")
        if not wait_changed(d, root, w, opened, 5):
            fail("the typed values do not show in the window")
        run.writes.action("Set of the service-time window", {58})
        click(d, w.x + 344, w.y + 94)
        if not wait_until(lambda: len(service_writes(run.log_path)) > before, 15):
            fail("Set sent no command 58 to the simulator")
        frame = service_writes(run.log_path)[-1]
        print("command 58: " + " ".join(f"{b:02X}" for b in frame))
        if len(frame) == 10:
            speed, body = frame[2], frame[3:9]
        elif len(frame) == 11:
            speed, body = frame[3], frame[4:10]
        else:
            fail(f"command 58 of {len(frame)} bytes: {frame}")
        hours = body[0] << 8 | body[1]
        count = body[2] << 24 | body[3] << 16 | body[4] << 8 | body[5]
        if (speed, hours, count) != (25, 300, 18000):
            fail(f"command 58 carries speed {speed}, hours {hours}, count {count:#x}; "
                 "expected 25, 300 and 18000 minutes with the block flag clear")
        run.writes.idle("the service-time window after Set")
        steady_shot(d, root, w, os.path.join(out, "form_ts_set.png"))
    print("OK")


if __name__ == "__main__":
    main()
