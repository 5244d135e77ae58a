#!/usr/bin/env python3
"""The remote view's master from outside, on an X server, against an FTP server on loopback
(run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/service/xvfb_master_check.py \\
        <build folder> <folder for the pictures>

The FTP server (tests/service/ftp_test_server.py through /usr/bin/python3, pyftpdlib) holds in its
folder "Viewer" a client's data file 192.0.2.7.ini: its identify frame, its car number and its
program's name, version and date. The program starts as a master ("Master") in a temporary HOME and a program folder of its own (links
to the build's), with the server and its account in the settings. Without a client it shows its
master window (master_window.png), where the client's address is typed and Enter pressed. It must
fetch the client's file, take it off the server and
place its request 192.0.2.7.get, show the client's program in its caption, and at the end take its
request off the server again and close within 4 s. The password appears in no output of the
program. The main window is pictured (master_main_window.png).
Uses only libX11. Exits with a message and status 1 when a check fails.
"""
import os, shutil, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainwindow"))
sys.path.insert(0, os.path.join(HERE, "..", "config"))
from xvfb_pages_check import click, fail, find_main_window, has_focus, key, mapped_windows, steady_shot, wait_until  # noqa: E402
from xvfb_simulated import PROGRAM_NAME, open_display, settings_file, write_settings  # noqa: E402
from xvfb_car_files_check import type_text  # noqa: E402

CLIENT = "192.0.2.7"
USER, PASSWORD = "consultant", "Pw-never-shown-7Q"


def frame_hex(code, data):
    frame = bytes([0x1A, code]) + data
    frame += bytes([sum(frame) & 0xFF])
    return frame.hex().upper()


def server(root, user=USER, password=PASSWORD):
    """The FTP server on a free loopback port with one account: (process, port)."""
    proc = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "ftp_test_server.py"), "ftp", root, user,
                             password], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    line = proc.stdout.readline()
    if not line.startswith("PORT "):
        proc.kill()
        fail("the FTP server did not start (is python3-pyftpdlib installed?)")
    return proc, int(line.split()[1])


def program_folder(build, top):
    """A program folder of its own (the program writes its Viewer folder there), beside a group
    folder named as the build's so that the settings are found where settings_file puts them."""
    folder = os.path.join(top, os.path.basename(build.rstrip("/")), "program")
    os.makedirs(folder)
    source = os.path.join(build, "program")
    for name in os.listdir(source):
        if name != "Viewer":
            os.symlink(os.path.join(source, name), os.path.join(folder, name))
    return folder


def main():
    build, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    top = tempfile.mkdtemp()
    home, ftp_root = os.path.join(top, "home"), os.path.join(top, "ftp")
    viewer = os.path.join(ftp_root, "Viewer")
    os.makedirs(viewer)
    os.makedirs(home)
    with open(os.path.join(viewer, CLIENT + ".ini"), "w", newline="\r\n") as f:
        f.write("[Data]\n21=%s\n2C=%s\n[Windows]\nPage=0\nECU=1\n[Program]\nName=ORVIX 5\nVer=5.20\n"
                "Date=2020.05.25\n" % (frame_hex(0x21, b"\x04\x01\x02"), frame_hex(0x2C, b"QV000042")))
    ftp, port = server(ftp_root)
    folder = program_folder(build, top)
    write_settings(settings_file(home, build), {
        "FTP_Server_Address": "127.0.0.1:%d" % port, "FTP_Server_User": USER, "FTP_Server_Password": PASSWORD,
        "FTP_View_Dalay": "100"})
    log = os.path.join(top, "program.log")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), QT_QPA_PLATFORM="xcb")
    d, root = open_display()
    started = time.monotonic()
    with open(log, "wb") as log_file:
        proc = subprocess.Popen([os.path.join(build, "program", PROGRAM_NAME), "Master"], cwd=folder,
                                env=env, stdout=log_file, stderr=subprocess.STDOUT)
    try:
        main_window, attrs = find_main_window(d, root, 30)
        if main_window is None:
            fail("no main window")

        def master_window():
            return next(((w, a) for t, w, a in mapped_windows(d, root) if t == "Master"), None)
        if not wait_until(lambda: master_window() is not None, 10):
            fail("no master window without a client: %s" % [t for t, _, _ in mapped_windows(d, root)])
        window, a = master_window()
        x11_shot = steady_shot(d, root, a, os.path.join(out, "master_window.png"))
        if x11_shot is None:
            fail("no picture of the master window")
        if os.listdir(viewer) != [CLIENT + ".ini"]:
            fail("the master went to the server without a client: %s" % sorted(os.listdir(viewer)))
        click(d, a.x + a.width - 60, a.y + 18)  # the address field
        if not wait_until(lambda: has_focus(d, window), 10):
            fail("the master window did not take the keyboard")
        type_text(d, CLIENT)
        key(d, "Return")

        def served():
            return not os.path.exists(os.path.join(viewer, CLIENT + ".ini")) and \
                os.path.exists(os.path.join(viewer, CLIENT + ".get"))
        if not wait_until(served, 20):
            fail("the client's file was not fetched and no request placed: %s" % sorted(os.listdir(viewer)))
        print("fetched and requested after %.1f s" % (time.monotonic() - started))
        caption = " Client: ORVIX 5 5.20 2020.05.25"

        def titled():
            return any(t.endswith(caption) for t, _, _ in mapped_windows(d, root))
        if not wait_until(titled, 10):
            print(open(log, "rb").read().decode(errors="replace")[-3000:])
            fail("the caption does not name the client's program: %s (server: %s, program: %s)"
                 % ([t for t, _, _ in mapped_windows(d, root)], sorted(os.listdir(viewer)),
                    sorted(os.listdir(os.path.join(folder, "Viewer")))))
        titles = [t for t, _, _ in mapped_windows(d, root)]
        if "Find ports" in titles:
            fail("the master searches for a port it does not have: %s" % titles)
        for title, window, a in mapped_windows(d, root):
            if title.endswith(caption):
                steady_shot(d, root, a, os.path.join(out, "master_main_window.png"))
        if os.listdir(os.path.join(folder, "Viewer")).count(CLIENT + ".ini"):
            fail("the client's file stayed in the program's Viewer folder after it was applied")

        closing = time.monotonic()
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            fail("the master did not close within 10 s")
        took = time.monotonic() - closing
        print("closed in %.1f s" % took)
        if took > 4.0:
            fail("closing took %.1f s" % took)
        if os.path.exists(os.path.join(viewer, CLIENT + ".get")):
            fail("the master's request stayed on the server after it closed")
    finally:
        if proc.poll() is None:
            proc.kill()
        ftp.stdin.close()
        ftp.wait(5)
    with open(log, "rb") as f:
        output = f.read()
    if PASSWORD.encode() in output:
        fail("the password shows in the program's output")
    for base, _, files in os.walk(top):
        for name in files:
            path = os.path.join(base, name)
            if os.path.islink(path) or path == settings_file(home, build) or base.startswith(ftp_root):
                continue
            with open(path, "rb") as f:
                if PASSWORD.encode() in f.read():
                    fail("the password was written into %s" % path)
    shutil.rmtree(top, ignore_errors=True)
    print("OK")


if __name__ == "__main__":
    main()
