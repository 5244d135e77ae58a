#!/usr/bin/env python3
"""Looks at the start-up splash of the real program from outside on an X server (run it under
xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/mainwindow/xvfb_splash_check.py \
        "<build>/program/ORVIX 5" <folder for the pictures>

Starts the program in its program folder with a temporary HOME and waits for the splash (the
borderless window "Splash"): it must be the stock picture's 500 x 250, show a drawn picture (light
text over a dark ground) and, while it shows, come to sit centred on the main window. The picture is saved as splash.png.
The splash must close by itself within a few seconds, and after it the port search's message
("Message") must show, and the welcome sound must have opened the program's sound module. Uses
only libX11.
Exits with a message and status 1 when a check fails.
"""
import ctypes, os, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb_pages_check import (XWindowAttributes, fail, grab, is_main_title, mapped_windows, save_png,  # noqa: E402
                              start, stop, wait_until, window_titled, x11)


def shades(raw, stride, width, height):
    """Counts of light and dark pixels of a grabbed picture (every second pixel of every second row)."""
    light = dark = 0
    for y in range(0, height, 2):
        row = raw[y * stride: y * stride + width * 4]
        for x in range(0, width * 4, 8):
            grey = (row[x] + row[x + 1] + row[x + 2]) // 3
            light += grey > 200
            dark += grey < 60
    return light, dark


def mapped_files(pid):
    """The files mapped into the process (its libraries among them)."""
    try:
        with open(f"/proc/{pid}/maps", encoding="utf-8", errors="replace") as maps:
            return {line.split(None, 5)[5].strip() for line in maps if len(line.split(None, 5)) == 6}
    except OSError:
        return set()


def main():
    program, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    for stale in ("splash.png",):
        if os.path.exists(os.path.join(out, stale)):
            os.remove(os.path.join(out, stale))
    home = tempfile.mkdtemp()
    d = x11.XOpenDisplay(None)
    if not d:
        fail("no X display")
    root = x11.XDefaultRootWindow(d)

    proc = start(program, home)
    try:
        found = {}

        def splash_shown():
            window, attrs = window_titled(d, root, "Splash")
            if window is not None:
                found["window"], found["attrs"] = window, attrs
            return window is not None

        if not wait_until(splash_shown, 30):
            fail("no splash at start")
        splash, attrs = found["window"], found["attrs"]
        print(f"splash {attrs.width} x {attrs.height} at {attrs.x}, {attrs.y}")
        if (attrs.width, attrs.height) != (500, 250):
            fail("the splash is not the stock picture's size")
        # Centred on the main window: placed on the window's saved place at once, it follows the
        # window when the start-up scaling places it, all while it shows.
        seen = {}

        def centred():
            mains = [a for t, _, a in mapped_windows(d, root) if is_main_title(t.encode("latin-1"))]
            now = XWindowAttributes()
            x11.XGetWindowAttributes(d, splash, ctypes.byref(now))
            if not mains or now.map_state != 2:
                return False
            main_attrs = max(mains, key=lambda a: a.width * a.height)
            seen["splash"] = (now.x + now.width // 2, now.y + now.height // 2)
            seen["main"] = (main_attrs.x + main_attrs.width // 2, main_attrs.y + main_attrs.height // 2)
            return abs(seen["splash"][0] - seen["main"][0]) <= 2 and abs(seen["splash"][1] - seen["main"][1]) <= 2

        if not wait_until(centred, 10):
            fail(f"the splash is not centred on the main window while it shows: {seen}")
        print(f"splash centre {seen['splash']}, main window centre {seen['main']}")

        # The picture, taken where the splash now sits, raised above the main window that maps
        # after it, once two grabs in a row agree.
        now = XWindowAttributes()
        x11.XGetWindowAttributes(d, splash, ctypes.byref(now))
        x11.XRaiseWindow(d, splash)
        x11.XSync(d, 0)
        last = [grab(d, root, now)]

        def still():
            time.sleep(0.05)
            x11.XRaiseWindow(d, splash)
            x11.XSync(d, 0)
            grabbed = grab(d, root, now)
            same = grabbed[0] is not None and grabbed[0] == last[0][0]
            last[0] = grabbed
            return same

        wait_until(still, 0.8, step=0)
        raw, stride = last[0]
        if raw is None:
            fail("the splash could not be grabbed")
        save_png(os.path.join(out, "splash.png"), now.width, now.height, raw, stride)
        light, dark = shades(raw, stride, now.width, now.height)
        print(f"splash picture: {light} light and {dark} dark pixels")
        if light < 200 or dark < 2000:
            fail("the splash shows no drawn picture")

        # It closes by itself, and the port search's message follows.
        if not wait_until(lambda: window_titled(d, root, "Splash")[0] is None, 6):
            fail("the splash did not close")
        if not wait_until(lambda: window_titled(d, root, "Message")[0] is not None, 5):
            fail("no port search message after the splash: " + str([t for t, _, _ in mapped_windows(d, root)]))
        print("splash closed; the port search message shows")

        # The welcome sound plays once the main window shows its content: the program's sound
        # module (and the audio system behind it) is opened then, from the program folder (whose
        # files may be links to the build's, as in the test run's copy of it).
        module = os.path.realpath(os.path.join(os.path.dirname(program), "liborvix_sound.so"))
        if not wait_until(lambda: module in mapped_files(proc.pid), 5):
            fail("the welcome sound did not open the sound module " + module)
        print("the welcome sound opened " + module)
    finally:
        stop(proc)


if __name__ == "__main__":
    main()
