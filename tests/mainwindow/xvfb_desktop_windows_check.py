#!/usr/bin/env python3
"""The program's smaller windows on a desktop with a window manager, from outside (CTest runs each
part side by side):

    python3 tests/mainwindow/xvfb_desktop_windows_check.py <build folder> <folder for the pictures> <part>

Each part starts an X server of its own at 1024 x 768 (data_folder: 1366 x 768) (Xvfb) with openbox managing it (as
xvfb_desktop_check.py does), and the program from a program folder of links of its own with a
temporary HOME:

- tools: a fresh settings file with Full_Screen=False and the main window at (0, 0), then at
  (100, 80), no controller: the tool window's frame stands just outside the main window's right
  edge, covering nothing of it, where the work area has room for it there (at (0, 0)), else at the
  work area's right edge (at (100, 80)), right under the menu bar, and never covers the main
  window's caption or menu bar (tools_<x>_<y>.png).
- ico: a maximised start, no controller: a click on the vaporizer's pressure in the indicator
  column opens "Pressure" with its whole frame on the screen (ico_start_1.png); the program closed
  and started twice more, the window opens again exactly where it was (ico_start_<n>.png).
- question: against the controller simulator, which holds a password, with the consultant's
  messenger (a stand-in companion, the address from a web server on loopback, as
  xvfb_client_services_check.py sets it up) and the consultant's requests not approved beforehand:
  with the password window and the chat window "Consultation" open (both stay on top), the
  consultant asks for the viewer and the remote-command tool at once, twice. The viewer's question,
  the tool's after No (Escape) to it, and the tool's after a click on Yes to it (the viewer then
  starts, and the configuration read again asks for the password once more): each stands above
  both windows in the manager's stacking order with no window of the program over it, takes the
  keyboard (Escape answers it) and shows its text and buttons whole: nothing drawn touches its right
  edge (question_<which>.png, question_<which>_screen.png). The password window stays on top
  (_NET_WM_STATE_ABOVE) and above the main window throughout. The companions started (the
  messenger's, the viewer) are given the display transport as the user had it (unset).
- question_unlocked: the same against a controller without a password (no password window).
- offers: with a panel along the screen's bottom that the work area leaves out, an FTP server on
  loopback holding an update and a newsletter: the update offer slides up and stands whole, its
  frame's bottom at the work area's bottom and its right at the work area's right edge, its two
  buttons whole with their gap under them (offer_update.png); Later takes it away and the
  newsletter's check follows, whose offer stands the same (offer_newsletter.png) and goes on Open,
  which hands the newsletter to a stand-in for the desktop's program (link_openers): it is given
  the display transport as the user had it (unset), not the program's own choice.

- print: at 800 x 600, a fresh start without a controller: the File menu's print window stands with
  its whole frame on the screen, as wide as the screen lets it be (print_screen.png,
  print_window.png).

- data_folder: a first start without a controller, the data folder impossible to make (a file
  where its group folder belongs), then there with its settings and sub-folders but unwritable
  (immutable when run as root): the data folder's message stands above the port search, which
  stays on top and opens after it, with no window of the program over it, its text and button whole
  (data_folder_<case>.png, data_folder_<case>_screen.png); a click on OK answers it.

The companions of the messenger are copies of the shell in the part's own program folder, and are
stopped by the process ids they note, never looked for by name among the user's processes.

Uses only libX11 and libXtst. Exits with a message and status 1 when a check fails.
"""
import ctypes, os, shutil, subprocess, sys, tempfile, time, zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "service"))
from xvfb_pages_check import I, U, UL, V, XWindowAttributes, click, fail, grab, key, save_png, wait_until, x11  # noqa: E402
from xvfb_desktop_check import (Desktop, Place, atom, cardinals, client_titled, clients, is_main, picture,  # noqa: E402
                                settled_start, shown_panel, start, stop, title, work_area)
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
                    # Beside the main window where the work area has room for it there, so it
                    # covers none of the pages; only without room at the work area's right edge,
                    # over the main window.
                    area = work_area(desk.d, desk.root) or (0, 0) + SCREEN
                    right, area_right = main.frame[0] + main.frame[2], area[0] + area[2]
                    room = right + tools.frame[2] <= area_right
                    if room != (corner == (0, 0)):
                        fail("the main window at %s does not stand for its case (room beside it: %s): %s, work area %s"
                             % (corner, room, main, area))
                    if room:
                        if abs(tools.frame[0] - right) > 2:
                            fail("the tool window is not just outside the main window's right edge (%d): %s"
                                 % (right, tools))
                        if overlap(tools.frame, main.frame):
                            fail("the tool window covers the main window though there is room beside it: %s over %s"
                                 % (tools, main))
                    elif abs(tools.frame[0] + tools.frame[2] - area_right) > 2:
                        fail("the tool window is not at the work area's right edge (%d): %s" % (area_right, tools))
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


def stacked_places(desk):
    """(title, Place) of the mapped managed windows, bottom first."""
    found = []
    for w in cardinals(desk.d, desk.root, "_NET_CLIENT_LIST_STACKING"):
        place = Place(desk.d, desk.root, w)
        if place.mapped:
            found.append((title(desk.d, w), place))
    return found


def stays_on_top(desk, window):
    return atom(desk.d, "_NET_WM_STATE_ABOVE") in cardinals(desk.d, window, "_NET_WM_STATE")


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


def buttons(desk, place):
    """The screen rectangles (x, y, width, height) of the buttons in the bottom row of a question's
    client area, left to right: what stands apart from the plain ground there, in runs at least
    4 columns apart."""
    a = XWindowAttributes()
    x, y, w, h = place.client()
    # What of it is on the screen.
    a.x, a.y = max(0, x), max(0, y)
    a.width, a.height = min(x + w, SCREEN[0]) - a.x, min(y + h, SCREEN[1]) - a.y
    if a.width <= 0 or a.height <= 0:
        return []
    raw, stride = grab(desk.d, desk.root, a)
    if raw is None:
        return []

    def px(x, y):
        return raw[y * stride + x * 4:y * stride + x * 4 + 3]
    ground = px(a.width - 1, a.height - 1)
    drawn = [y for y in range(a.height) if any(px(x, y) != ground for x in range(a.width // 2, a.width))]
    if not drawn:
        return []
    bottom = drawn[-1]
    top = bottom
    while top - 1 in drawn:
        top -= 1
    middle = (top + bottom) // 2
    runs, x = [], 0
    while x < a.width:
        if px(x, middle) == ground:
            x += 1
            continue
        begin = x
        gap = 0
        while x < a.width and gap < 4:
            gap = gap + 1 if px(x, middle) == ground else 0
            x += 1
        runs.append((a.x + begin, a.y + top, x - gap - begin, bottom - top + 1))
    return runs


def question_over(desk, tool, out, name, locked):
    """The question titled `tool` once up and still: it stands above the chat window and, with a
    locked controller, above the password window, which stays on top and above the main window;
    nothing of the program covers it; its text and buttons are whole. Pictures question_<name>.png
    and question_<name>_screen.png. Answers its Place."""
    if not wait_until(lambda: client_titled(desk.d, desk.root, lambda t: t == tool) is not None, STEP_TIMEOUT):
        fail("no question for the %s: %s" % (tool, [t for t, _ in clients(desk.d, desk.root)]))
    quiet(desk)
    question = client_titled(desk.d, desk.root, lambda t: t == tool)
    places = stacked_places(desk)
    order = [t for t, _ in places]
    print("%s question: %s; stacking, bottom first: %s" % (name, question, order))
    screen_shot(desk, os.path.join(out, "question_%s_screen.png" % name))
    picture(desk, question.frame, os.path.join(out, "question_%s.png" % name))
    for other in (CHAT_TITLE, PSW_TITLE) if locked else (CHAT_TITLE,):
        if other not in order:
            fail("the %s is not open under the %s question: %s" % (other, name, order))
        if order.index(tool) < order.index(other):
            fail("the %s question stands under the window \"%s\": %s" % (name, other, order))
    for t, place in places[order.index(tool) + 1:]:
        if overlap(place.frame, question.frame):
            fail("the window \"%s\" covers the %s question: %s over %s" % (t, name, place, question))
    if locked:
        password = client_titled(desk.d, desk.root, lambda t: t == PSW_TITLE)
        main = next(t for t in order if is_main(t))
        if not stays_on_top(desk, password.window):
            fail("the password window no longer stays on top under the %s question: %s"
                 % (name, cardinals(desk.d, password.window, "_NET_WM_STATE")))
        if order.index(PSW_TITLE) < order.index(main):
            fail("the password window dropped under the main window with the %s question: %s" % (name, order))
    margin = right_margin(desk, question)
    print("%s question: %d columns of ground at its right edge" % (name, margin))
    if margin < 6:
        fail("the %s question is too narrow for its text or buttons (%d columns at its right edge)" % (name, margin))
    return question


def answer_no(desk, tool, name):
    """Escape on the question titled `tool`: it has the keyboard, and No closes it."""
    key(desk.d, "Escape")
    if not wait_until(lambda: client_titled(desk.d, desk.root, lambda t: t == tool) is None, STEP_TIMEOUT):
        fail("the %s question did not take the keyboard (Escape left it open)" % name)


def answer_yes(desk, tool, question, name):
    """A click on Yes, the left of the question's two buttons: the question closes."""
    found = buttons(desk, question)
    print("%s question's buttons: %s" % (name, found))
    if len(found) < 2:
        fail("the %s question's buttons were not found: %s" % (name, found))
    x, y, w, h = found[-2]
    click(desk.d, x + w // 2, y + h // 2)
    if not wait_until(lambda: client_titled(desk.d, desk.root, lambda t: t == tool) is None, STEP_TIMEOUT):
        fail("a click on Yes did not answer the %s question" % name)


def ask_both(exchange, address):
    """The consultant asks for the remote-command tool and for the viewer at once: one poll finds
    both, and asks for the viewer first."""
    for flag in (".elc", ".elv"):
        with open(os.path.join(exchange, address + flag), "wb") as f:
            f.write(b"\xF1")


def part_question(desk, build, out, locked=True):
    """The chat window open (with a locked controller, the password window too), the consultant asks
    for both tools twice: the viewer's question, then the tool's after No, then after a click on
    Yes (question_viewer, question_commander_after_no, question_commander_after_yes)."""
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
            sim_args = ["--password", "Ask-7Q", "--steady"] if locked else ["--steady"]
            try:
                # The user sets no display transport: the program's own choice must not reach the
                # companions it starts.
                with simulated_program(fake, home=home, settings=settings, sim_args=sim_args,
                                       env={"QT_XCB_NO_MITSHM": None}, writes_judged=True):
                    if not wait_until(lambda: client_titled(desk.d, desk.root, is_main) is not None, 40):
                        fail("no main window")
                    if locked and not wait_until(
                            lambda: client_titled(desk.d, desk.root, lambda t: t == PSW_TITLE) is not None, 30):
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
                    ask_both(exchange, ADDRESS)
                    question_over(desk, "Viewer", out, "viewer", locked)
                    answer_no(desk, "Viewer", "viewer")
                    question_over(desk, "Commander", out, "commander_after_no", locked)
                    answer_no(desk, "Commander", "commander")
                    ask_both(exchange, ADDRESS)
                    viewer = question_over(desk, "Viewer", out, "viewer_again", locked)
                    answer_yes(desk, "Viewer", viewer, "viewer")
                    question_over(desk, "Commander", out, "commander_after_yes", locked)
                    answer_no(desk, "Commander", "commander")
                    if not wait_until(lambda: os.path.exists(notes + ".Viewer.exe.args"), STEP_TIMEOUT):
                        fail("Yes to the viewer's question did not start the viewer")
                    for name in COMPANIONS:
                        with open("%s.%s.env" % (notes, name)) as f:
                            given = f.read()
                        print("%s was given the display transport %s" % (name, given))
                        if given != "[(unset)]":
                            fail("%s was given the program's own display transport %s, not the user's (unset)"
                                 % (name, given))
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


def part_question_unlocked(desk, build, out):
    part_question(desk, build, out, locked=False)


# ---- The update and newsletter offers at the work area's bottom ----------------------------------

STRUT = 24   # a panel's strip at the screen's bottom, which the work area leaves out


def bottom_panel(desk):
    """A dock window along the screen's bottom that reserves STRUT pixels (as a desktop's panel
    does): waits until the manager's work area leaves them out."""
    d = desk.d
    x11.XCreateSimpleWindow.restype = UL
    x11.XCreateSimpleWindow.argtypes = [V, UL, I, I, U, U, U, UL, UL]
    x11.XChangeProperty.argtypes = [V, UL, UL, UL, I, I, V, I]
    x11.XMapWindow.argtypes = [V, UL]
    panel = x11.XCreateSimpleWindow(d, desk.root, 0, SCREEN[1] - STRUT, SCREEN[0], STRUT, 0, 0, 0x405060)

    def put(name, kind, values):
        data = (ctypes.c_long * len(values))(*values)
        x11.XChangeProperty(d, panel, atom(d, name), atom(d, kind), 32, 0, ctypes.cast(data, V), len(values))
    put("_NET_WM_WINDOW_TYPE", "ATOM", [atom(d, "_NET_WM_WINDOW_TYPE_DOCK")])
    x11.XUnmapWindow.argtypes = [V, UL]
    put("_NET_WM_STRUT", "CARDINAL", [0, 0, 0, STRUT])
    put("_NET_WM_STRUT_PARTIAL", "CARDINAL", [0, 0, 0, STRUT, 0, 0, 0, 0, 0, 0, 0, SCREEN[0] - 1])
    # The panel mapped again until the manager has taken its reservation: a manager still starting
    # up may have let the first mapping through without managing the window, and then never reads it.
    for attempt in range(4):
        if attempt:
            x11.XUnmapWindow(d, panel)
            x11.XSync(d, 0)
        x11.XMapWindow(d, panel)
        x11.XSync(d, 0)
        if wait_until(lambda: work_area(d, desk.root) == (0, 0, SCREEN[0], SCREEN[1] - STRUT), STEP_TIMEOUT / 4):
            return
    fail("the work area does not leave out the panel: %s" % (work_area(d, desk.root),))


def newsletter_tree(ftp_root):
    """The server's newsletter folder for the program in English: one document and its index entry."""
    from xvfb_client_services_check import check_value, dos_age
    folder = os.path.join(ftp_root, "Newsletter", PROGRAM_NAME, "EN")
    os.makedirs(folder)
    name = "News_2020_06.pdf"
    body = b"%PDF-1.4\n% a newsletter\n%%EOF\n"
    with open(os.path.join(folder, name), "wb") as f:
        f.write(body)
    age = dos_age(time.time())
    with open(os.path.join(folder, "Newsletter.ini"), "wb") as f:
        f.write(("[Newsletter]\r\nCountner=1\r\n[News_1]\r\nName=%s\r\nDate=2020.06.01\r\n"
                 "Age=%d\r\nSize=%d\r\nType=%d\r\nCRC=%d\r\n"
                 % (name, age, len(body), check_value(name, age, len(body)), zlib.crc32(body))).encode())


def link_openers(top, opened):
    """A folder for the front of the search path with a stand-in for the browser (firefox), which
    the program starts for a link where the desktop has no opener, and for the desktop's opener
    (xdg-open) where the system has one (so that its own never runs). Each writes the display
    transport it was given (QT_XCB_NO_MITSHM in brackets, "(unset)" when absent) and the link to
    `opened`. Answers the folder."""
    folder = os.path.join(top, "openers")
    os.makedirs(folder)
    names = ["firefox"] + (["xdg-open"] if shutil.which("xdg-open") else [])
    for name in names:
        path = os.path.join(folder, name)
        with open(path, "w") as f:
            f.write('#!/bin/sh\nprintf "[%%s] %%s" "${QT_XCB_NO_MITSHM-(unset)}" "$1" > "%s.part" && mv "%s.part" "%s"\n'
                    % (opened, opened, opened))
        os.chmod(path, 0o755)
    return folder


def offer(desk):
    """The Place of the mapped pop-up (258 pixels wide), None when none shows."""
    for _, place in clients(desk.d, desk.root):
        if place.width == 258:
            return place
    return None


def settled_offer(desk, what):
    """The offer once it has slid up and holds still with its buttons: its Place."""
    if not wait_until(lambda: offer(desk) is not None, 40):
        fail("no %s offer: %s" % (what, [(t, p) for t, p in clients(desk.d, desk.root)]))
    state = {"last": None, "since": time.monotonic()}

    def still():
        found = offer(desk)
        now = (found.frame, found.client()) if found else None
        if now != state["last"]:
            state["last"], state["since"] = now, time.monotonic()
        return now is not None and len(buttons(desk, found)) == 2 and time.monotonic() - state["since"] >= 0.5
    if not wait_until(still, STEP_TIMEOUT):
        found = offer(desk)
        fail("the %s offer does not settle with its two buttons: %s, buttons %s"
             % (what, found, buttons(desk, found) if found else None))
    return offer(desk)


def check_offer(desk, out, what):
    """The offer stands whole on the screen with its frame's bottom at the work area's bottom and
    right at its right edge; its two buttons whole inside it. Picture offer_<what>.png (the screen's
    lower right corner). Answers the buttons."""
    place = settled_offer(desk, what)
    area = work_area(desk.d, desk.root)
    x, y, w, h = place.frame
    found = buttons(desk, place)
    print("%s offer: %s; work area %s; buttons %s" % (what, place, area, found))
    picture(desk, (SCREEN[0] - 400, SCREEN[1] - 300, 400, 300), os.path.join(out, "offer_%s.png" % what))
    if x < 0 or y < 0 or x + w > SCREEN[0] or y + h > SCREEN[1]:
        fail("the %s offer is not wholly on the screen: %s" % (what, place))
    if y + h != area[1] + area[3] or x + w != area[0] + area[2]:
        fail("the %s offer does not stand at the work area's bottom right %s: %s" % (what, area, place))
    client = place.client()
    for bx, by, bw, bh in found:
        if bh < 18 or by + bh > client[1] + client[3] - 2 or bx + bw > client[0] + client[2]:
            fail("the %s offer's buttons are cut: %s in %s" % (what, found, place))
        # Laid out to its full height: the buttons, then a gap of 4 pixels.
        if client[1] + client[3] - (by + bh) != 4:
            fail("the %s offer is not as high as its buttons and their gap: %s in %s" % (what, found, place))
    return found


def part_offers(desk, build, out):
    """With a panel at the screen's bottom: the update offer, then after Later the newsletter's,
    each slides up to stand whole at the work area's bottom; Later is clicked on both and takes each
    away."""
    from xvfb_client_services_check import update_servers
    bottom_panel(desk)
    with update_servers("orvix_desktop_windows_") as (top, ftp_root, marker, settings):
        newsletter_tree(ftp_root)
        settings["Receive_News"] = "True"
        with own_program_folder(build, prefix="orvix_desktop_windows_") as fake:
            folder = os.path.join(fake, "program")
            for name in ("Messanger", "Viewer", "UpDate", "Newsletter", PROGRAM_NAME + ".log", "Address.log"):
                if os.path.islink(os.path.join(folder, name)):
                    os.unlink(os.path.join(folder, name))
            opened = os.path.join(top, "opened")
            stand_ins = link_openers(top, opened)
            with simulated_program(fake, home=os.path.join(top, "home"), settings=settings, sim_args=["--steady"],
                                   env={"QT_XCB_NO_MITSHM": None,
                                        "PATH": stand_ins + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")},
                                   writes_judged=True):
                if not wait_until(lambda: client_titled(desk.d, desk.root, is_main) is not None, 40):
                    fail("no main window")
                found = check_offer(desk, out, "update")
                x, y, w, h = found[-1]
                click(desk.d, x + w // 2, y + h // 2)   # Later
                if not wait_until(lambda: offer(desk) is None, STEP_TIMEOUT):
                    fail("Later did not take the update offer away")
                found = check_offer(desk, out, "newsletter")
                document = os.path.join(folder, "Newsletter", "News_2020_06.pdf")
                if not os.path.isfile(document):
                    fail("the newsletter offered was not fetched")
                x, y, w, h = found[0]
                click(desk.d, x + w // 2, y + h // 2)   # Open
                if not wait_until(lambda: offer(desk) is None, STEP_TIMEOUT):
                    fail("Open did not take the newsletter offer away")
                if not wait_until(lambda: os.path.exists(opened), STEP_TIMEOUT):
                    fail("Open did not hand the newsletter to the desktop")
                with open(opened) as f:
                    given = f.read()
                print("the newsletter was opened: %s" % given)
                expected = "[(unset)] file://" + document.replace(" ", "%20")
                if given != expected:
                    fail("the newsletter's opener was given %r, not %r (the user's display transport)"
                         % (given, expected))
    shutil.rmtree(top, ignore_errors=True)


# ---- The data folder's message at a first start, over the port search ---------------------------

DATA_FOLDER_SIZE = "1366x768"


def is_dialog(desk, window):
    return atom(desk.d, "_NET_WM_WINDOW_TYPE_DIALOG") in cardinals(desk.d, window, "_NET_WM_WINDOW_TYPE")


def data_folder_message(desk):
    """The data folder's message: the dialog titled as the program (the main window is no dialog)."""
    for t, place in clients(desk.d, desk.root):
        if is_main(t) and is_dialog(desk, place.window):
            return place
    return None


def unwritable(folder):
    """Makes a folder that exists unwritable also to root (immutable there): answers how to undo it."""
    if os.geteuid() == 0:
        if subprocess.run(["chattr", "+i", folder], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode:
            fail("the folder cannot be made unwritable to root here (chattr +i): %s" % folder)
        undo = ["chattr", "-i", folder]
    else:
        os.chmod(folder, 0o555)
        undo = ["chmod", "755", folder]
    try:
        with open(os.path.join(folder, "probe"), "wb"):
            pass
    except OSError:
        return undo
    subprocess.run(undo)
    fail("the folder stayed writable: %s" % folder)


def part_data_folder(desk, build, out):
    """At 1366 x 768 and a first start without a controller: the data folder (a) impossible to make,
    a file standing where its group folder belongs, no settings; (b) there, with its settings file
    and sub-folders, but not writable. Its message stands above the port search ("Find ports", which
    stays on top and opens after it) with no window of the program over it, and shows its text and
    button whole (data_folder_<case>.png, data_folder_<case>_screen.png); a click on OK answers it."""
    screen = tuple(int(v) for v in DATA_FOLDER_SIZE.split("x"))
    for case in ("not_made", "read_only"):
        home = tempfile.mkdtemp(prefix="orvix_desktop_windows_")
        undo = None
        try:
            with own_program_folder(build, prefix="orvix_desktop_windows_") as own:
                program = os.path.join(own, "program", PROGRAM_NAME)
                ini = settings_file(home, own)
                data = os.path.dirname(ini)
                if case == "not_made":
                    group = os.path.dirname(data)
                    os.makedirs(os.path.dirname(group))
                    with open(group, "wb") as f:
                        f.write(b"not a folder")
                else:
                    write_settings(ini, {"Sound_ON": "False"})
                    for sub in ("Config", "Oscilloscope", "Print"):
                        os.makedirs(os.path.join(data, sub))
                    undo = unwritable(data)
                proc = start(program, home)
                try:
                    def both():
                        return data_folder_message(desk) is not None and \
                            client_titled(desk.d, desk.root, lambda t: t == "Find ports") is not None
                    if not wait_until(both, 40):
                        fail("%s: the message and the port search did not both come up: %s"
                             % (case, [t for t, _ in clients(desk.d, desk.root)]))
                    quiet(desk)
                    message = data_folder_message(desk)
                    search = client_titled(desk.d, desk.root, lambda t: t == "Find ports")
                    places = stacked_places(desk)
                    order = [(t, p.window) for t, p in places]
                    print("%s: message %s; port search %s; stacking, bottom first: %s"
                          % (case, message, search, [t for t, _ in places]))
                    picture(desk, (0, 0) + screen, os.path.join(out, "data_folder_%s_screen.png" % case))
                    picture(desk, message.frame, os.path.join(out, "data_folder_%s.png" % case))
                    if not overlap(message.frame, search.frame):
                        fail("%s: the port search does not stand where the message is: nothing to show" % case)
                    mine = order.index(("Find ports", search.window)), next(
                        i for i, (_, w) in enumerate(order) if w == message.window)
                    if mine[1] < mine[0]:
                        fail("%s: the message stands under the port search: %s" % (case, [t for t, _ in places]))
                    for t, place in places[mine[1] + 1:]:
                        if overlap(place.frame, message.frame):
                            fail("%s: the window \"%s\" covers the message: %s over %s" % (case, t, place, message))
                    x, y, w, h = message.frame
                    if x < 0 or y < 0 or x + w > screen[0] or y + h > screen[1]:
                        fail("%s: the message is not wholly on the screen: %s" % (case, message))
                    margin = right_margin(desk, message)
                    print("%s: %d columns of ground at the message's right edge" % (case, margin))
                    if margin < 6:
                        fail("%s: the message is too narrow for its text (%d columns at its right edge)" % (case, margin))
                    found = buttons(desk, message)
                    print("%s: the message's buttons: %s" % (case, found))
                    if not found:
                        fail("%s: the message's OK was not found" % case)
                    x, y, w, h = found[-1]
                    click(desk.d, x + w // 2, y + h // 2)
                    if not wait_until(lambda: data_folder_message(desk) is None, STEP_TIMEOUT):
                        fail("%s: a click on OK did not answer the message" % case)
                finally:
                    stop(proc)
        finally:
            if undo:
                subprocess.run(undo)
            shutil.rmtree(home, ignore_errors=True)


# ---- The print window on a small screen ---------------------------------------------------------

PRINT_SIZE = "800x600"
PRINT_TITLE = "Print service page"


def part_print(desk, build, out):
    """At 800 x 600, no controller: the File menu's print window stands with its whole frame on the
    screen, as wide as the screen lets it be (print_screen.png, print_window.png)."""
    d, root = desk.d, desk.root
    screen = tuple(int(v) for v in PRINT_SIZE.split("x"))
    with own_program_folder(build, prefix="orvix_desktop_windows_") as own:
        program = os.path.join(own, "program", PROGRAM_NAME)
        home = tempfile.mkdtemp(prefix="orvix_desktop_windows_")
        try:
            proc, main, _ = settled_start(desk, program, home, search_expected=True)
            try:
                at = XWindowAttributes()
                at.x, at.y, at.width, at.height = main.client()
                prn = None
                # Down the File menu to the item that opens the print window; whatever another item
                # opens is closed again.
                for downs in range(1, 10):
                    before = {p.window for _, p in clients(d, root)}
                    open_first_menu(d, root, main.window, at)
                    key(d, "Down", downs, pause=0.08)
                    key(d, "Return", pause=0.08)
                    wait_until(lambda: {p.window for _, p in clients(d, root)} - before, 3)
                    quiet(desk)
                    new = [(t, p) for t, p in clients(d, root) if p.window not in before]
                    prn = next((p for t, p in new if t.startswith(PRINT_TITLE)), None)
                    if prn is not None:
                        break
                    for _ in new:
                        key(d, "Escape", pause=0.2)
                    close_menus(d, root, main.window, at)
                if prn is None:
                    fail("the File menu opened no print window")
                quiet(desk)
                prn = client_titled(d, root, lambda t: t.startswith(PRINT_TITLE))
                print("print window:", prn)
                picture(desk, (0, 0) + screen, os.path.join(out, "print_screen.png"))
                x, y, w, h = prn.frame
                if x < 0 or y < 0 or x + w > screen[0] or y + h > screen[1]:
                    fail("the print window's frame lies off the %d x %d screen: %s" % (screen + (prn,)))
                if w < screen[0] - 4:
                    fail("the print window is narrower than the screen lets it be: %s" % prn)
                picture(desk, prn.frame, os.path.join(out, "print_window.png"))
            finally:
                stop(proc)
        finally:
            shutil.rmtree(home, ignore_errors=True)


PARTS = {"tools": part_tools, "ico": part_ico, "question": part_question,
         "question_unlocked": part_question_unlocked, "offers": part_offers,
         "data_folder": part_data_folder, "print": part_print}
SIZES = {"data_folder": DATA_FOLDER_SIZE, "print": PRINT_SIZE}


def main():
    build, out, part = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    out = os.path.join(out, part)
    os.makedirs(out, exist_ok=True)
    started = time.monotonic()
    home = tempfile.mkdtemp(prefix="orvix_desktop_windows_wm_")
    desk = Desktop(SIZES.get(part, SIZE), home)
    try:
        PARTS[part](desk, build, out)
    finally:
        desk.stop()
        shutil.rmtree(home, ignore_errors=True)
    print("OK after %.1f s" % (time.monotonic() - started))


if __name__ == "__main__":
    main()
