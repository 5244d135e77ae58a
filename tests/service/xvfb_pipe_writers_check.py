#!/usr/bin/env python3
"""Named pipes where the program writes, from outside on an X server (run it under xvfb-run; CTest
does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/service/xvfb_pipe_writers_check.py \\
        <build folder> <folder for the pictures>

The program runs against the controller simulator from a program folder of its own, its internet
services against the FTP and web servers on loopback of xvfb_client_services_check, with the
messenger's companion stand-in. Where it writes, named pipes that no one opens stand: the usage log
("ORVIX 5.log" in the program folder) and the chat's outgoing file ("<address>.csm" in the exchange
folder). The program must start (its main window comes, the first contact reaches the server), show
the consultant online, and the chat window must come back from Enter with a typed message: it
still takes what is typed next (pipe_chat.png). Then "Address.log" becomes a link to /dev/null and
the FTP server ends, so that the closing upload fails: the program ends on SIGTERM within a few
seconds with its settings file written, and leaves what is not its own file where it stood (both
pipes are still pipes, the link still a link). Should the program wait on a pipe
anyway, the pipes' other ends are opened once the check has failed, so that it can be stopped.
Uses only libX11 and libXtst.
"""
import os, signal, sys, time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainwindow"))
sys.path.insert(0, os.path.join(HERE, "..", "config"))
sys.path.insert(0, HERE)
from xvfb_pages_check import (click, fail, grab, hold_still, key, mapped_windows, steady_shot,  # noqa: E402
                              wait_changed, wait_until)
from xvfb_session import menu_bar_picture  # noqa: E402
from xvfb_car_files_check import type_text  # noqa: E402
from xvfb_simulated import (PROGRAM_NAME, arguments, ends_with_settings, is_pipe, open_display,  # noqa: E402
                            own_program_folder, pipes_released_on_failure, simulated_program)
from xvfb_client_services_check import (ADDRESS, changed_columns, menu_strip, services_folder,  # noqa: E402
                                        update_servers)


def main():
    build, out = arguments()
    d, root = open_display()
    started = time.monotonic()
    with update_servers("orvix_pipe_writers_") as (top, ftp_root, marker, settings):
        settings["Receive_UpDate"] = "False"
        with own_program_folder(build, prefix="orvix_pipe_writers_") as fake:
            folder, notes = services_folder(fake, top)
            exchange = os.path.join(folder, "Messanger")
            os.makedirs(exchange, exist_ok=True)
            usage_log = os.path.join(folder, PROGRAM_NAME + ".log")
            outgoing = os.path.join(exchange, ADDRESS + ".csm")
            os.mkfifo(usage_log, 0o600)
            os.mkfifo(outgoing, 0o600)
            home = os.path.join(top, "home")
            with simulated_program(fake, home=home, settings=settings, writes_judged=True) as run:
                try:
                    with pipes_released_on_failure(usage_log, outgoing):
                        checks(d, root, out, run, ftp_root, exchange, usage_log, outgoing, started)
                        address_log = os.path.join(folder, "Address.log")
                        if not wait_until(lambda: not os.path.lexists(address_log), 10):
                            fail("Address.log stays after the first contact")
                        os.symlink("/dev/null", address_log)
                        ftp_server_stop(ftp_root)
                        ends_with_settings(run, fake, "with named pipes where it writes")
                finally:
                    open(notes + ".stop", "w").close()   # the companion's stand-in ends
            for path in (usage_log, outgoing):
                if not is_pipe(path):
                    fail("%s is no named pipe any more (the failed closing upload removed it?)"
                         % os.path.basename(path))
            if not os.path.islink(address_log) or os.readlink(address_log) != "/dev/null":
                fail("the link to /dev/null at Address.log was removed after the failed closing upload")
    print("named pipes as the usage log and the chat's file: never waited on, never removed, OK after %.1f s"
          % (time.monotonic() - started))


def ended(pid):
    """The process has ended (gone, or a zombie: its command line reads empty)."""
    try:
        with open("/proc/%s/cmdline" % pid, "rb") as f:
            return f.read() == b""
    except OSError:
        return True


def ftp_server_stop(ftp_root):
    """Ends this check's FTP server (the one serving ftp_root, found by its command line), so that the
    program's next upload fails at once."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                words = f.read().split(b"\0")
        except OSError:
            continue
        if any(w.endswith(b"ftp_test_server.py") for w in words) and os.fsencode(ftp_root) in words:
            os.kill(int(pid), signal.SIGTERM)
            if not wait_until(lambda: ended(pid), 5):
                fail("the FTP server did not end")
            return
    fail("the FTP server was not found")


def checks(d, root, out, run, ftp_root, exchange, usage_log, outgoing, started):
    # The start goes on past the usage log: the main window comes and the first contact is sent.
    run.main_window(d, root, 30, "no main window with a named pipe as the usage log: the start waits on it")
    server_log = os.path.join(ftp_root, ADDRESS + ".log")
    if not wait_until(lambda: os.path.exists(server_log), 20):
        fail("no first contact on the server: %s" % sorted(os.listdir(ftp_root)))
    print("started, first contact sent after %.1f s" % (time.monotonic() - started))

    # The consultant comes online; the Messenger item opens the chat window.
    if not wait_until(lambda: os.path.exists(os.path.join(exchange, ADDRESS + ".msg")), 20):
        fail("the messenger's identity file was not written: %s" % sorted(os.listdir(exchange)))
    bar = next(at for t, _, at in mapped_windows(d, root) if t.startswith("ORVIX"))
    if not hold_still(d, root, menu_strip(bar), 5)[0]:
        fail("the menu bar does not settle")
    offline = menu_bar_picture(d, root, bar)
    open(os.path.join(exchange, "Master.msg"), "w").close()
    if not wait_until(lambda: menu_bar_picture(d, root, bar) != offline, 10):
        fail("the Messenger item's caption did not change when the consultant came online")
    hold_still(d, root, menu_strip(bar), 3)
    left, right = changed_columns(offline, menu_bar_picture(d, root, bar), bar.width)
    click(d, bar.x + (left + right) // 2, bar.y + 9)
    if not wait_until(lambda: any(t == "Consultation" for t, _, _ in mapped_windows(d, root)), 10):
        fail("the Messenger item did not open the chat window")
    chat = next(at for t, _, at in mapped_windows(d, root) if t == "Consultation")
    hold_still(d, root, chat)

    # Enter with a message: the outgoing file is a pipe; the window must take the next keys.
    click(d, chat.x + chat.width // 2, chat.y + chat.height - 75)   # the edit box above the button
    type_text(d, "Hello")
    key(d, "Return", pause=0)
    before = grab(d, root, chat)[0]
    type_text(d, "abc")
    if not wait_changed(d, root, chat, before, 10):
        fail("the chat window does not take keys after Enter: it waits on the outgoing pipe")
    steady_shot(d, root, chat, os.path.join(out, "pipe_chat.png"))
    for path in (usage_log, outgoing):
        if not is_pipe(path):
            fail("%s was replaced" % os.path.basename(path))
    print("chat window answers after Enter, %.1f s" % (time.monotonic() - started))


if __name__ == "__main__":
    main()
