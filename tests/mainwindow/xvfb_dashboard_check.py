#!/usr/bin/env python3
"""The dashboard against the controller simulator, seen from outside on an X server (run it under
xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/mainwindow/xvfb_dashboard_check.py \
        <build folder> <folder for the pictures>

Writes a settings file that asks for the dashboard at start (Dashboard_On) into a temporary HOME,
runs tools/simulate --no-build (the simulator's engine running), waits until the program polls
the simulator and the dashboard window is up, then saves a picture of it (dashboard_1.png) and,
after more status replies, a second one (dashboard_2.png) as soon as the window shows something
new: the needles, arrows and blinking map follow the simulated engine, so the pictures must
differ. Both must show the dark panel, not an empty window. Then the program is closed by
SIGTERM. Uses only libX11.
"""
import os, signal, subprocess, sys, tempfile, zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app"))
from xvfb_pages_check import fail, find_main_window, grab, program_pid, shot, wait_until, window_titled, x11  # noqa: E402
from xvfb_simulate_check import status_after_ident  # noqa: E402

PROGRAM_NAME = "ORVIX 5"


def settings_path(home, build):
    """Documents/<group>/<program>/<program>.ini, the group being the folder that holds the program
    folder (as tools/simulate finds it)."""
    return os.path.join(home, "Documents", os.path.basename(build), PROGRAM_NAME, PROGRAM_NAME + ".ini")


def prm_line(key, value):
    return ("%-29s%s {}\r\n" % (key, value)).encode("latin-1")


def dark_share(raw, width, height, stride):
    """Share of sampled pixels that are dark (the instrument panel)."""
    dark = total = 0
    for y in range(0, height, 7):
        for x in range(0, width, 7):
            i = y * stride + x * 4
            b, g, r = raw[i], raw[i + 1], raw[i + 2]
            total += 1
            dark += 1 if max(r, g, b) < 0x50 else 0
    return dark / max(1, total)


def main():
    build, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    root_dir = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    home = tempfile.mkdtemp()
    settings = settings_path(home, build)
    os.makedirs(os.path.dirname(settings), exist_ok=True)
    with open(settings, "wb") as f:
        f.write(prm_line("Dashboard_On", "True") + prm_line("Form_DIC_MAP_Top", "60")
                + prm_line("Form_DIC_MAP_Left", "700"))
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), QT_QPA_PLATFORM="xcb",
               ORVIX_BUILD_DIR=build)
    d = x11.XOpenDisplay(None)
    if not d:
        fail("no X display")
    root = x11.XDefaultRootWindow(d)
    log_path = os.path.join(build, "controller-sim.log")
    script = subprocess.Popen(["bash", os.path.join(root_dir, "tools", "simulate"), "--no-build"], env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    program = None
    try:
        program = program_pid(script.pid)
        if program is None:
            fail("tools/simulate started no program: " + script.stdout.read1(4000).decode(errors="replace"))
        main_window, _ = find_main_window(d, root, 20)
        if main_window is None:
            fail("no main window")
        if not wait_until(lambda: status_after_ident(log_path) >= 3, 30):
            fail("the program never settled into polling the simulator")
        found = [None, None]

        def dashboard_up():
            found[0], found[1] = window_titled(d, root, "Dashboard")
            return found[0] is not None and found[1].width >= 500 and found[1].height >= 400

        if not wait_until(dashboard_up, 20, step=0.2):
            fail("the dashboard did not open at start although the settings ask for it")
        window, attrs = found
        print(f"dashboard at {attrs.x},{attrs.y} size {attrs.width} x {attrs.height}")
        pictures = []
        for n in (1, 2):
            polls = status_after_ident(log_path) + 5
            if not wait_until(lambda: status_after_ident(log_path) >= polls, 30):
                fail("polling stopped")
            x11.XRaiseWindow(d, window)
            x11.XSync(d, 0)
            picture = None

            def new_picture():
                nonlocal picture
                raw = shot(d, root, attrs, os.path.join(out, f"dashboard_{n}.png"))
                picture = zlib.crc32(raw) if raw else None
                return picture is not None and picture not in pictures

            if not wait_until(new_picture, 15, step=0.2):
                fail(f"the dashboard did not change while the simulated engine ran (picture {n})")
            pictures.append(picture)
            raw, stride = grab(d, root, attrs)
            share = dark_share(raw, attrs.width, attrs.height, stride)
            print(f"picture {n}: dark panel share {share:.2f}")
            if share < 0.5:
                fail(f"the dashboard shows no instrument panel (picture {n})")
    finally:
        if program:
            os.kill(program, signal.SIGTERM)
        try:
            script.wait(15)
        except subprocess.TimeoutExpired:
            script.kill()
            script.wait()
    print("OK")


if __name__ == "__main__":
    main()
