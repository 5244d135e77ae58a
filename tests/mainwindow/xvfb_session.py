"""What the checks that work the real program from outside share: starting it on the X server and
finding its main window, letting the first showing's message go, and walking the menu bar with the
keyboard. Every step waits for what it needs to see (a drop-down open, the next one after Right,
a window of a title) rather than for a fixed time, so that a busy machine only makes it slower.

Imported the same way as xvfb_pages_check (its folder on sys.path). Uses only libX11 and libXtst
through it.
"""
import ctypes, os, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb_pages_check import (U, UL, XWindowAttributes, click, fail, find_main_window, grab,  # noqa: E402
                              has_focus, key, mapped_windows, start, stop, wait_until, x11)
from xvfb_simulated import open_display  # noqa: E402,F401

# How long a step may take on a busy machine before the check gives up.
STEP_TIMEOUT = 20


def program_arguments():
    """(program, folder for the pictures, temporary HOME) from the command line; the folder is made."""
    program, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    return program, out, tempfile.mkdtemp()


def launch(d, root, program, home, starter=None, what="no main window"):
    """Starts the program (through starter(), else in its program folder with HOME) and waits for its
    main window: (process, window, attributes). Stops the program and ends the check when the window
    does not come."""
    proc = starter() if starter else start(program, home)
    main_window, attrs = find_main_window(d, root, 30)
    if main_window is None:
        stop(proc)
        fail(what)
    return proc, main_window, attrs


def dismiss_start_messages(d, root, quiet=2.0):
    """Waits until the start-up has settled: the message that follows the splash ("Message") has
    gone, by itself or with Escape, and the mapped windows (the port search among them) have stayed
    the same for `quiet` seconds by the clock. A window that comes up after that would take the
    keyboard from a menu the check opens."""
    state = {"windows": None, "since": time.monotonic(), "message_since": None}

    def settled():
        now = sorted(t for t, _, _ in mapped_windows(d, root))
        if "Message" in now:
            if state["message_since"] is None:
                state["message_since"] = time.monotonic()
            elif time.monotonic() - state["message_since"] >= 1.0:
                key(d, "Escape", pause=0.1)   # a message that does not go by itself
                state["message_since"] = time.monotonic()
        else:
            state["message_since"] = None
        if now != state["windows"]:
            state["windows"], state["since"] = now, time.monotonic()
            return False
        return "Message" not in now and time.monotonic() - state["since"] >= quiet

    if not wait_until(settled, STEP_TIMEOUT + quiet, step=0.1):
        fail("the windows of the start-up did not settle: " + ", ".join(state["windows"] or []))
    print("windows after the start-up:", state["windows"])


def main_window_with_keyboard(d, root):
    """The started program's main window with the start-up's messages gone, every other window
    closed with Escape, and the keyboard taken by a click on the info bar: (window, attributes)."""
    main_window, attrs = find_main_window(d, root, 30)
    if main_window is None:
        fail("no main window")
    dismiss_start_messages(d, root, quiet=1.0)
    for title in [t for t, _, _ in mapped_windows(d, root)]:
        if not title.startswith("ORVIX"):
            key(d, "Escape", pause=0.2)
    x11.XRaiseWindow(d, main_window)
    click(d, attrs.x + attrs.width - 100, attrs.y + attrs.height - 10)  # the info bar
    if not wait_until(lambda: has_focus(d, main_window), 10):
        fail("the main window did not take the keyboard")
    return main_window, attrs


def drop_downs(d, root, main_window, main_attrs):
    """(window, attributes) of the mapped pop-up windows that hang from the main window's menu bar."""
    r, p, children, n = UL(), UL(), ctypes.POINTER(UL)(), U()
    x11.XQueryTree(d, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(children), ctypes.byref(n))
    found = []
    for i in range(n.value):
        if children[i] == main_window:
            continue
        a = XWindowAttributes()
        x11.XGetWindowAttributes(d, children[i], ctypes.byref(a))
        if a.map_state == 2 and a.override_redirect and main_attrs.y < a.y <= main_attrs.y + 40 \
                and main_attrs.x <= a.x < main_attrs.x + main_attrs.width:
            found.append((children[i], a))
    return found


def drop_down(d, root, main_window, main_attrs):
    """The attributes of the tallest menu that hangs from the menu bar (None when none is open)."""
    shown = drop_downs(d, root, main_window, main_attrs)
    return max((a for _, a in shown), key=lambda a: a.height) if shown else None


def _open_one(d, root, main_window, main_attrs):
    """The single drop-down that is open, settled (the one before has gone); None while there is none
    or more than one."""
    shown = drop_downs(d, root, main_window, main_attrs)
    return shown[0] if len(shown) == 1 else None


def menu_bar_picture(d, root, main_attrs, height=18):
    """The menu bar's strip of the screen as it shows now: the open menu's title is highlighted."""
    strip = XWindowAttributes()
    strip.x, strip.y, strip.width, strip.height = main_attrs.x, main_attrs.y, main_attrs.width, height
    return grab(d, root, strip)[0]


def open_first_menu(d, root, main_window, main_attrs):
    """Raises the main window and opens the first menu of its menu bar with a click; waits until it
    hangs down and answers (window, attributes)."""
    close_menus(d, root, main_window, main_attrs)
    x11.XRaiseWindow(d, main_window)
    x11.XSync(d, 0)
    click(d, main_attrs.x + 14, main_attrs.y + 8)
    if not wait_until(lambda: _open_one(d, root, main_window, main_attrs) is not None, STEP_TIMEOUT):
        fail("the first menu of the menu bar does not drop down on a click")
    return _open_one(d, root, main_window, main_attrs)


def step_right(d, root, main_window, main_attrs, current):
    """Right from the open menu; `current` is its drop-down (window, attributes), None for a menu
    without items. Waits until the highlight has moved along the menu bar and the drop-down before
    has gone, and answers the next menu's drop-down (None when it has no items: nothing hangs down).
    The highlight is painted after the drop-down is mapped, so once it shows the drop-down is there."""
    bar = menu_bar_picture(d, root, main_attrs)
    key(d, "Right", pause=0.05)

    def moved():
        now = menu_bar_picture(d, root, main_attrs)
        if now is None or now == bar:
            return False
        shown = drop_downs(d, root, main_window, main_attrs)
        return len(shown) <= 1 and (current is None or all(w != current[0] for w, _ in shown))

    if not wait_until(moved, STEP_TIMEOUT):
        fail("Right did not move to the next menu of the menu bar")
    return _open_one(d, root, main_window, main_attrs)


def close_menus(d, root, main_window, main_attrs):
    """Escape until no menu hangs from the menu bar."""
    def closed():
        if drop_downs(d, root, main_window, main_attrs):
            key(d, "Escape", pause=0.1)
            return False
        return True

    if not wait_until(closed, STEP_TIMEOUT, step=0.1):
        fail("a menu of the menu bar does not close")


def menu_heights(d, root, main_window, main_attrs, steps=9):
    """The heights of the drop-downs met walking right from the first menu, `steps` of them."""
    shown = open_first_menu(d, root, main_window, main_attrs)
    heights = [shown[1].height]
    for _ in range(steps - 1):
        shown = step_right(d, root, main_window, main_attrs, shown)
        heights.append(shown[1].height if shown else 0)
    close_menus(d, root, main_window, main_attrs)
    return heights


def find_tools_steps(d, root, main_window, main_attrs):
    """Steps right from the first menu to the Tools menu: the one with the most items."""
    heights = menu_heights(d, root, main_window, main_attrs)
    print("menu heights:", heights)
    return heights.index(max(heights))


def titles(d, root):
    return {title for title, _, _ in mapped_windows(d, root)}


def pick(d, root, main_window, main_attrs, menu, keys, wanted=None, timeout=STEP_TIMEOUT):
    """Opens the first menu with a click, walks right to `menu`, presses `keys` and Return; answers
    the titles of the windows that appeared. Given the title of the window the item opens, waits
    up to timeout seconds for that one; else for any new one."""
    before = titles(d, root)
    shown = open_first_menu(d, root, main_window, main_attrs)
    for _ in range(menu):
        shown = step_right(d, root, main_window, main_attrs, shown)
    for k in keys:
        key(d, k, pause=0.08)
    key(d, "Return", pause=0.08)
    if wanted is not None:
        wait_until(lambda: wanted in titles(d, root), timeout)
    else:
        wait_until(lambda: titles(d, root) - before, timeout)
    return titles(d, root) - before
