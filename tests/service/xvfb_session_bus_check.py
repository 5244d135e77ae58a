#!/usr/bin/env python3
"""No session bus is started for the program where none runs, seen from outside on an X server (run
it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/service/xvfb_session_bus_check.py <build folder>

Starts the program from a program folder of its own with a temporary HOME, without a session bus
in its environment (no DBUS_SESSION_BUS_ADDRESS, no XDG_RUNTIME_DIR) and with a stand-in
"dbus-launch" first on its PATH, which only notes that it was run. The D-Bus library starts a
session bus with that program on a connection to one; the stand-in must not have been run once
the main window shows (nor by the time the program has ended on SIGTERM). Skipped where the
system's own dbus-launch would be run before the stand-in (it sits where the library looks first).
Uses only libX11.
"""
import os, shutil, subprocess, sys, tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
from xvfb_pages_check import fail, find_main_window, stop  # noqa: E402
from xvfb_simulated import open_display, own_program_folder  # noqa: E402

PROGRAM_NAME = "ORVIX 5"


def main():
    build = os.path.abspath(sys.argv[1])
    if os.path.exists("/usr/bin/dbus-launch"):
        print("SKIP: the system's dbus-launch would be run before the stand-in")
        return
    d, root = open_display()
    home = tempfile.mkdtemp(prefix="orvix_bus_")
    try:
        stand_in = os.path.join(home, "bin")
        os.makedirs(stand_in)
        noted = os.path.join(home, "dbus-launch-was-run")
        with open(os.path.join(stand_in, "dbus-launch"), "w") as f:
            f.write(f"#!/bin/sh\necho \"$@\" >> '{noted}'\nexit 1\n")
        os.chmod(os.path.join(stand_in, "dbus-launch"), 0o755)
        env = {k: v for k, v in os.environ.items() if k not in ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")}
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), QT_QPA_PLATFORM="xcb",
                   PATH=stand_in + os.pathsep + env.get("PATH", "/usr/bin:/bin"))
        with own_program_folder(build, "orvix_bus_program_") as fake:
            program = os.path.join(fake, "program", PROGRAM_NAME)
            proc = subprocess.Popen([program], cwd=os.path.dirname(program), env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                window, _ = find_main_window(d, root, 30)
                if window is None:
                    fail("no main window")
            finally:
                stop(proc)
        if os.path.exists(noted):
            with open(noted) as f:
                fail("the program had a session bus started: dbus-launch " + f.read().strip())
    finally:
        shutil.rmtree(home, ignore_errors=True)
    print("no session bus started: ok", flush=True)


if __name__ == "__main__":
    main()
