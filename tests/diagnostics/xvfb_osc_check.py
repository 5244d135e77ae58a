#!/usr/bin/env python3
"""The oscilloscope page from outside, on an X server (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/diagnostics/xvfb_osc_check.py \
        <build folder> <folder for the pictures>

Runs tools/simulate --no-build --steady with a temporary HOME. F4 shows the oscilloscope page; its
Start button records while the program polls (osc_recording.png), Stop opens the recording on
screen 1. The recording and its channel map are checked byte for byte: whole blocks of 800 words,
every sample of the steady simulator the same until the zero padding, the default map in CR LF
lines. A second recording in the same minute gets the suffix "_2"; the first is opened on screen 2
beside it (osc_two_recordings.png); screen 2 closed, the measure cursor goes on (osc_measure.png).
Uses only libX11 and libXtst.
"""
import os, struct, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "config"))
from xvfb_pages_check import (click, fail, has_focus, grab, key, mapped_windows, steady_shot,  # noqa: E402
                              wait_changed, wait_until)
from xvfb_car_files_check import type_text  # noqa: E402
from xvfb_simulated import (arguments, design_point, open_display, open_page, panel_area,  # noqa: E402
                            simulated_program)

# Panel_OSC at (168, 0); its file bar at (2, 424) inside it.
BAR_X, BAR_Y = 168 + 2, 424
BEGIN = (BAR_X + 523 + 50, BAR_Y + 45 + 10)
LOAD_2 = (BAR_X + 418 + 40, BAR_Y + 5 + 18)
CLOSE_2 = (BAR_X + 506 + 6, BAR_Y + 5 + 6)
MEASURE = (BAR_X + 523 + 7, BAR_Y + 17 + 7)
CP_DEFAULT = b"[Tag]\r\n" + b"".join(b"%d=%d\r\n" % (n, n) for n in range(1, 9))


def recordings(home):
    """The .osc files below home, oldest name first."""
    found = []
    for folder, _, files in os.walk(home):
        found += [os.path.join(folder, f) for f in files if f.endswith(".osc")]
    return sorted(found)


def samples_of(path):
    data = open(path, "rb").read()
    return data, [struct.unpack_from("<8h", data, i) for i in range(0, len(data) - len(data) % 16, 16)]


def check_recording(path):
    data, samples = samples_of(path)
    if not data or len(data) % 1600:
        fail("%s holds %d bytes, not whole blocks of 800 words" % (path, len(data)))
    real = [s for s in samples if any(s)]
    if len(real) < 5:
        fail("%s holds %d samples with values" % (path, len(real)))
    # The injection times alone may read 0: petrol times that never change are taken for an engine
    # that stopped injecting, and the link clears them every two seconds.
    first = max(real, key=lambda s: s[1])

    def same(s):
        return s == first or (s[0] == first[0] and s[3:] == first[3:] and s[1:3] == (0, 0))
    if samples[:len(real)] != real or not all(same(s) for s in real):
        fail("the steady simulator's samples differ in %s: %s" % (path, sorted(set(real))[:4]))
    if not 1 <= len(samples) - len(real) <= 100:
        fail("%s ends with %d zero samples" % (path, len(samples) - len(real)))
    cp = path[:-4] + ".cp"
    if open(cp, "rb").read() != CP_DEFAULT:
        fail("%s holds %r" % (cp, open(cp, "rb").read()))
    print("recording", os.path.basename(path), len(samples), "samples, each", real[0], flush=True)


def main():
    build, out = arguments()
    d, root = open_display()
    with simulated_program(build, sim_args=["--steady"], writes_judged=True) as run:
        window, attrs = run.main_window(d, root, 20)
        run.wait_polling(10, 30)  # the injection times' means are full by then
        at = design_point(attrs)
        open_page(d, window, at, "F4", "oscilloscope page")
        area = panel_area(at)

        # A recording registers the car file it is named after: a car the controller holds no
        # number of gets its ID.
        run.writes.action("Start", {45})
        click(d, *at(*BEGIN))
        if not wait_until(lambda: len(recordings(run.home)) == 1, 10):
            fail("Start made no recording")
        run.wait_more_polls(30, 30)
        steady_shot(d, root, attrs, os.path.join(out, "osc_recording.png"))
        click(d, *at(*BEGIN))
        first = recordings(run.home)[0]
        if not wait_until(lambda: os.path.getsize(first) > 0, 10):
            fail("Stop wrote nothing")
        check_recording(first)

        # The same minute again.
        run.writes.action("Start again", {45})
        click(d, *at(*BEGIN))
        if not wait_until(lambda: len(recordings(run.home)) == 2, 10):
            fail("the second recording made no file of its own")
        run.wait_more_polls(15, 30)
        click(d, *at(*BEGIN))
        second = [p for p in recordings(run.home) if p != first][0]
        # Within the same minute the name takes a suffix; a minute later it needs none.
        if os.path.basename(second).startswith(os.path.basename(first)[:-4]) and not second.endswith(
                os.path.basename(first)[:-4] + "_2.osc"):
            fail("the second recording of the minute is %s" % second)
        if not wait_until(lambda: os.path.getsize(second) > 0, 10):
            fail("the second Stop wrote nothing")
        check_recording(second)

        # The first on screen 2: the file dialog takes its path.
        windows = {w for _, w, _ in mapped_windows(d, root)}
        click(d, *at(*LOAD_2))
        if not wait_until(lambda: {w for _, w, _ in mapped_windows(d, root)} - windows, 10):
            fail("the second load button opened no file dialog")
        dialog = ({w for _, w, _ in mapped_windows(d, root)} - windows).pop()
        if not wait_until(lambda: has_focus(d, dialog), 10):  # its name field takes the keyboard
            fail("the file dialog did not take the keyboard")
        before = grab(d, root, area)[0]
        type_text(d, first)
        key(d, "Return", pause=0)
        if not wait_until(lambda: not {w for _, w, _ in mapped_windows(d, root)} - windows, 10):
            fail("the file dialog stayed open")
        if not wait_changed(d, root, area, before, 10):
            fail("the first recording did not open on screen 2")
        steady_shot(d, root, attrs, os.path.join(out, "osc_two_recordings.png"))

        # Screen 2 closed, the measure cursor on.
        click(d, *at(*CLOSE_2))
        before = grab(d, root, area)[0]
        click(d, *at(*MEASURE))
        if not wait_changed(d, root, area, before, 10):
            fail("the measure cursor did not come")
        steady_shot(d, root, attrs, os.path.join(out, "osc_measure.png"))
    print("oscilloscope from outside: ok", flush=True)


if __name__ == "__main__":
    main()
