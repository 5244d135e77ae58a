#!/usr/bin/env python3
"""The test windows and the injection-type detection from outside, on an X server (run it under
xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/diagnostics/xvfb_test_windows_check.py \
        <build folder> <folder for the pictures>

One start of tools/simulate --no-build with a temporary HOME and a program folder of its own (the
service mode turns the link trace on, which writes there), the program in the service mode (its
hidden word) against a simulator whose engine runs at about 4000 rpm (moving by a few per cent) and
whose injection-type detection finds group injection:

1. Tools, Test drive: the acceleration timer. Its time panel turns red while the engine runs above
   the window's 4000 rpm; the simulator's engine stopped, the panel turns light yellow (ready for a
   run); started again, the run is timed and ends above 4000 rpm in light red (drive_*.png).
2. About, Rx Tx data: the frame monitor fills its frame fields from the traffic; "EE" reads 32 bytes
   of the controller's memory (the simulator's log) and shows them (rxtx.png).
3. F2, page 6, the detection button: the detection window comes up, the simulator is told to detect
   (control word 1), the group panel lights lime once the controller has finished and the
   parameters were read back (detect_result.png), the detection is ended (control word 0) and the
   window closes by itself a few seconds later.
The temperature list and the ratio window have no visible way in (their indicator buttons stay
hidden in the indicator column); they are pictured in process. Uses only libX11 and libXtst.
"""
import ctypes, os, signal, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
from xvfb_pages_check import (click, count_colour, fail, grab, key, painted, steady_shot, wait_until,  # noqa: E402
                              window_titled, x11)
from xvfb_session import close_menus, open_first_menu, step_right  # noqa: E402
from xvfb_simulated import (arguments, config_icon, design_point, open_config, open_display,  # noqa: E402
                            own_program_folder, read_text, simulated_program)


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("client", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


x11.XInternAtom.restype, x11.XInternAtom.argtypes = ctypes.c_ulong, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]


def close_window(d, root, window, title):
    """Asks a window to close as a window manager's close button does (WM_DELETE_WINDOW); waits until
    it has gone."""
    event = XEvent()
    event.client.type = 33   # ClientMessage
    event.client.window = window
    event.client.message_type = x11.XInternAtom(d, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    event.client.data[0] = x11.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(d, window, 0, 0, ctypes.byref(event))
    x11.XSync(d, 0)
    if not wait_until(lambda: window_titled(d, root, title)[0] is None, 10):
        fail(f"the window {title!r} did not close")


SERVICE_WORD = "QX7391"
DRIVE_TITLE, RXTX_TITLE, DETECT_TITLE = "Test drive", "RxTx Data", "Injection type detection"
# The time panel's colours (Windows values 0x00BBGGRR given as RGB).
READY, RUNNING, STOPPED = (0xFF, 0xFF, 0x80), (0x9F, 0xFE, 0x01), (0xFF, 0x8C, 0x8C)
LIME = (0x00, 0xFF, 0x00)


def colour_pixels(d, root, attrs, rgb, top=0, bottom=None, left=0):
    """Pixels of colour rgb in the window's area between the rows top and bottom, right of left."""
    raw, stride = grab(d, root, attrs)
    if raw is None:
        return 0
    bottom = attrs.height if bottom is None else bottom
    return count_colour(raw[:bottom * stride], stride, attrs.width, bottom, rgb, left, top)


def dark_pixels(d, root, attrs, left, top, width, height):
    """Nearly black pixels (text) in a part of the window."""
    raw, stride = grab(d, root, attrs)
    if raw is None:
        return 0
    n = 0
    for y in range(top, top + height):
        line = raw[y * stride + left * 4: y * stride + (left + width) * 4]
        n += sum(1 for x in range(0, len(line), 4) if line[x] < 90 and line[x + 1] < 90 and line[x + 2] < 90)
    return n


def menu_item(d, root, main_window, attrs, menu, items, n):
    """Opens the first menu with a click, walks right to the menu-th menu (0: File), checks that it
    drops down `items` items (its height against the first menu's seven) and clicks the n-th."""
    shown = open_first_menu(d, root, main_window, attrs)
    first = shown[1].height / 7.0   # File: seven items of one height
    for _ in range(menu):
        shown = step_right(d, root, main_window, attrs, shown)
    if shown is None or abs(shown[1].height / first - items) > 0.5:
        fail(f"menu {menu} of the menu bar does not drop down {items} items")
    menu_area = shown[1]
    click(d, menu_area.x + 30, menu_area.y + round(menu_area.height * (2 * n - 1) / (2 * items)))


def open_window(d, root, main_window, attrs, menu, items, n, title):
    """The n-th item of a menu of the menu bar opens the window of that title: (window, attributes)."""
    for _ in range(3):
        menu_item(d, root, main_window, attrs, menu, items, n)
        if wait_until(lambda: window_titled(d, root, title)[0] is not None, 10):
            window, w = window_titled(d, root, title)
            x11.XRaiseWindow(d, window)
            x11.XSync(d, 0)
            painted(d, root, w)
            print(f"{title}: {w.width} x {w.height} at {w.x}, {w.y}", flush=True)
            return window, w
        close_menus(d, root, main_window, attrs)
    fail(f"the menu did not open the window {title!r}")


def drive_test(run, d, root, main_window, attrs, out):
    run.writes.idle("the test drive window")
    window, w = open_window(d, root, main_window, attrs, 5, 11, 7, DRIVE_TITLE)   # Tools
    panel = (130, 230)   # Panel_Drive_Time's rows
    if not wait_until(lambda: colour_pixels(d, root, w, STOPPED, *panel) > 2000, 20):
        fail("the time panel did not turn light red with the engine above 4000 rpm")
    steady_shot(d, root, w, os.path.join(out, "drive_above.png"))
    os.kill(run.sim, signal.SIGRTMIN + 4)    # the engine stops
    if not wait_until(lambda: colour_pixels(d, root, w, READY, *panel) > 2000, 20):
        fail("the time panel did not turn light yellow with the engine stopped")
    steady_shot(d, root, w, os.path.join(out, "drive_ready.png"))
    os.kill(run.sim, signal.SIGRTMIN + 4)    # and runs again
    seen = {"running": False}

    def ended():
        if colour_pixels(d, root, w, RUNNING, *panel) > 2000:
            seen["running"] = True
        return colour_pixels(d, root, w, STOPPED, *panel) > 2000

    if not wait_until(ended, 30, step=0.1):
        fail("the timed run did not end above 4000 rpm")
    steady_shot(d, root, w, os.path.join(out, "drive_done.png"))
    print("drive test: ready, " + ("timed, " if seen["running"] else "") + "ended", flush=True)
    close_window(d, root, window, DRIVE_TITLE)


def memory_reads(log_path):
    """The simulator's notes of 32-byte memory reads at either family's address (0xFC20, 0x00E0)."""
    text = read_text(log_path)
    return text.count("memory 32 bytes at 64544") + text.count("memory 32 bytes at 224")


def rxtx(run, d, root, main_window, attrs, out):
    run.writes.idle("the frame monitor")
    window, w = open_window(d, root, main_window, attrs, 8, 6, 6, RXTX_TITLE)   # About
    # The frame fields fill from the traffic while the trace is on (the service word turns it on).
    if not wait_until(lambda: dark_pixels(d, root, w, 124, 26, 420, 16) > 30, 15):
        fail("the frame monitor's sent-frame field stayed empty")
    before = memory_reads(run.log_path)
    click(d, w.x + 32, w.y + 314)   # "EE"
    if not wait_until(lambda: memory_reads(run.log_path) > before, 15):
        fail("EE read no 32 bytes of the controller's memory:\n" + read_text(run.log_path)[-1500:])
    if not wait_until(lambda: dark_pixels(d, root, w, 58, 300, 480, 36) > 100, 15):
        fail("the memory read does not show in the frame monitor")
    steady_shot(d, root, w, os.path.join(out, "rxtx.png"))
    close_window(d, root, window, RXTX_TITLE)


def detection(run, d, root, main_window, attrs, out):
    at = design_point(attrs)
    open_config(d, main_window, at)
    click(d, *config_icon(at, 6))
    lines_before = len(read_text(run.log_path).splitlines())
    run.writes.action("the detection button", {34, 50, 53})
    click(d, *at(*DETECT_BUTTON))
    if not wait_until(lambda: window_titled(d, root, DETECT_TITLE)[0] is not None, 15):
        fail("the detection button did not open the detection window")
    # Control word 1 tells the controller to detect.
    if not wait_until(lambda: any(line.endswith("control word 1")
                                  for line in read_text(run.log_path).splitlines()[lines_before:]), 15):
        fail("the detection sent no control word 1")
    # The group panel (the second of the three right of the spinner, 33 high from 48) lights lime.
    # The window is placed over the main window once shown: its place is asked each time.
    def lime(top, bottom):
        w = window_titled(d, root, DETECT_TITLE)[1]
        return colour_pixels(d, root, w, LIME, top, bottom, 132) if w is not None else 0

    if not wait_until(lambda: lime(48, 81) > 3000, 20):
        fail("the detection window did not light the group panel")
    w = window_titled(d, root, DETECT_TITLE)[1]
    print(f"{DETECT_TITLE}: {w.width} x {w.height} at {w.x}, {w.y}", flush=True)
    steady_shot(d, root, w, os.path.join(out, "detect_result.png"))
    if lime(8, 41) or lime(88, 121):
        fail("another panel than the group panel is lit")
    if not wait_until(lambda: window_titled(d, root, DETECT_TITLE)[0] is None, 15):
        fail("the detection window did not close after the result")
    notes = [line for line in read_text(run.log_path).splitlines()[lines_before:] if "control word" in line]
    if not notes or not notes[-1].endswith("control word 0"):
        fail("the detection was not ended with control word 0: " + "; ".join(notes))


# The detection button below the petrol-injection groups of configuration page 6 (a design point of
# the root panel).
DETECT_BUTTON = (484, 341)


def main():
    real_build, out = arguments()
    d, root = open_display()
    # The service word turns the link trace on: its log lands in a program folder of the check's own.
    with own_program_folder(real_build, "orvix_test_windows_") as build, \
            simulated_program(build, sim_args=["--rpm", "4000", "--detect", "group"],
                              program_args=[SERVICE_WORD], writes_judged=True) as run:
        main_window, attrs = run.main_window(d, root, 30)
        run.wait_polling(3, 40)
        if run.sim is None:
            fail("no controller-sim under tools/simulate")
        drive_test(run, d, root, main_window, attrs, out)
        rxtx(run, d, root, main_window, attrs, out)
        detection(run, d, root, main_window, attrs, out)
    print("test windows from outside: ok", flush=True)


if __name__ == "__main__":
    main()
