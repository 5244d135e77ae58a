#!/usr/bin/env python3
"""The internet services of the installer's copy from outside, on an X server, against an FTP and a
web server on loopback (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/service/xvfb_client_services_check.py \\
        <build folder> <folder for the pictures>

The web server (tests/service/ftp_test_server.py http) answers the address lookup with the address
192.0.2.9; the FTP server (ftp_test_server.py ftp, pyftpdlib, one account) holds an update index
UpDate/ORVIX 5/5.20/UpDate.ini with one file newer than anything the program has. The program runs
in its normal mode against the controller simulator (tools/simulate) from a program folder of its
own, with a temporary HOME, the servers and the account in its settings. It must

- send its first contact to the server: Address.log's lines and the start line land in
  192.0.2.9.log there;
- read the update index, fetch the file into its UpDate folder (verified there) and offer it in the
  pop-up at the screen's bottom-right (update_offer.png); the fetched file is never run nor made
  executable;
- start the messenger's companion (a stand-in: a copy of the shell, which runs the script named
  after the address that it finds as its first argument) with the address and the program file
  name, write the installer's identity for it, and, once "Master.msg" appears in the exchange
  folder, show the consultant online: the Messenger item of the menu bar changes its caption
  (messenger_menu.png), and a click on it opens the chat window "Consultation" centred on the main
  window (chat_window.png);
- when the consultant asks for the viewer (the flag ".elv"), start the viewer's companion (the same
  kind of stand-in) and, with the configuration read from the controller again, pass the data
  file for the consultant (Viewer/Data.ini with its flag), without the controller's password.

The password appears in no output of the program and in no file it wrote, here or on the server. Uses only libX11 and
libXtst. Exits with a message and status 1 when a check fails.
"""
import contextlib, ctypes, os, shutil, stat, subprocess, sys, tempfile, time, zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainwindow"))
from xvfb_pages_check import (U, UL, XWindowAttributes, click, fail, hold_still, mapped_windows,  # noqa: E402
                              steady_shot, wait_until, x11)
from xvfb_session import menu_bar_picture  # noqa: E402
from xvfb_simulated import (PROGRAM_NAME, arguments, open_display, own_program_folder,  # noqa: E402
                            simulated_program)
from xvfb_master_check import server  # noqa: E402

ADDRESS = "192.0.2.9"
USER, PASSWORD = "installer", "Pw-never-shown-3K"
UPDATE = "Patch_7.bin"
# What the program writes into its own folder: never taken over from the build's.
WRITTEN = ("UpDate", "Newsletter", "Messanger", "Viewer", PROGRAM_NAME + ".log", "Address.log")


def check_value(name, age, size):
    """The index's check value of an entry: age - (sum of the name's bytes + their alternating sum +
    size), in 32-bit arithmetic, as a signed number."""
    total = alternating = 0
    for i, b in enumerate(name.encode()):
        total += b
        alternating += b if i % 2 == 0 else -b
    value = (age - (total + alternating + size)) & 0xFFFFFFFF
    return value - (1 << 32) if value & 0x80000000 else value


def dos_age(seconds):
    """A time in the packed date-and-time form of the index (local time)."""
    t = time.localtime(seconds)
    return ((t.tm_year - 1980) << 25) | (t.tm_mon << 21) | (t.tm_mday << 16) | (t.tm_hour << 11) | \
        (t.tm_min << 5) | (t.tm_sec // 2)


def update_tree(ftp_root, marker):
    """The server's update folder for this build: one file, a script that would leave a marker if
    anything ran it, and its index entry."""
    folder = os.path.join(ftp_root, "UpDate", PROGRAM_NAME, "5.20")
    os.makedirs(folder)
    body = ("#!/bin/sh\ntouch '%s'\n" % marker).encode()
    with open(os.path.join(folder, UPDATE), "wb") as f:
        f.write(body)
    age = dos_age(time.time())
    with open(os.path.join(folder, "UpDate.ini"), "wb") as f:
        f.write(("[UpDate]\r\nCountner=1\r\n[File_1]\r\nDir=\r\nName=%s\r\nVer=5.21\r\nDate=2020.06.01\r\n"
                 "Age=%d\r\nSize=%d\r\nType=%d\r\nCRC=%d\r\n"
                 % (UPDATE, age, len(body), check_value(UPDATE, age, len(body)), zlib.crc32(body))).encode())


COMPANIONS = ("Messanger.exe", "Viewer.exe")


def companion(folder, top):
    """The messenger's and the viewer's companions in the program folder: each is a copy of the
    shell, which the program starts with the address first: the shell runs the script of that name,
    which notes its arguments and the display transport it was given (QT_XCB_NO_MITSHM in brackets,
    "(unset)" when absent) under the companion's name and stays until the check ends (a minute at
    most). Answers the stem of the notes' paths (+ "." + companion + ".args" / ".pid" / ".env")."""
    for name in COMPANIONS:
        shutil.copy2("/bin/bash", os.path.join(folder, name))
    notes = os.path.join(top, "companion")
    with open(os.path.join(folder, ADDRESS), "w") as f:
        f.write('me="$(basename "$(readlink /proc/$$/exe)")"\n'
                'echo "$$" > "%s.$me.pid"\nprintf "[%%s]" "${QT_XCB_NO_MITSHM-(unset)}" > "%s.$me.env"\n'
                'printf "%%s|" "$0" "$@" > "%s.$me.args"\n'
                'for i in $(seq 600); do [ -e "%s.stop" ] && exit 0; sleep 0.1; done\n' % (notes, notes, notes, notes))
    return notes


def services_folder(fake, top):
    """The program folder of own_program_folder(fake) readied for the services: nothing the program
    writes taken over from the build's, the companions' stand-ins (companion) in it. Answers (the
    folder, the stem of the companions' notes)."""
    folder = os.path.join(fake, "program")
    for name in WRITTEN:
        if os.path.islink(os.path.join(folder, name)):
            os.unlink(os.path.join(folder, name))
    return folder, companion(folder, top)


def popup(d, root):
    """(window, attributes) of the update pop-up with its buttons: a window without a frame or title
    at the screen's bottom-right corner, taller than the checking and download states (77 and 89
    pixels)."""
    r, p, children, n = UL(), UL(), ctypes.POINTER(UL)(), U()
    x11.XQueryTree(d, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(children), ctypes.byref(n))
    for i in range(n.value):
        a = XWindowAttributes()
        x11.XGetWindowAttributes(d, children[i], ctypes.byref(a))
        if a.map_state == 2 and a.width == 258 and a.x + a.width == 1280 and a.y + a.height == 1024 \
                and a.height > 95:
            return children[i], a
    return None


def settled_popup(d, root, more=""):
    """(window, attributes) of the update offer once it has slid up a pixel at a time and stands
    still; `more` is added to the failure when no offer comes."""
    if not wait_until(lambda: popup(d, root) is not None, 25):
        fail("no update offer at the bottom-right: %s%s" % ([(t, a.x, a.y, a.width, a.height)
                                                             for t, _, a in mapped_windows(d, root)], more))
    state = {"last": None, "since": time.monotonic()}

    def settled():
        found = popup(d, root)
        now = (found[1].y, found[1].height) if found else None
        if now != state["last"]:
            state["last"], state["since"] = now, time.monotonic()
        return now is not None and time.monotonic() - state["since"] >= 0.3
    if not wait_until(settled, 10):
        fail("the update offer does not settle")
    return popup(d, root)


@contextlib.contextmanager
def update_servers(prefix):
    """A folder of its own with the FTP server holding the update index (update_tree) and the web
    server answering the address lookup with ADDRESS, both on loopback, for the block: yields
    (top, ftp_root, marker, settings), the settings pointing the program at them and the account.
    Both servers end with the block."""
    top = tempfile.mkdtemp(prefix=prefix)
    ftp_root, marker = os.path.join(top, "ftp"), os.path.join(top, "ran-the-download")
    os.makedirs(ftp_root)
    update_tree(ftp_root, marker)
    lookup = os.path.join(top, "myip.txt")
    with open(lookup, "w") as f:
        f.write("IP:%s;City:Testville;Region:North;Country:Nowhere;" % ADDRESS)
    ftp, ftp_port = server(ftp_root, USER, PASSWORD)
    web = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "ftp_test_server.py"), "http", lookup],
                           stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        line = web.stdout.readline()
        if not line.startswith("PORT "):
            fail("the web server did not start")
        settings = {"Internet_On": "True", "Receive_UpDate": "True", "Receive_News": "False",
                    "FTP_Server_Address": "127.0.0.1:%d" % ftp_port, "FTP_Server_User": USER,
                    "FTP_Server_Password": PASSWORD, "FTP_Log_User": USER,
                    "IP_Source_1": "127.0.0.1:%d" % int(line.split()[1])}
        yield top, ftp_root, marker, settings
    finally:
        for proc in (ftp, web):
            proc.stdin.close()
            proc.wait(5)


def main():
    build, out = arguments()
    d, root = open_display()
    notes = None
    output = b""
    started = time.monotonic()
    with update_servers("orvix_client_services_") as (top, ftp_root, marker, settings):
        settings["CMD_Automat"] = "True"  # the consultant's requests are approved beforehand
        with own_program_folder(build, prefix="orvix_client_services_") as fake:
            folder, notes = services_folder(fake, top)
            home = os.path.join(top, "home")
            with simulated_program(fake, home=home, settings=settings, writes_judged=True) as run:
                run.main_window(d, root, 30)
                try:
                    checks(d, root, out, folder, ftp_root, notes, started)
                finally:
                    for name in COMPANIONS:
                        if os.path.exists("%s.%s.pid" % (notes, name)):
                            with open("%s.%s.pid" % (notes, name)) as f:
                                try:
                                    os.kill(int(f.read().strip()), 15)
                                except (OSError, ValueError):
                                    pass
                    open(notes + ".stop", "w").close()
            output = run.script.stdout.read()
            if os.path.exists(marker):
                fail("the fetched update was run")
            written = [os.path.join(base, name) for base, _, files in os.walk(fake) for name in files]
            written += [os.path.join(base, name) for base, _, files in os.walk(home) for name in files]
            written += [os.path.join(base, name) for base, _, files in os.walk(ftp_root) for name in files]
            settings_path = os.path.join(home, "Documents", os.path.basename(fake), PROGRAM_NAME,
                                         PROGRAM_NAME + ".ini")
            for path in written:
                if os.path.islink(path) or path == settings_path:
                    continue
                with open(path, "rb") as f:
                    if PASSWORD.encode() in f.read():
                        fail("the password was written into %s" % path)
    if PASSWORD.encode() in output:
        fail("the password shows in the program's output")
    shutil.rmtree(top, ignore_errors=True)
    print("OK after %.1f s" % (time.monotonic() - started))


def checks(d, root, out, folder, ftp_root, notes, started):
    # The first contact: the address's lines, then the start line.
    server_log = os.path.join(ftp_root, ADDRESS + ".log")

    def log_sent():
        try:
            with open(server_log, "rb") as f:
                text = f.read()
        except OSError:
            return False
        return text.startswith(b"IP: %s\r\nCity: Testville\r\n" % ADDRESS.encode()) and \
            b"S=Open; Ns=%s;" % PROGRAM_NAME.encode() in text
    if not wait_until(log_sent, 20):
        fail("no first contact on the server: %s" % sorted(os.listdir(ftp_root)))
    print("usage log on the server after %.1f s" % (time.monotonic() - started))

    # The update: fetched, verified and offered in the pop-up; not executable.
    local = os.path.join(folder, "UpDate")
    window, a = settled_popup(d, root, "; the UpDate folder: %s" % (
        sorted(os.listdir(local)) if os.path.isdir(local) else "none"))
    steady_shot(d, root, a, os.path.join(out, "update_offer.png"))
    fetched = os.path.join(folder, "UpDate", UPDATE)
    if not os.path.isfile(fetched):
        fail("the offered update is not in the UpDate folder: %s" % os.listdir(os.path.join(folder, "UpDate")))
    if os.stat(fetched).st_mode & (stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH):
        fail("the fetched update was made executable")
    with open(os.path.join(folder, "UpDate", "UpDate.ini"), "rb") as f:
        index = f.read()
    if b"Download=1" not in index or b"Check=1" not in index:
        fail("the local index does not hold the fetched and verified file: %r" % index)
    print("update offered after %.1f s" % (time.monotonic() - started))

    # The controller's connection is appended to the same file.
    if not wait_until(lambda: log_sent() and b"S=Connect;" in open(server_log, "rb").read(), 15):
        fail("the connection to the controller was not appended to the server's log: %r"
             % open(server_log, "rb").read())

    # The messenger: its companion started with the address and the program's file name.
    messenger_args = notes + ".Messanger.exe.args"
    if not wait_until(lambda: os.path.exists(messenger_args), 20):
        fail("the messenger's companion was not started")
    with open(messenger_args) as f:
        args = f.read()
    if args != "%s|%s.exe|" % (ADDRESS, PROGRAM_NAME):
        fail("the companion's arguments: %r" % args)
    exchange = os.path.join(folder, "Messanger")
    for name in (ADDRESS + ".msg", ADDRESS + ".eok"):
        if not wait_until(lambda: os.path.exists(os.path.join(exchange, name)), 5):
            fail("no %s in the exchange folder: %s" % (name, os.listdir(exchange)))
    main_window = next((w, at) for t, w, at in mapped_windows(d, root) if t.startswith("ORVIX"))
    bar = main_window[1]
    if not hold_still(d, root, menu_strip(bar), 5)[0]:
        fail("the menu bar does not settle")
    offline = menu_bar_picture(d, root, bar)
    # The consultant comes online and asks for the viewer at once (one poll takes both).
    with open(os.path.join(exchange, ADDRESS + ".elv"), "wb") as f:
        f.write(b"\xF1")
    open(os.path.join(exchange, "Master.msg"), "w").close()

    def caption_changed():
        return menu_bar_picture(d, root, bar) != offline
    if not wait_until(caption_changed, 5):
        fail("the Messenger item's caption did not change when the consultant came online")
    hold_still(d, root, menu_strip(bar), 3)
    online = menu_bar_picture(d, root, bar)
    steady_shot(d, root, menu_strip(bar), os.path.join(out, "messenger_menu.png"))
    left, right = changed_columns(offline, online, bar.width)
    print("consultant online after %.1f s (menu columns %d..%d)" % (time.monotonic() - started, left, right))
    click(d, bar.x + (left + right) // 2, bar.y + 9)
    if not wait_until(lambda: any(t == "Consultation" for t, _, _ in mapped_windows(d, root)), 10):
        fail("the Messenger item did not open the chat window: %s" % [t for t, _, _ in mapped_windows(d, root)])
    chat = next(at for t, _, at in mapped_windows(d, root) if t == "Consultation")
    steady_shot(d, root, chat, os.path.join(out, "chat_window.png"))
    # Centred on the main window (no window manager places it here: only the program does).
    main_now = next(at for t, _, at in mapped_windows(d, root) if t.startswith("ORVIX"))
    dx = (chat.x + chat.width // 2) - (main_now.x + main_now.width // 2)
    dy = (chat.y + chat.height // 2) - (main_now.y + main_now.height // 2)
    print("chat window %d x %d at %d, %d (off the main window's centre by %d, %d)"
          % (chat.width, chat.height, chat.x, chat.y, dx, dy))
    if abs(dx) > 2 or abs(dy) > 2:
        fail("the chat window is not centred on the main window (off by %d, %d)" % (dx, dy))

    # The viewer the consultant asked for is started, the configuration is read again, and the data
    # file for the consultant holds it, without the controller's access password.
    viewer_args = notes + ".Viewer.exe.args"
    if not wait_until(lambda: os.path.exists(viewer_args), 10):
        fail("the viewer's companion was not started: %s" % sorted(os.listdir(exchange)))
    with open(viewer_args) as f:
        args = f.read()
    if args != "%s|%s.exe|" % (ADDRESS, PROGRAM_NAME):
        fail("the viewer's arguments: %r" % args)
    data_file = os.path.join(folder, "Viewer", "Data.ini")
    data_flag = os.path.join(folder, "Viewer", "Data.ok")

    def data_passed():
        """Plays the viewer taking each flagged file, until one holds the configuration."""
        if not os.path.exists(data_flag):
            return False
        try:
            with open(data_file, "rb") as f:
                text = f.read()
        except OSError:
            return False
        if all(key in text for key in (b"[Data]", b"\r\n21=", b"\r\n24=", b"\r\n30=", b"[Program]")):
            return True
        os.remove(data_file)
        os.remove(data_flag)
        return False
    if not wait_until(data_passed, 15):
        viewer = os.path.join(folder, "Viewer")
        fail("no data file with the configuration for the consultant: %s, %s" % (
            sorted(os.listdir(viewer)), sorted(os.listdir(os.path.join(viewer, "Data")))))
    with open(data_file, "rb") as f:
        if b"\r\n39=" in f.read():
            fail("the controller's access password went into the data file")
    print("viewer's data file after %.1f s" % (time.monotonic() - started))


def menu_strip(bar):
    """The menu bar's strip of the main window, as an area to grab."""
    strip = XWindowAttributes()
    strip.x, strip.y, strip.width, strip.height = bar.x, bar.y, bar.width, 18
    return strip


def changed_columns(before, after, width):
    """The first and last column (from the main window's left edge) where two menu bar pictures
    differ."""
    stride = len(before) // 18
    columns = [x for x in range(width)
               if any(before[y * stride + 4 * x:y * stride + 4 * x + 4] != after[y * stride + 4 * x:y * stride + 4 * x + 4]
                      for y in range(18))]
    if not columns:
        fail("the menu bar pictures do not differ")
    return columns[0], columns[-1]


if __name__ == "__main__":
    main()
