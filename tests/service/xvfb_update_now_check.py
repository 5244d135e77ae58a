#!/usr/bin/env python3
""""Now" of the update offer from outside, on an X server, against an FTP and a web server on
loopback and the controller simulator (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/service/xvfb_update_now_check.py \\
        <build folder> <folder for the pictures>

The servers and the update index are those of xvfb_client_services_check.py. The program runs twice
from one program folder of its own, with a temporary HOME:

1. without an updater in the program folder: "Now" takes the offer away, and the program goes on
   (its main window stays, and it keeps polling the simulator);
2. with an updater there (a script named UpDate.exe that notes its arguments): "Now" starts it with
   the program's name, and the program ends.

Uses only libX11 and libXtst. Exits with a message and status 1 when a check fails.
"""
import os, sys, time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainwindow"))
sys.path.insert(0, HERE)
from xvfb_pages_check import click, fail, mapped_windows, steady_shot, wait_until  # noqa: E402
from xvfb_simulated import PROGRAM_NAME, arguments, open_display, own_program_folder, simulated_program  # noqa: E402
from xvfb_client_services_check import WRITTEN, popup, settled_popup, update_servers  # noqa: E402


def alive(pid):
    """Whether the process runs (a zombie waiting for its parent has ended)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[-1].split()[0] != "Z"
    except OSError:
        return False


def click_now(d, root, out, name):
    """A picture of the offer, then a click on "Now" (the left one of the two buttons along its
    bottom); waits until the offer is gone."""
    _, a = settled_popup(d, root)
    steady_shot(d, root, a, os.path.join(out, name))
    click(d, a.x + 60, a.y + a.height - 15)
    if not wait_until(lambda: popup(d, root) is None, 10):
        fail("the offer stays after Now")


def main():
    build, out = arguments()
    d, root = open_display()
    started = time.monotonic()
    with update_servers("orvix_update_now_") as (top, _, marker, settings):
        with own_program_folder(build, prefix="orvix_update_now_") as fake:
            folder = os.path.join(fake, "program")
            for name in WRITTEN + ("UpDate.exe",):
                if os.path.islink(os.path.join(folder, name)):
                    os.unlink(os.path.join(folder, name))
            home = os.path.join(top, "home")

            # 1. No updater: the offer goes, the session stays.
            with simulated_program(fake, home=home, settings=settings, writes_judged=True) as run:
                run.main_window(d, root, 30)
                polls = run.polls()
                click_now(d, root, out, "update_offer.png")
                # A program on its way out ends within a few replies and its 2-s wait for the FTP
                # connections: the session goes on when polling does, far beyond that.
                wait_until(lambda: not alive(run.program) or run.polls() >= polls + 60, 30)
                if not alive(run.program):
                    fail("the program ended after Now without an updater")
                print("%d polls after Now" % (run.polls() - polls))
                run.wait_more_polls(1, 5, "the program stopped polling after Now without an updater")
                if not any(t.startswith("ORVIX") for t, _, _ in mapped_windows(d, root)):
                    fail("the main window went after Now without an updater")
            print("no updater: the session went on (%.1f s)" % (time.monotonic() - started))

            # 2. An updater: started with the program's name, and the program ends.
            noted = os.path.join(top, "updater-args")
            updater = os.path.join(folder, "UpDate.exe")
            with open(updater, "w") as f:
                f.write("#!/bin/sh\nprintf '%%s|' \"$@\" > '%s.part' && mv '%s.part' '%s'\n" % (noted, noted, noted))
            os.chmod(updater, 0o755)
            with simulated_program(fake, home=home, settings=settings, writes_judged=True) as run:
                run.main_window(d, root, 30)
                click_now(d, root, out, "update_offer_again.png")
                if not wait_until(lambda: os.path.exists(noted), 10):
                    fail("Now did not start the updater")
                with open(noted) as f:
                    if f.read() != PROGRAM_NAME + "|":
                        fail("the updater's arguments: %r" % open(noted).read())
                if not wait_until(lambda: not alive(run.program), 15):
                    fail("the program did not end for the updater it started")
            print("updater: started, the program ended (%.1f s)" % (time.monotonic() - started))
            if os.path.exists(marker):
                fail("the fetched update was run")
    print("OK after %.1f s" % (time.monotonic() - started))


if __name__ == "__main__":
    main()
