#!/usr/bin/env python3
"""Looks at the real program from outside on an X server (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/mainwindow/xvfb_pages_check.py \
        "<build>/program/ORVIX 5" <folder for the pictures> [<build>/tests/mainwindow_tests]

Starts the program in its program folder with a temporary HOME, finds the main window, raises it,
reports its size, presses F1 .. F6 through the XTest extension and saves a picture of the window
after each key (page_F1.png .. page_F6.png) and one at the start; every page must look different.
The errors page (F5) must show the range-check legend in the lower right of the window: its error,
warning and normal swatches in the default colours.
Then it starts the program again with a settings file that asks for an unknown page, a column
side that is no boolean and a window far larger than the screen, off its top left corner: the
window must open fully on the screen (bad_settings.png). Given the main window's test program,
it last runs its picture of the indicator column with the injector load, spread and jet gauges
drawn from a plausible idle reply, on the same X server (gauges_column.png). Uses only libX11 and
libXtst.
Exits with a message and status 1 when a check fails.
"""
import ctypes, os, struct, subprocess, sys, time, zlib

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
V, U, I, UL = ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong
# Windows come and go while the tree is read: an X error about a window that has just gone is
# expected and ignored (the default handler would end the process). Calls on such a window leave
# their outputs zero, so a vanished window reads as unmapped.
X_Error_Handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ignore_x_errors = X_Error_Handler(lambda display, event: 0)
x11.XSetErrorHandler.argtypes = [X_Error_Handler]
x11.XSetErrorHandler(ignore_x_errors)
x11.XOpenDisplay.restype, x11.XOpenDisplay.argtypes = V, [ctypes.c_char_p]
x11.XDefaultRootWindow.restype, x11.XDefaultRootWindow.argtypes = UL, [V]
x11.XGetImage.restype, x11.XGetImage.argtypes = V, [V, UL, I, I, U, U, UL, I]
x11.XStringToKeysym.restype, x11.XStringToKeysym.argtypes = UL, [ctypes.c_char_p]
x11.XKeysymToKeycode.restype, x11.XKeysymToKeycode.argtypes = ctypes.c_ubyte, [V, UL]
x11.XQueryTree.argtypes = [V, UL, ctypes.POINTER(UL), ctypes.POINTER(UL), ctypes.POINTER(ctypes.POINTER(UL)),
                           ctypes.POINTER(U)]
x11.XFetchName.argtypes = [V, UL, ctypes.POINTER(ctypes.c_char_p)]
x11.XRaiseWindow.argtypes = [V, UL]
x11.XSync.argtypes = [V, I]
x11.XGetInputFocus.argtypes = [V, ctypes.POINTER(UL), ctypes.POINTER(I)]
x11.XFree.argtypes = [V]
x11.XFlush.argtypes = [V]
xtst.XTestFakeKeyEvent.argtypes = [V, U, I, UL]
xtst.XTestFakeButtonEvent.argtypes = [V, U, I, UL]
xtst.XTestFakeMotionEvent.argtypes = [V, I, I, I, UL]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", I), ("y", I), ("width", I), ("height", I), ("border_width", I), ("depth", I),
                ("visual", V), ("root", UL), ("c_class", I), ("bit_gravity", I), ("win_gravity", I),
                ("backing_store", I), ("backing_planes", UL), ("backing_pixel", UL), ("save_under", I),
                ("colormap", UL), ("map_installed", I), ("map_state", I), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", I), ("screen", V)]


class XImage(ctypes.Structure):
    _fields_ = [("width", I), ("height", I), ("xoffset", I), ("format", I), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", I), ("bitmap_unit", I), ("bitmap_bit_order", I), ("bitmap_pad", I), ("depth", I),
                ("bytes_per_line", I), ("bits_per_pixel", I)]


x11.XGetWindowAttributes.argtypes = [V, UL, ctypes.POINTER(XWindowAttributes)]



def mapped_windows(d, root):
    """(title, window, attributes) of every mapped top-level window that has a title."""
    r, p, children, n = UL(), UL(), ctypes.POINTER(UL)(), U()
    x11.XQueryTree(d, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(children), ctypes.byref(n))
    found = []
    for i in range(n.value):
        name = ctypes.c_char_p()
        attrs = XWindowAttributes()
        x11.XGetWindowAttributes(d, children[i], ctypes.byref(attrs))
        if attrs.map_state == 2 and x11.XFetchName(d, children[i], ctypes.byref(name)) and name.value:
            found.append((name.value.decode("latin-1"), children[i], attrs))
    return found


def window_titled(d, root, title):
    """(window, attributes) of the mapped top-level window of that title; (None, None) when none."""
    for t, window, attrs in mapped_windows(d, root):
        if t == title:
            return window, attrs
    return None, None


def key(d, name, times=1, pause=0.1):
    """Presses and releases the key of a keysym name, `times` times, paced for the program to follow."""
    code = x11.XKeysymToKeycode(d, x11.XStringToKeysym(name.encode()))
    for _ in range(times):
        xtst.XTestFakeKeyEvent(d, code, 1, 0)
        xtst.XTestFakeKeyEvent(d, code, 0, 0)
        x11.XSync(d, 0)
        time.sleep(pause)


def click(d, x, y):
    """A left click at a point of the screen."""
    xtst.XTestFakeMotionEvent(d, -1, x, y, 0)
    xtst.XTestFakeButtonEvent(d, 1, 1, 0)
    xtst.XTestFakeButtonEvent(d, 1, 0, 0)
    x11.XSync(d, 0)



def program_pid(parent):
    """The program started by tools/simulate: the child of the script that is not controller-sim."""
    end = time.monotonic() + 30   # the script starts the simulator first; a busy machine is slow
    while time.monotonic() < end:
        try:
            with open(f"/proc/{parent}/task/{parent}/children") as f:
                children = f.read().split()
        except OSError:
            children = []
        for child in children:
            try:
                with open(f"/proc/{child}/comm") as f:
                    if f.read().strip().startswith("ORVIX"):
                        return int(child)
            except OSError:
                pass
        time.sleep(0.1)
    return None


def save_png(path, width, height, raw, stride):
    rows = []
    for r in range(height):
        line = raw[r * stride: r * stride + width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
        rows.append(b"\0" + bytes(rgb))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))


SCREEN_W, SCREEN_H = 1280, 1024


# Set once a check has failed: what it leaves behind for a look (a frame log, a HOME) is kept.
FAILED = False


def fail(message):
    global FAILED
    FAILED = True
    print("FAILED: " + message)
    sys.exit(1)


def wait_until(done, timeout, step=0.05):
    """Polls done() until it is true (True) or timeout seconds have passed (False)."""
    end = time.monotonic() + timeout
    while True:
        if done():
            return True
        if time.monotonic() >= end:
            return False
        time.sleep(step)


def grab(d, root, attrs):
    image = x11.XGetImage(d, root, attrs.x, attrs.y, attrs.width, attrs.height, 0xFFFFFFFF, 2)
    if not image:
        return None, 0
    image = ctypes.cast(image, ctypes.POINTER(XImage)).contents
    return ctypes.string_at(image.data, image.bytes_per_line * attrs.height), image.bytes_per_line


def hold_still(d, root, attrs, timeout=5.0):
    """Grabs the area until two grabs 0.1 s apart agree (the painting is done) or timeout seconds
    have passed; returns whether it held still and the last grab (bytes, bytes per line)."""
    last = [(None, 0)]  # the first call only grabs: nothing to compare with yet

    def same_as_last():
        now = grab(d, root, attrs)
        same = now[0] is not None and now[0] == last[0][0]
        last[0] = now
        return same

    still = wait_until(same_as_last, timeout, step=0.1)
    return still, last[0]


def steady_shot(d, root, attrs, path, timeout=5.0):
    """Saves a picture of the area once it holds still (hold_still); a window that never holds still
    is saved as last grabbed after timeout seconds. Returns the bytes."""
    _, (raw, line) = hold_still(d, root, attrs, timeout)
    if raw is not None:
        save_png(path, attrs.width, attrs.height, raw, line)
    return raw


def changed_shot(d, root, attrs, path, before, timeout=20.0):
    """Waits until the area shows something else than before (the bytes of a grab made before the
    last input: the program has followed it), then saves it once it holds still (steady_shot).
    Returns the bytes; they equal before when nothing changed within timeout."""
    wait_until(lambda: grab(d, root, attrs)[0] != before, timeout)
    return steady_shot(d, root, attrs, path)


def wait_changed(d, root, attrs, before, timeout=20.0):
    """Waits until the area shows something else than before (the bytes of an earlier grab) and
    then holds still; answers whether it changed."""
    if not wait_until(lambda: grab(d, root, attrs)[0] != before, timeout):
        return False
    hold_still(d, root, attrs)
    return True


def painted(d, root, attrs, timeout=10.0):
    """A window just mapped or raised: waits until its area shows more than one colour (the program
    has painted it) and holds still; answers whether it did."""
    def some_colours():
        raw = grab(d, root, attrs)[0]
        return raw is not None and raw.count(raw[:4]) * 4 != len(raw)

    if not wait_until(some_colours, timeout):
        return False
    return hold_still(d, root, attrs)[0]


def painted_shot(d, root, attrs, path, timeout=10.0):
    """painted(), then the area saved once it holds still (steady_shot). Returns the bytes."""
    painted(d, root, attrs, timeout)
    return steady_shot(d, root, attrs, path)


def overlapped(d, root, window, attrs):
    """Some mapped top-level window stacked above window covers part of its area."""
    r, p, children, n = UL(), UL(), ctypes.POINTER(UL)(), U()
    x11.XQueryTree(d, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(children), ctypes.byref(n))
    stack = [children[i] for i in range(n.value)]   # bottom first
    if window not in stack:
        return False
    for other in stack[stack.index(window) + 1:]:
        a = XWindowAttributes()
        x11.XGetWindowAttributes(d, other, ctypes.byref(a))
        if a.map_state == 2 and a.x < attrs.x + attrs.width and attrs.x < a.x + a.width \
                and a.y < attrs.y + attrs.height and attrs.y < a.y + a.height:
            return True
    return False


def raise_window(d, root, window, attrs, timeout=10.0):
    """Raises window; when another window covered part of it, waits until the program has painted
    the uncovered part (the area changes and holds still)."""
    covered = overlapped(d, root, window, attrs)
    before = grab(d, root, attrs)[0] if covered else None
    x11.XRaiseWindow(d, window)
    x11.XSync(d, 0)
    if covered:
        wait_changed(d, root, attrs, before, timeout)


def is_main_title(title):
    """The main window's caption: "ORVIX" at creation, then the program's name, version and date."""
    return title == b"ORVIX" or title.startswith(b"ORVIX ")


def find_main_window(d, root, timeout):
    """The largest mapped top-level window with the main window's caption once the start-up splash
    has closed, waiting up to timeout seconds."""
    end = time.time() + timeout
    while time.time() < end:
        r, p, children, n = UL(), UL(), ctypes.POINTER(UL)(), U()
        x11.XQueryTree(d, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(children), ctypes.byref(n))
        found, best = None, 0
        for i in range(n.value):
            name = ctypes.c_char_p()
            attrs = XWindowAttributes()
            x11.XGetWindowAttributes(d, children[i], ctypes.byref(attrs))
            if x11.XFetchName(d, children[i], ctypes.byref(name)) and is_main_title(name.value) \
                    and attrs.map_state == 2 and attrs.width * attrs.height > best:
                found, best = children[i], attrs.width * attrs.height
        if found is not None:
            # The start-up splash covers the window's content for a moment and hands over to the
            # port search when it closes: wait until it has gone.
            wait_until(lambda: window_titled(d, root, "Splash")[0] is None, max(0.0, end - time.time()))
            # The start-up scaling runs from a timer: wait until the place has stayed the same
            # for a second by the clock (a busy machine may take a while).
            attrs = XWindowAttributes()
            x11.XGetWindowAttributes(d, found, ctypes.byref(attrs))
            place = [(attrs.x, attrs.y, attrs.width, attrs.height), time.monotonic()]

            def quiet_for_a_second():
                x11.XGetWindowAttributes(d, found, ctypes.byref(attrs))
                now = (attrs.x, attrs.y, attrs.width, attrs.height)
                if now != place[0]:
                    place[:] = [now, time.monotonic()]
                return time.monotonic() - place[1] >= 1.0

            wait_until(quiet_for_a_second, max(0.0, end - time.time()), step=0.05)
            return found, attrs
        time.sleep(0.2)
    return None, None


def has_focus(d, window):
    """The keyboard focus is on window or on a window inside it."""
    focus, revert = UL(), I()
    x11.XGetInputFocus(d, ctypes.byref(focus), ctypes.byref(revert))
    w = focus.value
    if w in (0, 1):  # None, PointerRoot
        return False
    while w != window:
        r, parent, children, n = UL(), UL(), ctypes.POINTER(UL)(), U()
        if not x11.XQueryTree(d, w, ctypes.byref(r), ctypes.byref(parent), ctypes.byref(children), ctypes.byref(n)):
            return False
        if n.value:
            x11.XFree(children)
        if parent.value == r.value:
            return False
        w = parent.value
    return w == window


def on_screen(attrs):
    return attrs.x >= 0 and attrs.y >= 0 and attrs.x + attrs.width <= SCREEN_W and attrs.y + attrs.height <= SCREEN_H


def start(program, home):
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), QT_QPA_PLATFORM="xcb")
    return subprocess.Popen([program], cwd=os.path.dirname(program), env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(proc):
    proc.terminate()  # the program closes on SIGTERM and writes its settings
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def shot(d, root, attrs, path):
    image = ctypes.cast(x11.XGetImage(d, root, attrs.x, attrs.y, attrs.width, attrs.height, 0xFFFFFFFF, 2),
                        ctypes.POINTER(XImage)).contents
    raw = ctypes.string_at(image.data, image.bytes_per_line * attrs.height)
    save_png(path, attrs.width, attrs.height, raw, image.bytes_per_line)
    return raw


def count_colour(raw, stride, width, height, rgb, left, top):
    """Pixels of colour rgb in the part of a grabbed picture right of left and below top."""
    pattern = bytes((rgb[2], rgb[1], rgb[0]))
    n = 0
    for y in range(top, height):
        line = raw[y * stride + left * 4: y * stride + width * 4]
        at = line.find(pattern)
        while at != -1:
            if at % 4 == 0:
                n += 1
            at = line.find(pattern, at + 1)
    return n


def set_keys(ini, values):
    """Rewrites the given keys of a parameter file (key padded to 30 characters, value, " {}")."""
    data = open(ini, "rb").read()
    eol = b"\r\n" if b"\r\n" in data else b"\n"
    wanted = {key.upper() for key in values}  # keys are read without regard to letter case
    lines = [line for line in data.split(eol)
             if not line.strip() or line.split(None, 1)[0].decode("latin-1").upper() not in wanted]
    while lines and lines[-1] == b"":
        lines.pop()
    lines += [key.encode().ljust(29) + b" " + value.encode() + b" {}" for key, value in values.items()]
    open(ini, "wb").write(eol.join(lines) + eol)


def main():
    # The session routines build on this module: taken here, when it runs as the check.
    from xvfb_session import program_arguments, launch, open_display
    program, out, home = program_arguments()
    d, root = open_display()

    # 1. A fresh start: the window, then each page after its key.
    proc, main_window, attrs = launch(d, root, program, home)
    try:
        print(f"main window {attrs.width} x {attrs.height} at {attrs.x}, {attrs.y}")
        if attrs.width < 800 or attrs.height < 540:
            fail("the window is smaller than the design panel")
        x11.XRaiseWindow(d, main_window)
        # A click on the info bar gives the window the keyboard.
        xtst.XTestFakeMotionEvent(d, -1, attrs.x + attrs.width - 100, attrs.y + attrs.height - 10, 0)
        xtst.XTestFakeButtonEvent(d, 1, 1, 0)
        xtst.XTestFakeButtonEvent(d, 1, 0, 0)
        x11.XSync(d, 0)
        # The window has the keyboard once the click reached it.
        if not wait_until(lambda: has_focus(d, main_window), 10):
            fail("the main window did not take the keyboard")
        steady_shot(d, root, attrs, os.path.join(out, "start.png"))
        pages = {}
        for key in ("F1", "F2", "F3", "F4", "F5", "F6"):
            code = x11.XKeysymToKeycode(d, x11.XStringToKeysym(key.encode()))
            xtst.XTestFakeKeyEvent(d, code, 1, 0)
            xtst.XTestFakeKeyEvent(d, code, 0, 0)
            x11.XFlush(d)
            # Waits for the new page to be painted: a picture no page before showed, held still.
            path = os.path.join(out, f"page_{key}.png")
            wait_until(lambda: zlib.crc32(steady_shot(d, root, attrs, path) or b"") not in pages.values(), 10)
            pages[key] = zlib.crc32(steady_shot(d, root, attrs, path) or b"")
            if key == "F5":
                errors_page = grab(d, root, attrs)
        if len(set(pages.values())) != 6:
            fail("some page keys showed the same picture: " + str(pages))
        # The errors page: the legend's swatches stand between the threshold editors.
        raw, stride = errors_page
        for name, rgb in (("error", (255, 0, 0)), ("warning", (255, 255, 0)), ("normal", (0, 255, 0))):
            n = count_colour(raw, stride, attrs.width, attrs.height, rgb, attrs.width * 45 // 100, attrs.height * 45 // 100)
            print(f"errors page: {n} pixels of the {name} swatch")
            if n < 200:
                fail(f"the errors page shows no range legend ({name} swatch)")
    finally:
        stop(proc)

    # 2. Bad settings: an unknown page, a column side that is no boolean, a window far larger
    # than the screen above and left of it.
    inis = [os.path.join(r, f) for r, _, files in os.walk(home) for f in files if f.endswith(".ini")]
    if not inis:
        fail("the program wrote no settings file")
    set_keys(inis[0], {"Page_Number": "9", "IND_Location": "7", "Full_Screen": "False",
                       "Position_Left": "-3000", "Position_Top": "-2000",
                       "Position_Width": "5000", "Position_Height": "4000"})
    proc, main_window, attrs = launch(d, root, program, home, what="no main window with bad settings")
    try:
        # The scaling comes from a timer after the first showing; give a busy machine time.
        # The attributes are read into this module's own record: launch() answers one of the
        # session module's, which ctypes takes for another type.
        now = XWindowAttributes()

        def placed():
            x11.XGetWindowAttributes(d, main_window, ctypes.byref(now))
            return on_screen(now)

        if not on_screen(attrs):
            wait_until(placed, 20, step=0.2)
            attrs = now
        print(f"bad settings: main window {attrs.width} x {attrs.height} at {attrs.x}, {attrs.y}")
        if attrs.x < 0 or attrs.y < 0 or attrs.x + attrs.width > SCREEN_W or attrs.y + attrs.height > SCREEN_H:
            fail("the window is not fully on the screen")
        shot(d, root, attrs, os.path.join(out, "bad_settings.png"))
        if attrs.width < 400 or attrs.height < 270:
            fail("the window is below its minimum size")
    finally:
        stop(proc)

    # 3. The indicator column with its gauges drawn from live values.
    if len(sys.argv) > 3:
        picture = os.path.join(out, "gauges_column.png")
        if os.path.exists(picture):
            os.remove(picture)
        env = dict(os.environ, HOME=home, QT_QPA_PLATFORM="xcb", ORVIX_GAUGES_PICTURE=picture)
        run = subprocess.run([os.path.abspath(sys.argv[3]), "--gtest_filter=Gauges_Test.IndicatorColumnWithTheGauges"],
                             env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        if run.returncode != 0:
            print(run.stdout.decode(errors="replace"))
            fail("the indicator column with its gauges could not be drawn")
        if not os.path.exists(picture) or os.path.getsize(picture) < 1000:
            fail("no picture of the indicator column with its gauges")
        with open(picture, "rb") as f:
            width, height = struct.unpack(">II", f.read(24)[16:24])
        print(f"indicator column {width} x {height}")
        if width < 168 or height < 540:
            fail("the picture of the indicator column is smaller than the column")
    print("OK")


if __name__ == "__main__":
    main()
