#!/usr/bin/env python3
"""The main window on a desktop with a window manager, from outside (CTest runs it once per screen
size, side by side):

    python3 tests/mainwindow/xvfb_desktop_check.py <build folder> <folder for the pictures> 1366x768

Starts an X server of its own at the given size (Xvfb) with openbox managing it, and the program
from a program folder of links of its own with a temporary HOME, no controller:

1. A fresh start (no settings: maximised, the tool window on): the window fills the work area and
   the pages are scaled to it (they reach its bottom, with the design's proportions); the port
   search comes up centred on the main window; the tool window stands at the right edge of the work
   area under the main window's menu bar. E (extended view) and F11 (indicator column to the other
   side) leave the scaled panel where it was: nothing drawn beyond it. Pictures max_start.png,
   max_extended.png, max_column_right.png.
2. The same settings again: the tool window at the same place, the pages at the same scale.
3. A normal start with a stored size and tool-window place: the window's client is the panel
   scaled to the stored width, the tool window where it was stored; E and F11 as above. Pictures
   normal_start.png, normal_extended.png, normal_column_right.png.

Uses only libX11 and libXtst. Exits with a message and status 1 when a check fails.
"""
import ctypes, os, shutil, signal, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb_pages_check import (I, UL, V, XWindowAttributes, click, fail, grab, key, save_png,  # noqa: E402
                              set_keys, wait_until, x11)
from xvfb_simulated import PROGRAM_NAME, own_program_folder  # noqa: E402

x11.XInternAtom.restype, x11.XInternAtom.argtypes = UL, [V, ctypes.c_char_p, I]
x11.XGetWindowProperty.argtypes = [V, UL, UL, ctypes.c_long, ctypes.c_long, I, UL, ctypes.POINTER(UL),
                                   ctypes.POINTER(I), ctypes.POINTER(UL), ctypes.POINTER(UL),
                                   ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte))]
x11.XTranslateCoordinates.argtypes = [V, UL, UL, I, I, ctypes.POINTER(I), ctypes.POINTER(I), ctypes.POINTER(UL)]
x11.XSendEvent.argtypes = [V, UL, I, ctypes.c_long, V]
x11.XCloseDisplay.argtypes = [V]

STEP_TIMEOUT = 20


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", I), ("serial", UL), ("send_event", I), ("display", V), ("window", UL),
                ("message_type", UL), ("format", I), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def atom(d, name):
    return x11.XInternAtom(d, name.encode(), 0)


def cardinals(d, window, name):
    """The 32-bit values of a window property (CARDINAL, WINDOW or ATOM lists); [] when it is not set."""
    kind, fmt, count, after = UL(), I(), UL(), UL()
    data = ctypes.POINTER(ctypes.c_ubyte)()
    if x11.XGetWindowProperty(d, window, atom(d, name), 0, 1024, 0, 0, ctypes.byref(kind), ctypes.byref(fmt),
                              ctypes.byref(count), ctypes.byref(after), ctypes.byref(data)) != 0 or not data:
        return []
    values = [ctypes.cast(data, ctypes.POINTER(ctypes.c_long))[i] for i in range(count.value)] if fmt.value == 32 else []
    x11.XFree(data)
    return values


def title(d, window):
    name = ctypes.c_char_p()
    if x11.XFetchName(d, window, ctypes.byref(name)) and name.value:
        return name.value.decode("latin-1")
    return ""


class Place:
    """A managed window's client rectangle on the screen and its frame's extents."""

    def __init__(self, d, root, window):
        a = XWindowAttributes()
        x11.XGetWindowAttributes(d, window, ctypes.byref(a))
        x, y, child = I(), I(), UL()
        x11.XTranslateCoordinates(d, window, root, 0, 0, ctypes.byref(x), ctypes.byref(y), ctypes.byref(child))
        self.window, self.mapped = window, a.map_state == 2
        self.x, self.y, self.width, self.height = x.value, y.value, a.width, a.height
        extents = cardinals(d, window, "_NET_FRAME_EXTENTS") or [0, 0, 0, 0]
        left, right, top, bottom = extents[:4]
        self.frame = (self.x - left, self.y - top, self.width + left + right, self.height + top + bottom)

    def client(self):
        return (self.x, self.y, self.width, self.height)

    def __repr__(self):
        return "client %d x %d at %d, %d; frame %d x %d at %d, %d" % (
            self.width, self.height, self.x, self.y, self.frame[2], self.frame[3], self.frame[0], self.frame[1])


def clients(d, root):
    """(title, Place) of every window the manager has mapped, in its list's order."""
    found = []
    for w in cardinals(d, root, "_NET_CLIENT_LIST"):
        place = Place(d, root, w)
        if place.mapped:
            found.append((title(d, w), place))
    return found


def client_titled(d, root, wanted):
    for t, place in clients(d, root):
        if wanted(t):
            return place
    return None


def is_main(t):
    return t == "ORVIX" or t.startswith("ORVIX ")


def work_area(d, root):
    values = cardinals(d, root, "_NET_WORKAREA")
    return tuple(values[:4]) if len(values) >= 4 else None


def close_window(d, window):
    """Asks the window to close as its title-bar button does (WM_DELETE_WINDOW)."""
    event = XEvent()
    event.xclient.type = 33   # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = atom(d, "WM_PROTOCOLS")
    event.xclient.format = 32
    event.xclient.data[0] = atom(d, "WM_DELETE_WINDOW")
    x11.XSendEvent(d, window, 0, 0, ctypes.byref(event))
    x11.XSync(d, 0)


class Desktop:
    """An X server of its own at the size asked for, with openbox managing it."""

    def __init__(self, size, home):
        read_fd, write_fd = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", size + "x24",
                                        "-nolisten", "tcp"], pass_fds=(write_fd,),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_fd)
        if not number.strip():
            self.server.kill()
            fail("the X server did not start")
        os.environ["DISPLAY"] = ":" + number.decode().strip()
        self.manager = subprocess.Popen(["openbox"], env=dict(os.environ, HOME=home),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.d = x11.XOpenDisplay(None)
        if not self.d:
            self.stop()
            fail("no X display")
        self.root = x11.XDefaultRootWindow(self.d)
        if not wait_until(lambda: cardinals(self.d, self.root, "_NET_SUPPORTING_WM_CHECK")
                          and work_area(self.d, self.root), STEP_TIMEOUT):
            self.stop()
            fail("openbox did not take the screen")

    def stop(self):
        for proc in (getattr(self, "manager", None), self.server):
            if proc and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()


def start(program, home):
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), QT_QPA_PLATFORM="xcb")
    return subprocess.Popen([program], cwd=os.path.dirname(program), env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(proc):
    proc.send_signal(signal.SIGTERM)   # the program closes and writes its settings
    try:
        proc.wait(15)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        fail("the program did not close on SIGTERM")


def settled_start(desk, program, home, search_expected=False):
    """Starts the program and waits until its main window is up, the splash gone, the port search
    (which a fresh start shows) seen, its place checked and closed, and the windows have held still
    for a second: answers
    (process, main window's Place, tool window's Place or None)."""
    d, root = desk.d, desk.root
    proc = start(program, home)
    if not wait_until(lambda: client_titled(d, root, is_main) is not None, 40):
        stop(proc)
        fail("no main window")
    if search_expected and not wait_until(lambda: client_titled(d, root, lambda t: t == "Find ports") is not None,
                                          STEP_TIMEOUT):
        stop(proc)
        fail("the port search did not come up without a controller: %s" % [t for t, _ in clients(d, root)])
    wait_until(lambda: client_titled(d, root, lambda t: t == "Splash") is None, STEP_TIMEOUT)
    state = {"now": None, "since": time.monotonic()}

    def quiet():
        now = sorted((t, p.frame) for t, p in clients(d, root))
        if now != state["now"]:
            state["now"], state["since"] = now, time.monotonic()
        return time.monotonic() - state["since"] >= 1.0

    wait_until(quiet, STEP_TIMEOUT)
    main = client_titled(d, root, is_main)
    search = client_titled(d, root, lambda t: t == "Find ports")
    print("main window:", main)
    print("port search:", search)
    if search is not None:
        centre = (main.frame[0] + main.frame[2] / 2, main.frame[1] + main.frame[3] / 2)
        own = (search.frame[0] + search.frame[2] / 2, search.frame[1] + search.frame[3] / 2)
        if abs(centre[0] - own[0]) > 4 or abs(centre[1] - own[1]) > 4:
            stop(proc)
            fail("the port search is not centred on the main window: %s against %s" % (search, main))
        close_window(d, search.window)
        if not wait_until(lambda: client_titled(d, root, lambda t: t == "Find ports") is None, STEP_TIMEOUT):
            stop(proc)
            fail("the port search did not close")
    wait_until(quiet, STEP_TIMEOUT)
    main = client_titled(d, root, is_main)
    tools = [p for t, p in clients(d, root) if not t and p.window != main.window]
    print("tool window:", tools[0] if tools else None)
    return proc, main, tools[0] if tools else None


def picture(desk, rect, path):
    """The screen's rectangle (x, y, width, height) once it holds still, saved as a PNG:
    (bytes, bytes per line)."""
    a = XWindowAttributes()
    a.x, a.y, a.width, a.height = rect
    last = [None]

    def still():
        raw = grab(desk.d, desk.root, a)
        same = raw[0] is not None and last[0] is not None and raw[0] == last[0][0]
        last[0] = raw
        return same

    wait_until(still, 10, step=0.15)
    raw, stride = last[0]
    save_png(path, a.width, a.height, raw, stride)
    return raw, stride


def panel_box(raw, stride, width, height, covered):
    """What the client area shows of the root panel: (menu bar height, right, bottom) of everything
    that is not the empty background, whose colour the client's lower right corner has. Pixels
    inside `covered` (rectangles in client coordinates: windows standing over it) are taken as
    background."""
    def px(x, y):
        i = y * stride + x * 4
        return raw[i:i + 3]

    def hidden(x, y):
        return any(cx <= x < cx + cw and cy <= y < cy + ch for cx, cy, cw, ch in covered)

    ground = px(width - 3, height - 3)
    # The menu bar spans the client's width: its height read off a column no window stands over.
    probe = min([width] + [cx for cx, _, _, _ in covered]) - 3
    menu = 0
    while menu < height and px(probe, menu) != ground:
        menu += 1
    right = bottom = 0
    for y in range(menu, height):
        x = width - 1
        while x >= right and (px(x, y) == ground or hidden(x, y)):
            x -= 1
        right = max(right, x + 1)
        # The panel's lower left holds the indicator column's last row or the info bar.
        if any(px(x, y) != ground for x in range(0, min(width, 40))):
            bottom = y + 1
    return menu, right, bottom


def shown_panel(desk, main, tools, path):
    """The picture of the main window's client area and the panel's box in it: (menu, width, height)
    of the scaled panel (its right edge, and its bottom less the menu bar)."""
    raw, stride = picture(desk, main.client(), path)
    covered = []
    if tools is not None:
        fx, fy, fw, fh = tools.frame
        covered.append((fx - main.x, fy - main.y, fw, fh))
    menu, right, bottom = panel_box(raw, stride, main.width, main.height, covered)
    return menu, right, bottom - menu


def focus_and_key(desk, main, name, path, tools):
    """A key to the main window (a click on its menu bar's empty end gives it the keyboard first);
    waits until the picture changed: the panel's box after it."""
    a = XWindowAttributes()
    a.x, a.y, a.width, a.height = main.client()
    before = grab(desk.d, desk.root, a)[0]
    click(desk.d, main.x + main.width - 40, main.y + 8)
    key(desk.d, "Escape", pause=0.1)   # a menu the click may have opened
    key(desk.d, name, pause=0.1)
    if not wait_until(lambda: grab(desk.d, desk.root, a)[0] != before, STEP_TIMEOUT):
        fail("%s did not change the main window" % name)
    return shown_panel(desk, main, tools, path)


def check_keys(desk, main, tools, box, out, prefix):
    """E, then E back; F11, then F11 back, each pictured. With empty ground beside the panel (box
    given) nothing may be drawn beyond the scaled panel; the window keeps its size either way."""
    for name, picture_name in (("e", "extended"), ("F11", "column_right")):
        after = focus_and_key(desk, main, name, os.path.join(out, "%s_%s.png" % (prefix, picture_name)), tools)
        print("%s after %s: panel %s" % (prefix, name, after))
        if box is not None and (abs(after[1] - box[1]) > 2 or abs(after[2] - box[2]) > 2):
            fail("%s: %s drew beyond the scaled panel: %s before, %s after" % (prefix, name, box, after))
        now = Place(desk.d, desk.root, main.window)
        if now.client() != main.client():
            fail("%s: %s changed the window: %s, before %s" % (prefix, name, now, main))
        focus_and_key(desk, main, name, os.path.join(out, "%s_%s_back.png" % (prefix, picture_name)), tools)


def settings_path(home):
    """The settings file the program wrote under HOME (its folder is named after the program folder's)."""
    found = [os.path.join(r, f) for r, _, files in os.walk(home) for f in files if f == PROGRAM_NAME + ".ini"]
    if not found:
        fail("the program wrote no settings file")
    return found[0]


def main():
    build, out, size = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    out = os.path.join(out, size)
    os.makedirs(out, exist_ok=True)
    screen_w, screen_h = (int(v) for v in size.split("x"))
    home = tempfile.mkdtemp(prefix="orvix_desktop_")
    desk = Desktop(size, home)
    try:
        with own_program_folder(build, prefix="orvix_desktop_program_") as own:
            program = os.path.join(own, "program", PROGRAM_NAME)
            run(desk, build, program, home, out, screen_w, screen_h)
    finally:
        desk.stop()
        shutil.rmtree(home, ignore_errors=True)
    print("OK")


def run(desk, build, program, home, out, screen_w, screen_h):
    area = work_area(desk.d, desk.root)
    print("work area:", area)

    # 1. A fresh start: maximised, the pages scaled to the work area.
    proc, main, tools = settled_start(desk, program, home, search_expected=True)
    try:
        if abs(main.frame[0] - area[0]) > 1 or abs(main.frame[1] - area[1]) > 1 \
                or abs(main.frame[2] - area[2]) > 1 or abs(main.frame[3] - area[3]) > 1:
            fail("the fresh start is not maximised on the work area: %s" % main)
        box = shown_panel(desk, main, tools, os.path.join(out, "max_start.png"))
        menu, panel_w, panel_h = box
        print("maximised: menu bar %d, panel %d x %d in a client of %d x %d" % (menu, panel_w, panel_h,
                                                                                main.width, main.height))
        # Scaled to what the window has: one percent more would not fit its height or its width.
        if main.height - menu - panel_h >= 6 and main.width - panel_w >= 8:
            fail("the pages are not scaled to the maximised window: panel %d x %d, client %d x %d"
                 % (panel_w, panel_h, main.width, main.height - menu))
        if abs(panel_w * 540 - panel_h * 800) > 800 * 3:
            fail("the scaled panel lost the design's proportions: %d x %d" % (panel_w, panel_h))
        if tools is None:
            fail("the tool window did not come up")
        docked = tools.frame
        # (Within a pixel or two: a window's first showing is placed before the manager has framed
        # it, by the main window's frame.)
        if abs(docked[0] + docked[2] - (area[0] + area[2])) > 2:
            fail("the tool window is not at the right edge of the work area: %s" % tools)
        if not main.y + menu - 2 <= docked[1] <= main.y + menu + 12:
            fail("the tool window is not right under the main window's menu bar (menu bar ends at %d): %s"
                 % (main.y + menu, tools))
        check_keys(desk, main, tools, box, out, "max")
    finally:
        stop(proc)

    # 2. The same settings again: the same places and scale.
    proc, main, tools = settled_start(desk, program, home)
    try:
        again = shown_panel(desk, main, tools, os.path.join(out, "max_again.png"))
        if tools is None or max(abs(a - b) for a, b in zip(tools.frame, docked)) > 2:
            fail("the tool window is not where it was in the start before: %s, before %s" % (tools, docked))
        if abs(again[1] - box[1]) > 1 or abs(again[2] - box[2]) > 1:
            fail("the pages are scaled otherwise in the start after: %s, before %s" % (again, box))
    finally:
        stop(proc)

    # 3. A normal start with a stored size and tool-window place.
    tools_at = (screen_w - 320, screen_h - 260)
    set_keys(settings_path(home), {"Full_Screen": "False", "Position_Left": "40", "Position_Top": "30",
                                          "Position_Width": "1016", "Position_Height": "733",
                                          "GEN_Tools_Pos_X": str(tools_at[0]), "GEN_Tools_Pos_Y": str(tools_at[1])})
    proc, main, tools = settled_start(desk, program, home)
    try:
        picture(desk, main.client(), os.path.join(out, "normal_start.png"))
        print("normal: client %d x %d" % (main.width, main.height))
        # The stored width 1016 is the outer width of a window around the panel at 125 percent.
        if main.width != 1000 or main.height - menu != 675:
            fail("the normal start does not show the panel at the stored size: client %d x %d under a menu "
                 "bar of %d, not 1000 x 675" % (main.width, main.height - menu, menu))
        if tools is None or (tools.frame[0], tools.frame[1]) != tools_at:
            fail("the tool window is not at its stored place %s: %s" % (tools_at, tools))
        check_keys(desk, main, tools, None, out, "normal")
    finally:
        stop(proc)


if __name__ == "__main__":
    main()
