#!/usr/bin/env python3
"""Floating indicator windows seen from outside on an X server (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/mainwindow/xvfb_ico_check.py \
        <build folder> <folder for the pictures>

Runs tools/simulate --no-build with a temporary HOME (the program against the controller
simulator), waits until the program polls, then presses the left mouse button on three indicators
of the main window's column (engine speed, vaporizer pressure, vaporizer temperature). Each press
must open a floating window with the quantity's caption beside the main window. Once the windows
have followed a few replies, a picture of the screen area with the main window and the three
windows is saved (ico_windows.png) and one of each window (ico_<caption>.png); each window must
show more than its ground (digits and trace), and a second picture of each a few seconds later must
differ (the value and the trace follow the engine). Last the program is closed by SIGTERM: the
settings file must then list the three windows with their places.
Uses only libX11 and libXtst.
"""
import os, sys, zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb_pages_check import (XWindowAttributes, click, fail, mapped_windows, shot, steady_shot,  # noqa: E402
                              wait_until, x11)
from xvfb_simulated import arguments, open_display, simulated_program  # noqa: E402

# Indicator rows of the column at design size (800 wide): the label's middle, below the menu bar.
# (caption of the floating window, x, y)
INDICATORS = [("R.P.M.", 30, 28), ("Pressure", 30, 48), ("Temperature", 30, 100)]
MENU_BAR = 20
CAPTIONS = {caption for caption, _, _ in INDICATORS}


def floating_windows(d, root):
    """{caption: (window, attributes)} of the mapped floating windows."""
    return {title: (window, attrs) for title, window, attrs in mapped_windows(d, root) if title in CAPTIONS}


def colours(raw, stride, attrs):
    """Number of different colours in a grabbed picture (sampled), up to 10."""
    seen = set()
    for y in range(0, attrs.height, 2):
        line = raw[y * stride: y * stride + attrs.width * 4]
        for x in range(0, attrs.width * 4, 8):
            seen.add(line[x:x + 3])
            if len(seen) >= 10:
                return 10
    return len(seen)


def main():
    build, out = arguments()
    d, root = open_display()
    with simulated_program(build, writes_judged=True) as run:
        main_window, attrs = run.main_window(d, root, 20)
        run.wait_polling(3, 30)
        scale = attrs.width / 800.0
        for caption, x, y in INDICATORS:
            x11.XRaiseWindow(d, main_window)
            x11.XSync(d, 0)  # the raise reaches the server before the press
            click(d, attrs.x + int(x * scale), attrs.y + MENU_BAR + int((y - MENU_BAR) * scale))
            if not wait_until(lambda: caption in floating_windows(d, root), 10):
                fail(f"a left click on the indicator did not open the floating window \"{caption}\"")
        windows = floating_windows(d, root)
        if len(windows) != 3:
            fail(f"three floating windows expected, found {sorted(windows)}")
        for caption, (window, w_attrs) in windows.items():
            print(f"{caption}: {w_attrs.width} x {w_attrs.height} at {w_attrs.x}, {w_attrs.y}")
            if not (150 <= w_attrs.width <= 400 and 110 <= w_attrs.height <= 320):
                fail(f"the floating window \"{caption}\" has an odd size")
            overlap = w_attrs.x < attrs.x + attrs.width and attrs.x < w_attrs.x + w_attrs.width \
                and w_attrs.y < attrs.y + attrs.height and attrs.y < w_attrs.y + w_attrs.height
            if overlap:
                fail(f"the floating window \"{caption}\" covers the main window")
        # A few replies later: the traces have points.
        run.wait_more_polls(12, 30)
        firsts = {}
        for caption, (window, w_attrs) in windows.items():
            x11.XRaiseWindow(d, window)
            x11.XSync(d, 0)
            name = caption.replace(".", "").replace(" ", "_")
            raw = steady_shot(d, root, w_attrs, os.path.join(out, f"ico_{name}.png"))
            if raw is None:
                fail(f"no picture of \"{caption}\"")
            if colours(raw, len(raw) // w_attrs.height, w_attrs) < 3:
                fail(f"the floating window \"{caption}\" shows nothing but its ground")
            firsts[caption] = zlib.crc32(raw)
        # The screen area of the main window and the three windows together.
        whole = XWindowAttributes()
        whole.x, whole.y = attrs.x, attrs.y
        right = max(w.x + w.width for _, w in windows.values())
        bottom = max([attrs.y + attrs.height] + [w.y + w.height for _, w in windows.values()])
        whole.width, whole.height = right - attrs.x, bottom - attrs.y
        steady_shot(d, root, whole, os.path.join(out, "ico_windows.png"))
        # The values and traces follow the engine.
        for caption, (window, w_attrs) in windows.items():
            if not wait_until(lambda: zlib.crc32(shot(d, root, w_attrs, os.path.join(out, "ico_later.png")))
                              != firsts[caption], 15, step=0.3):
                fail(f"the floating window \"{caption}\" did not follow the live values")
        os.remove(os.path.join(out, "ico_later.png"))
    # The settings file keeps the open windows (quantities 7, 1 and 4) for the next start.
    ini = None
    for folder, _, files in os.walk(run.home):
        for f in files:
            if f.endswith(".ini") and f.startswith("ORVIX"):
                ini = os.path.join(folder, f)
    if ini is None:
        fail("no settings file written")
    text = open(ini, "rb").read().decode("latin-1").upper()
    for q in (7, 1, 4):
        for stem in ("FORM_ICO_FLAG_", "FORM_ICO_LEFT_", "FORM_ICO_TOP_", "FORM_ICO_WIDTH_", "FORM_ICO_HEIGHT_"):
            if f"{stem}{q} " not in text:
                fail(f"the settings file {ini} lacks {stem}{q}: "
                     + " | ".join(line for line in text.splitlines() if "ICO" in line or "POSITION" in line))
    print("OK")


if __name__ == "__main__":
    main()
