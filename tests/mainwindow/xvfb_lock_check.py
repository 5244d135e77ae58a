#!/usr/bin/env python3
"""A locked controller seen from outside on an X server (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/mainwindow/xvfb_lock_check.py \
        <build folder> <folder for the pictures>

1. Runs tools/simulate --no-build with a temporary HOME and a simulator that holds a password and
   an owner record this computer does not know. Once the connect sequence is over (status polling
   runs) the caption names the owner while the password window waits (main_locked.png), and the
   hot keys T (transmit) and R (receive) pressed on the main window start nothing: the simulator's
   frame log shows no configuration read or write after them, only polling. Then the right
   password unlocks it, and T sends the configuration (the keys did reach the program).
2. Runs it again: the remembered password opens the controller without the window, and the caption
   names the owner once it is connected.
The program runs from a folder of links of its own, so the build's program folder keeps no
Passwords.txt. Uses only libX11 and libXtst.
"""
import ctypes, os, sys, tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb_pages_check import (UL, I, fail, has_focus, key, steady_shot, wait_until,  # noqa: E402
                              window_titled, x11, xtst)
from xvfb_simulated import CONFIGURATION_WRITES, arguments, open_display, own_program_folder, simulated_program, timed_frames  # noqa: E402

x11.XSetInputFocus.argtypes = [ctypes.c_void_p, UL, I, UL]

PSW_TITLE = "Setting password and control"
PASSWORD = "Lock42"
OWNER_NAME = "Marta Kovacs"
OWNER = OWNER_NAME + "//5550100"
OWNER_CAPTION = "By setting - " + OWNER_NAME

# Frames that read or write the configuration (the simulator's notes); polling sends none of them.
TRANSFER_NOTES = ("announced", "written", "parameter block", "cylinder data", "car ID")


def title_of(d, window):
    name = ctypes.c_char_p()
    return name.value.decode("latin-1") if x11.XFetchName(d, window, ctypes.byref(name)) and name.value else ""


def focus(d, window, what):
    x11.XRaiseWindow(d, window)
    x11.XSetInputFocus(d, window, 2, 0)   # RevertToParent, CurrentTime
    x11.XSync(d, 0)
    if not wait_until(lambda: has_focus(d, window), 10):
        fail(what + " did not take the keyboard")


def type_text(d, text):
    shift_code = x11.XKeysymToKeycode(d, x11.XStringToKeysym(b"Shift_L"))
    for ch in text:
        code = x11.XKeysymToKeycode(d, x11.XStringToKeysym(ch.lower().encode()))
        if ch.isupper():
            xtst.XTestFakeKeyEvent(d, shift_code, 1, 0)
        xtst.XTestFakeKeyEvent(d, code, 1, 0)
        xtst.XTestFakeKeyEvent(d, code, 0, 0)
        if ch.isupper():
            xtst.XTestFakeKeyEvent(d, shift_code, 0, 0)
        x11.XSync(d, 0)  # the server has taken the key (events reach the program in order)


def transfers_since(log_path, count):
    """The configuration reads and writes among the frames the simulator received after the first
    count of them."""
    return [f"{' '.join(raw)}  {note}" for _, raw, note in timed_frames(log_path)[count:]
            if any(n in note for n in TRANSFER_NOTES)]


def wait_caption(d, window, what):
    if not wait_until(lambda: title_of(d, window).endswith(OWNER_CAPTION), 15):
        fail(f"the caption does not name the owner {what}: {title_of(d, window)!r}")
    print(f"caption {what}: {title_of(d, window)!r}")


def main():
    real_build, out = arguments()
    d, root = open_display()
    home = tempfile.mkdtemp()
    sim = ["--password", PASSWORD, "--owner", OWNER, "--steady"]
    with own_program_folder(real_build) as build:
        list_path = os.path.join(build, "program", "Passwords.txt")
        # 1. A controller whose password this computer does not know.
        with simulated_program(build, home, sim, writes_judged=True) as run:
            main_window, main_attrs = run.main_window(d, root, 30)
            if not wait_until(lambda: window_titled(d, root, PSW_TITLE)[0] is not None, 30):
                fail("the password window did not come up for a locked controller")
            run.wait_polling(3, 30)
            wait_caption(d, main_window, "while it is locked")
            steady_shot(d, root, main_attrs, os.path.join(out, "main_locked.png"))

            focus(d, main_window, "the main window")
            mark = len(timed_frames(run.log_path))
            run.writes.action("T and R on the locked controller", set())
            key(d, "t", pause=0.3)
            key(d, "r", pause=0.3)
            run.wait_more_polls(6, 30)
            run.writes.idle("after T and R on the locked controller")
            moved = transfers_since(run.log_path, mark)
            if moved:
                fail("the locked controller was read or written:\n  " + "\n  ".join(moved))
            print("locked: T and R started nothing")

            # The right password: the same key now sends the configuration.
            psw, _ = window_titled(d, root, PSW_TITLE)
            focus(d, psw, "the password window")
            run.writes.action("the password typed in the password window", set())
            type_text(d, PASSWORD)
            key(d, "Return")
            if not wait_until(lambda: os.path.exists(list_path), 10):
                fail("the right password was not taken")
            if not wait_until(lambda: window_titled(d, root, PSW_TITLE)[0] is None, 10):
                fail("the password window stayed after the right password")
            focus(d, main_window, "the unlocked main window")
            mark = len(timed_frames(run.log_path))
            run.writes.action("T on the unlocked controller", CONFIGURATION_WRITES)
            key(d, "t", pause=0.3)
            if not wait_until(lambda: any("written" in t for t in transfers_since(run.log_path, mark)), 20):
                fail("T sent nothing to the unlocked controller: the keys did not reach the program")
            print("unlocked: T sends the configuration")

        # 2. The same controller again: no window, and the caption names the owner once connected.
        with simulated_program(build, home, sim, writes_judged=True) as run:
            main_window, main_attrs = run.main_window(d, root, 30, "no main window on the second run")
            run.wait_polling(3, 30)
            if window_titled(d, root, PSW_TITLE)[0] is not None:
                fail("the password window came up for a remembered password")
            wait_caption(d, main_window, "with the remembered password")
            steady_shot(d, root, main_attrs, os.path.join(out, "main_remembered.png"))
    print("OK")


if __name__ == "__main__":
    main()
