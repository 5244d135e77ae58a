#!/usr/bin/env python3
"""The messenger's companions from outside, on an X server (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/service/xvfb_messenger_companion_check.py \\
        <build folder>

The program runs in its normal mode against the controller simulator (tools/simulate) from a program
folder of its own, with a temporary HOME whose settings file is left readable by everyone, and a web
server on loopback (tests/service/ftp_test_server.py http) that answers the address lookup with
192.0.2.7. The companions are shell scripts ("#!/bin/sh"): their executable is the shell, not the
companion. Each notes its process id in a list of starts and stays until told to stop. Beside them
run a process whose name only starts with "Viewer" ("Viewer_decoy", a copy of sleep) and another
folder's "Messanger.exe" and "Viewer.exe" (copies of sleep), as another program folder's companions
would (a check run beside this one starts such). The program must

- close its settings file to others (0600) while it runs, not only when it closes;
- start the messenger's companion once, although another folder's runs, and keep asking that copy:
  over several polls no second copy, and the chat files it finds in the exchange folder are read
  (".msm" with ".mok" taken in, "Master.msg" seen);
- start the viewer's companion when the consultant asks (".elv"), although "Viewer_decoy" and
  another folder's "Viewer.exe" run, and only once when asked again while it runs;
- keep the exchange folder (0700) and every file it writes there (0600) for its owner alone;
- when the companion stops and every new copy ends at once, start it three times and then no more
  (three further polls, seen by the identity file written again at each, start nothing).

Exits with a message and status 1 when a check fails.
"""
import os, shutil, stat, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainwindow"))
from xvfb_pages_check import fail, wait_until  # noqa: E402
from xvfb_simulated import (PROGRAM_NAME, open_display, own_program_folder, settings_file,  # noqa: E402
                            simulated_program, write_settings)
from xvfb_master_check import server  # noqa: E402

ADDRESS = "192.0.2.7"
USER, PASSWORD = "installer", "Pw-kept-to-its-owner-9"


def companion_script(notes, name, stays=True):
    """A companion as a shell script: notes its process id in <notes>.<name>.starts; stays until
    <notes>.<name>.stop exists (a minute at most), or ends at once."""
    body = '#!/bin/sh\necho "$$" >> "%s.%s.starts"\n' % (notes, name)
    if stays:
        body += 'for i in $(seq 600); do [ -e "%s.%s.stop" ] && exit 0; sleep 0.1; done\n' % (notes, name)
    else:
        body += "exit 1\n"
    return body


def place(folder, name, body):
    """The file written beside and renamed over the old one: a shell running the old script keeps
    reading its own."""
    path = os.path.join(folder, name)
    with open(path + ".new", "w") as f:
        f.write(body)
    os.chmod(path + ".new", 0o755)
    os.replace(path + ".new", path)


def starts(notes, name):
    try:
        with open("%s.%s.starts" % (notes, name)) as f:
            return [int(line) for line in f.read().split()]
    except OSError:
        return []


def mode(path):
    return stat.S_IMODE(os.stat(path).st_mode)


def main():
    build = os.path.abspath(sys.argv[1])
    top = tempfile.mkdtemp(prefix="orvix_messenger_")
    notes = os.path.join(top, "companion")
    lookup = os.path.join(top, "myip.txt")
    with open(lookup, "w") as f:
        f.write("IP:%s;City:Testville;Region:North;Country:Nowhere;" % ADDRESS)
    ftp_root = os.path.join(top, "ftp")
    os.makedirs(ftp_root)
    ftp, ftp_port = server(ftp_root, USER, PASSWORD)
    web = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "ftp_test_server.py"), "http", lookup],
                           stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    line = web.stdout.readline()
    if not line.startswith("PORT "):
        fail("the web server did not start")
    elsewhere = os.path.join(top, "elsewhere")
    os.makedirs(elsewhere)
    decoys = []
    for path in (os.path.join(top, "Viewer_decoy"), os.path.join(elsewhere, "Messanger.exe"),
                 os.path.join(elsewhere, "Viewer.exe")):
        shutil.copy2("/bin/sleep", path)
        decoys.append(subprocess.Popen([path, "120"], cwd=elsewhere))
    started = time.monotonic()
    open_display()
    try:
        with own_program_folder(build, prefix="orvix_messenger_") as fake:
            folder = os.path.join(fake, "program")
            for name in ("Messanger", "Viewer", "Messanger.exe", "Viewer.exe"):
                if os.path.islink(os.path.join(folder, name)):
                    os.unlink(os.path.join(folder, name))
            place(folder, "Messanger.exe", companion_script(notes, "Messanger"))
            place(folder, "Viewer.exe", companion_script(notes, "Viewer"))
            home = os.path.join(top, "home")
            settings = settings_file(home, fake)
            write_settings(settings, {
                "Internet_On": "True", "Receive_UpDate": "False", "Receive_News": "False",
                "FTP_Server_Address": "127.0.0.1:%d" % ftp_port, "FTP_Server_User": USER,
                "FTP_Server_Password": PASSWORD, "FTP_Log_User": USER,
                "IP_Source_1": "127.0.0.1:%s" % line.split()[1], "CMD_Automat": "True"})
            os.chmod(settings, 0o644)
            with simulated_program(fake, home=home, writes_judged=True):
                try:
                    checks(folder, settings, notes, started)
                    if any(decoy.poll() is not None for decoy in decoys):
                        fail("a decoy ended before the checks did: they proved nothing beside it")
                finally:
                    for name in ("Messanger", "Viewer"):
                        open("%s.%s.stop" % (notes, name), "w").close()
    finally:
        for decoy in decoys:
            decoy.kill()
            decoy.wait()
        for proc in (ftp, web):
            proc.stdin.close()
            proc.wait(5)
    shutil.rmtree(top, ignore_errors=True)
    print("OK after %.1f s" % (time.monotonic() - started))


def checks(folder, settings, notes, started):
    if not wait_until(lambda: mode(settings) == 0o600, 10):
        fail("the settings file stays open to others while the program runs: %o" % mode(settings))
    print("settings file closed to others after %.1f s" % (time.monotonic() - started))

    exchange = os.path.join(folder, "Messanger")
    if not wait_until(lambda: starts(notes, "Messanger"), 25):
        fail("the messenger's companion was not started (another folder's Messanger.exe runs)")
    print("companion started after %.1f s" % (time.monotonic() - started))

    # The consultant is there, writes, and asks for the viewer.
    def served(name):
        return not os.path.exists(os.path.join(exchange, ADDRESS + name))

    def message(n):
        with open(os.path.join(exchange, ADDRESS + ".msm"), "wb") as f:
            f.write(b"D=2020.05.25\r\nT=10:00:%02d\r\nHello %d\r\n" % (n, n))
        with open(os.path.join(exchange, ADDRESS + ".mok"), "wb") as f:
            f.write(b"\xF1")
    open(os.path.join(exchange, "Master.msg"), "w").close()
    with open(os.path.join(exchange, ADDRESS + ".elv"), "wb") as f:
        f.write(b"\xF1")
    # Each message taken in is a poll that read the folder.
    for n in range(3):
        message(n)
        if not wait_until(lambda: served(".msm") and served(".mok"), 6):
            fail("the chat files are never read (%d copies of the companion started: %s)"
                 % (len(starts(notes, "Messanger")), starts(notes, "Messanger")))
    if len(starts(notes, "Messanger")) != 1:
        fail("the companion was started again while its first copy ran: %s" % starts(notes, "Messanger"))
    if not served(".elv") or len(starts(notes, "Viewer")) != 1:
        fail("the viewer was not started once on request beside Viewer_decoy and another folder's Viewer.exe: %s"
             % starts(notes, "Viewer"))
    with open(os.path.join(exchange, ADDRESS + ".elv"), "wb") as f:
        f.write(b"\xF1")
    message(9)
    if not wait_until(lambda: served(".elv") and served(".msm"), 6):
        fail("the second request for the viewer was not taken")
    if len(starts(notes, "Viewer")) != 1:
        fail("a second viewer was started while the first ran: %s" % starts(notes, "Viewer"))
    print("one companion and one viewer after %.1f s" % (time.monotonic() - started))

    # The exchange folder and what the program wrote there: its owner's alone.
    if mode(exchange) != 0o700:
        fail("the exchange folder is %o" % mode(exchange))
    for name in (ADDRESS + ".msg", ADDRESS + ".eok", "Messanger.ini"):
        path = os.path.join(exchange, name)
        if not os.path.exists(path):
            fail("no %s in the exchange folder: %s" % (name, sorted(os.listdir(exchange))))
        if mode(path) != 0o600:
            fail("%s is %o" % (name, mode(path)))

    # The companion stops, and every new copy ends at once: three starts, then none.
    place(folder, "Messanger.exe", companion_script(notes, "Messanger", stays=False))
    open(notes + ".Messanger.stop", "w").close()
    if not wait_until(lambda: len(starts(notes, "Messanger")) >= 4, 15):
        fail("the companion was not started again after it stopped: %s" % starts(notes, "Messanger"))
    identity = os.path.join(exchange, ADDRESS + ".msg")
    for _ in range(3):
        os.remove(identity)
        if not wait_until(lambda: os.path.exists(identity), 6):
            fail("the identity file was not written again while the companion does not run")
    if len(starts(notes, "Messanger")) != 4:
        fail("after three failed starts the companion is still started: %d starts"
             % len(starts(notes, "Messanger")))
    print("three failed starts, then none, after %.1f s" % (time.monotonic() - started))


if __name__ == "__main__":
    main()
