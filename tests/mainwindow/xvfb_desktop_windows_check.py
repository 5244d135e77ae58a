#!/usr/bin/env python3
"""The program's smaller windows on a desktop with a window manager, from outside (CTest runs each
part side by side):

    python3 tests/mainwindow/xvfb_desktop_windows_check.py <build folder> <folder for the pictures> <part>

Each part starts an X server of its own at 1024 x 768 (Xvfb) with openbox managing it (as
xvfb_desktop_check.py does), and the program from a program folder of links of its own with a
temporary HOME:

- tools: a fresh settings file with Full_Screen=False and the main window at (0, 0), then at
  (100, 80), no controller: the tool window's frame stands at the main window's right edge and does
  not cover the main window's caption or menu bar (tools_<x>_<y>.png).
- ico: a maximised start, no controller: a click on the vaporizer's pressure in the indicator
  column opens "Pressure" with its whole frame on the screen (ico_start_1.png); the program closed
  and started twice more, the window opens again exactly where it was (ico_start_<n>.png).
- question: against the controller simulator, which holds a password, with the consultant's
  messenger (a stand-in companion, the address from a web server on loopback, as
  xvfb_client_services_check.py sets it up) and the consultant's requests not approved beforehand:
  with the password window and the chat window "Consultation" open (both stay on top), the
  consultant asks for the remote-command tool and then for the viewer. Each question stands above
  both windows in the manager's stacking order, takes the keyboard (Escape answers it) and shows
  its text and buttons whole: nothing drawn touches its right edge (question_<tool>.png).

Uses only libX11 and libXtst. Exits with a message and status 1 when a check fails.
"""
import ctypes, os, shutil, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "service"))
from xvfb_pages_check import XWindowAttributes, click, fail, grab, key, save_png, wait_until  # noqa: E402
from xvfb_desktop_check import (Desktop, Place, cardinals, client_titled, clients, is_main, picture,  # noqa: E402
                                settled_start, shown_panel, stop, title)
from xvfb_session import close_menus, open_first_menu  # noqa: E402
from xvfb_simulated import PROGRAM_NAME, own_program_folder, settings_file, simulated_program, write_settings  # noqa: E402

SIZE = "1024x768"
SCREEN = (1024, 768)
STEP_TIMEOUT = 20
PSW_TITLE = "Setting password and control"
CHAT_TITLE = "Consultation"
MENU_BAR = 18


def quiet(desk, seconds=1.0, timeout=STEP_TIMEOUT):
    """Until the managed windows' frames have held still for `seconds`."""
    state = {"now": None, "since": time.monotonic()}

    def still():
        now = sorted((t, p.frame) for t, p in clients(desk.d, desk.root))
        if now != state["now"]:
            state["now"], state["since"] = now, time.monotonic()
        return time.monotonic() - state["since"] >= seconds

    wait_until(still, timeout)


def screen_shot(desk, path):
    picture(desk, (0, 0) + SCREEN, path)


def overlap(a, b):
    """Whether two rectangles (x, y, width, height) share a pixel."""
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


# ---- The tool window beside a normal main window ------------------------------------------------

def part_tools(desk, build, out):
    with own_program_folder(build, prefix="orvix_desktop_windows_") as own:
        program = os.path.join(own, "program", PROGRAM_NAME)
        for corner in ((0, 0), (100, 80)):
            home = tempfile.mkdtemp(prefix="orvix_desktop_windows_")
            try:
                write_settings(settings_file(home, own), {"Full_Screen": "False", "Position_Left": str(corner[0]),
                                                          "Position_Top": str(corner[1])})
                proc, main, tools = settled_start(desk, program, home)
                try:
                    if tools is None:
                        fail("the tool window did not come up")
                    screen_shot(desk, os.path.join(out, "tools_%d_%d.png" % corner))
                    # A menu bar is at least one line of 18 pixels.
                    bar = (main.frame[0], main.frame[1], main.frame[2], main.y + MENU_BAR - main.frame[1])
                    print("main window at %s: %s; tool window: %s" % (corner, main, tools))
                    if overlap(tools.frame, bar):
                        fail("the tool window covers the main window's caption or menu bar: %s over %s" % (tools, bar))
                    right = main.frame[0] + main.frame[2]
                    if abs(tools.frame[0] + tools.frame[2] - min(right, SCREEN[0])) > 2:
                        fail("the tool window is not at the main window's right edge (%d): %s" % (right, tools))
                    if tools.frame[1] > main.y + MENU_BAR + 6:
                        fail("the tool window is not right under the main window's menu bar: %s" % tools)
                    # The File menu opens on a click.
                    at = XWindowAttributes()
                    at.x, at.y, at.width, at.height = main.client()
                    menu = open_first_menu(desk.d, desk.root, main.window, at)
                    picture(desk, (at.x, at.y, at.width, menu[1].y + menu[1].height - at.y),
                            os.path.join(out, "tools_file_menu_%d_%d.png" % corner))
                    close_menus(desk.d, desk.root, main.window, at)
                finally:
                    stop(proc)
            finally:
                shutil.rmtree(home, ignore_errors=True)


# ---- A floating indicator window over three starts ----------------------------------------------

def part_ico(desk, build, out):
    home = tempfile.mkdtemp(prefix="orvix_desktop_windows_")
    try:
        with own_program_folder(build, prefix="orvix_desktop_windows_") as own:
            program = os.path.join(own, "program", PROGRAM_NAME)
            places = []
            for n in (1, 2, 3):
                proc, main, tools = settled_start(desk, program, home, search_expected=(n == 1))
                try:
                    if n == 1:
                        menu, panel_w, _ = shown_panel(desk, main, tools, os.path.join(out, "ico_main.png"))
                        scale = panel_w / 800.0
                        # The vaporizer's pressure in the indicator column (design 30, 48 under a
                        # menu bar of 20).
                        click(desk.d, main.x + int(30 * scale), main.y + menu + int((48 - 20) * scale))
                    if not wait_until(lambda: client_titled(desk.d, desk.root, lambda t: t == "Pressure") is not None,
                                      STEP_TIMEOUT):
                        fail("start %d: no floating window \"Pressure\": %s" % (n, [t for t, _ in clients(desk.d, desk.root)]))
                    quiet(desk)
                    ico = client_titled(desk.d, desk.root, lambda t: t == "Pressure")
                    screen_shot(desk, os.path.join(out, "ico_start_%d.png" % n))
                    print("start %d: Pressure %s" % (n, ico))
                    x, y, w, h = ico.frame
                    if x < 0 or y < 0 or x + w > SCREEN[0] or y + h > SCREEN[1]:
                        fail("start %d: the floating window's frame is not wholly on the screen: %s" % (n, ico))
                    places.append((ico.frame, ico.client()))
                    if places[-1] != places[0]:
                        fail("start %d: the floating window opened elsewhere: %s, first %s" % (n, places[-1], places[0]))
                finally:
                    stop(proc)
    finally:
        shutil.rmtree(home, ignore_errors=True)


# ---- The consultant's requests over the chat and password windows -------------------------------

def stacking(desk):
    """The managed windows' titles, bottom first (the manager's stacking order)."""
    return [title(desk.d, w) for w in cardinals(desk.d, desk.root, "_NET_CLIENT_LIST_STACKING")]


def right_margin(desk, place):
    """Columns of plain ground at the right of the window's client area: how far from its right
    edge the last drawn pixel (text, a button) stands."""
    a = XWindowAttributes()
    a.x, a.y, a.width, a.height = place.client()
    raw, stride = grab(desk.d, desk.root, a)
    ground = raw[(a.height // 2) * stride + (a.width - 1) * 4:(a.height // 2) * stride + a.width * 4 - 1]
    for margin in range(a.width):
        x = a.width - 1 - margin
        if any(raw[y * stride + x * 4:y * stride + x * 4 + 3] != ground for y in range(a.height)):
            return margin
    return a.width


def ask(desk, exchange, flag, tool, out):
    """The consultant's request `flag`: the question titled `tool` checked and answered No."""
    with open(os.path.join(exchange, flag), "wb") as f:
        f.write(b"\xF1")
    if not wait_until(lambda: client_titled(desk.d, desk.root, lambda t: t == tool) is not None, STEP_TIMEOUT):
        fail("no question for the %s: %s" % (tool, [t for t, _ in clients(desk.d, desk.root)]))
    quiet(desk)
    question = client_titled(desk.d, desk.root, lambda t: t == tool)
    order = stacking(desk)
    print("%s question: %s; stacking, bottom first: %s" % (tool, question, order))
    screen_shot(desk, os.path.join(out, "question_%s_screen.png" % tool.lower()))
    picture(desk, question.frame, os.path.join(out, "question_%s.png" % tool.lower()))
    for other in (CHAT_TITLE, PSW_TITLE):
        if other not in order:
            fail("the %s is not open under the %s question: %s" % (other, tool, order))
        if order.index(tool) < order.index(other):
            fail("the %s question stands under the window \"%s\": %s" % (tool, other, order))
    margin = right_margin(desk, question)
    print("%s question: %d columns of ground at its right edge" % (tool, margin))
    if margin < 6:
        fail("the %s question is too narrow for its text or buttons (%d columns at its right edge)" % (tool, margin))
    key(desk.d, "Escape")
    if not wait_until(lambda: client_titled(desk.d, desk.root, lambda t: t == tool) is None, STEP_TIMEOUT):
        fail("the %s question did not take the keyboard (Escape left it open)" % tool)


def part_question(desk, build, out):
    from xvfb_client_services_check import ADDRESS, COMPANIONS, companion, update_servers
    with update_servers("orvix_desktop_windows_") as (top, ftp_root, marker, settings):
        settings["CMD_Automat"] = "False"   # every request of the consultant is asked
        with own_program_folder(build, prefix="orvix_desktop_windows_") as fake:
            folder = os.path.join(fake, "program")
            for name in ("Messanger", "Viewer", "UpDate", "Newsletter", PROGRAM_NAME + ".log", "Address.log"):
                if os.path.islink(os.path.join(folder, name)):
                    os.unlink(os.path.join(folder, name))
            notes = companion(folder, top)
            shutil.copy2("/bin/bash", os.path.join(folder, "Commander.exe"))
            home = os.path.join(top, "home")
            try:
                with simulated_program(fake, home=home, settings=settings,
                                       sim_args=["--password", "Ask-7Q", "--steady"]) as run:
                    if not wait_until(lambda: client_titled(desk.d, desk.root, is_main) is not None, 40):
                        fail("no main window")
                    if not wait_until(lambda: client_titled(desk.d, desk.root, lambda t: t == PSW_TITLE) is not None,
                                      30):
                        fail("the password window did not come up for a locked controller")
                    exchange = os.path.join(folder, "Messanger")
                    if not wait_until(lambda: os.path.exists(os.path.join(exchange, ADDRESS + ".eok")), 30):
                        fail("the messenger did not start: %s" % (sorted(os.listdir(exchange))
                                                                  if os.path.isdir(exchange) else "no exchange folder"))
                    # A message of the consultant opens the chat window.
                    with open(os.path.join(exchange, ADDRESS + ".msm"), "wb") as f:
                        f.write(b"D=2020.05.25\r\nT=10:00:01\r\nGood morning, may I look?\r\n")
                    with open(os.path.join(exchange, ADDRESS + ".mok"), "wb") as f:
                        f.write(b"\xF1")
                    if not wait_until(lambda: client_titled(desk.d, desk.root, lambda t: t == CHAT_TITLE) is not None,
                                      STEP_TIMEOUT):
                        fail("the consultant's message did not open the chat window")
                    quiet(desk)
                    ask(desk, exchange, ADDRESS + ".elc", "Commander", out)
                    ask(desk, exchange, ADDRESS + ".elv", "Viewer", out)
            finally:
                for name in COMPANIONS:
                    pid_file = "%s.%s.pid" % (notes, name)
                    if os.path.exists(pid_file):
                        try:
                            with open(pid_file) as f:
                                os.kill(int(f.read().strip()), 15)
                        except (OSError, ValueError):
                            pass
                open(notes + ".stop", "w").close()
    shutil.rmtree(top, ignore_errors=True)


PARTS = {"tools": part_tools, "ico": part_ico, "question": part_question}


def main():
    build, out, part = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    out = os.path.join(out, part)
    os.makedirs(out, exist_ok=True)
    started = time.monotonic()
    home = tempfile.mkdtemp(prefix="orvix_desktop_windows_wm_")
    desk = Desktop(SIZE, home)
    try:
        PARTS[part](desk, build, out)
    finally:
        desk.stop()
        shutil.rmtree(home, ignore_errors=True)
    print("OK after %.1f s" % (time.monotonic() - started))


if __name__ == "__main__":
    main()
