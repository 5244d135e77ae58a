#!/usr/bin/env python3
"""The OBD rows' colours and the OBD settings window's trim inversion from outside, on an X server
(run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/diagnostics/xvfb_obd_rows_check.py \
        <build folder> <folder for the pictures>

Runs tools/simulate --no-build for a big-family controller with its own OBD link (version 5.85,
"BVflux6OBD") whose configuration has OBD on with both trims and both trim inversions on
(parameters 174 and 85). F6 shows the OBD page: the rows with values must turn lime
(obd_live.png). The page's "OBD Settings" button opens the settings window (obd_settings.png):
filling it must send nothing (no parameter 85 in the simulator's frame log); a click on the long
trim's inversion box must send parameter 85 with the short inversion still on and the long one off.
The scanner's working file is written ("OBD_Write_File" on): the page's Open button first asks
whether to save it (answered No), then a scanner file opened plays back in aqua rows
(obd_playback.png). Its "Close file" brings the live rows back, and the working file "Scan.tmp"
records again: it grows with the status replies. Uses only libX11 and libXtst.
"""
import os, struct, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "config"))
from xvfb_pages_check import (click, count_colour, fail, grab, has_focus, key, mapped_windows,  # noqa: E402
                              painted_shot, steady_shot, wait_until, window_titled)
from xvfb_car_files_check import type_text  # noqa: E402
from xvfb_test_windows_check import close_window  # noqa: E402
from xvfb_obd_pipe_check import mapped, new_window  # noqa: E402
from xvfb_simulated import (arguments, design_point, open_display, open_page, received_frames,  # noqa: E402
                            settings_file, simulated_program)

LIME, AQUA = (0, 255, 0), (0, 255, 255)
# Panel_OBD at (168, 0): the rows' panel at (2, 2), 444 x 461; the file bar below it with the Open
# button at (2, 2) in it; the control panel 180 wide at the right, "OBD Settings" above the factor
# group (its top at 218 in the panel).
OPEN_BUTTON = (168 + 2 + 2 + 40, 465 + 2 + 12)
SETTINGS_BUTTON = (168 + 450 + 5 + 40, 2 + 191 + 12)
# In the settings window: the long trim's inversion box (222, 62) in the factor group at (8, 6).
LONG_INVERT_BOX = (8 + 222 + 8, 6 + 62 + 9)


def rows_area(at):
    (left, top), (right, bottom) = at(168 + 2, 2), at(168 + 2 + 444, 2 + 461)
    return type("Area", (), dict(x=left, y=top, width=right - left, height=bottom - top))


def colour_count(d, root, area, rgb):
    raw, stride = grab(d, root, area)
    return count_colour(raw, stride, area.width, area.height, rgb, 0, 0) if raw else 0


def writes_of_85(log_path):
    """Every value of parameter 85 the program wrote: one parameter (command 85 itself) or a group
    of triples (command 50: id, byte 1, byte 2 each, then the sum)."""
    values = []
    for frame in received_frames(log_path):
        if len(frame) == 5 and frame[1] == 85:
            values.append(frame[2] << 8 | frame[3])
        elif len(frame) >= 6 and frame[1] == 0x32:
            for i in range(2, len(frame) - 3, 3):
                if frame[i] == 85:
                    values.append(frame[i + 1] << 8 | frame[i + 2])
    return values


def settings_title(d, root):
    """The title of the OBD settings window ("OBD " and the settings text), None while it is closed."""
    for title, _, _ in mapped_windows(d, root):
        if title.startswith("OBD ") and "ORVIX" not in title.upper():
            return title
    return None


def settings_window(d, root):
    title = settings_title(d, root)
    return window_titled(d, root, title) if title else (None, None)


def main():
    build, out = arguments()
    d, root = open_display()
    sim_args = ["--version", "585", "--name", "BVflux6OBD", "--param", "174|=0x0D", "--param", "85|=0xC000"]
    with simulated_program(build, sim_args=sim_args, settings={"OBD_Write_File": "True"},
                           writes_judged=True) as run:
        window, attrs = run.main_window(d, root, 20)
        run.wait_polling(3, 30)
        at = design_point(attrs)
        open_page(d, window, at, "F6", "OBD page")
        rows = rows_area(at)
        # The car answers: the rows with values turn lime (not red text on grey).
        if not wait_until(lambda: colour_count(d, root, rows, LIME) > 200, 30, step=0.2):
            steady_shot(d, root, attrs, os.path.join(out, "obd_live.png"))
            fail("no row turned lime while the car answers")
        steady_shot(d, root, attrs, os.path.join(out, "obd_live.png"))

        # The settings window: filling it sends nothing.
        run.writes.idle("the OBD settings window")
        click(d, *at(*SETTINGS_BUTTON))
        if not wait_until(lambda: settings_window(d, root)[0] is not None, 10):
            fail("\"OBD Settings\" opened no window")
        settings, set_attrs = settings_window(d, root)
        painted_shot(d, root, set_attrs, os.path.join(out, "obd_settings.png"))
        run.wait_more_polls(4, 15)  # well past the settings' send delay
        if writes_of_85(run.log_path):
            fail("opening the settings window sent parameter 85: %s" % writes_of_85(run.log_path))
        # The long inversion's box: only the long flag goes off.
        run.writes.action("the long trim's inversion box", {50, 85})
        click(d, set_attrs.x + LONG_INVERT_BOX[0], set_attrs.y + LONG_INVERT_BOX[1])
        if not wait_until(lambda: writes_of_85(run.log_path), 10):
            fail("the long trim's inversion box sent no parameter 85")
        sent = writes_of_85(run.log_path)[-1]
        if not sent & 0x4000 or sent & 0x8000:
            fail("parameter 85 went as 0x%04X: short inversion on and long off expected" % sent)
        close_window(d, root, settings, settings_title(d, root))
        run.writes.idle("the settings window closed")

        # A scanner file of two channels (short trim, engine speed) played back.
        path = os.path.join(run.home, "Drive.obd")
        records = [2, 6, 12] + [v for k in range(20) for v in (128 + k, 3200 + 40 * k)]
        with open(path, "wb") as f:
            f.write(struct.pack("<%dH" % len(records), *records))
        scan = os.path.join(os.path.dirname(settings_file(run.home, build)), "Oscilloscope", "Scan.tmp")
        recording(run, scan, "while the page is live")
        windows = set(mapped(d, root))
        click(d, *at(*OPEN_BUTTON))
        # "save the data?" about the working file (a window without a title): No.
        question, _ = new_window(d, root, windows, 10)
        if question is None:
            fail("the Open button did not ask about the working file")
        if not wait_until(lambda: has_focus(d, question), 10):
            fail("the question about the working file did not take the keyboard")
        key(d, "Escape", pause=0)
        dialog, _ = new_window(d, root, windows | {question}, 10)
        if dialog is None:
            fail("the Open button opened no file dialog")
        if not wait_until(lambda: has_focus(d, dialog), 10):
            fail("the file dialog did not take the keyboard")
        type_text(d, path)
        key(d, "Return", pause=0)
        if not wait_until(lambda: colour_count(d, root, rows, AQUA) > 200, 15, step=0.2):
            steady_shot(d, root, attrs, os.path.join(out, "obd_playback.png"))
            fail("the played-back rows are not aqua")
        steady_shot(d, root, attrs, os.path.join(out, "obd_playback.png"))

        # "Close file": the live rows come back and the working file records again.
        click(d, *at(*OPEN_BUTTON))
        if not wait_until(lambda: colour_count(d, root, rows, LIME) > 200, 15, step=0.2):
            fail("no row turned lime again after the played-back file was closed")
        recording(run, scan, "after the played-back file was closed")
    print("OBD rows and settings from outside: ok", flush=True)


def size_of(path):
    """The file's size; -1 while it is missing."""
    try:
        return os.path.getsize(path)
    except OSError:
        return -1


def recording(run, scan, when):
    """The working file exists and grows with the next status replies."""
    if not wait_until(lambda: size_of(scan) > 0, 10):
        fail("no Scan.tmp %s" % when)
    before = size_of(scan)
    run.wait_more_polls(4, 15)
    if size_of(scan) <= before:
        fail("Scan.tmp stays at %d bytes %s" % (size_of(scan), when))
    print("Scan.tmp records %s: %d -> %d bytes" % (when, before, size_of(scan)), flush=True)


if __name__ == "__main__":
    main()
