#!/usr/bin/env python3
"""The controller access password seen from outside on an X server (run it under xvfb-run; CTest
does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/mainwindow/xvfb_password_check.py \
        <build folder> <folder for the pictures>

1. Runs tools/simulate --no-build with a temporary HOME and a simulator that holds a password and
   an owner record. The password window must come up over the locked main window (psw_check.png,
   main_locked.png, its greyed menu bar menu_locked.png). A wrong password typed through the XTest
   extension leaves it locked (psw_wrong.png); the right one unlocks it (psw_ok.png), the caption
   names the owner, the window closes and the menu bar is usable again (main_unlocked.png,
   menu_unlocked.png). Passwords.txt in the program
   folder then holds the password's salted hash, never the password.
2. Runs it again: the remembered password opens the controller without the window.
3. Runs it with a simulator without a password and the settings' CheckPassword on: the warning
   comes up (psw_warning.png); Space on its Setting button shows the set panel, filled by typing
   (psw_set.png).
The program runs from a folder of links of its own, so the build's program folder keeps no
Passwords.txt. Uses only libX11 and libXtst.
"""
import ctypes, os, re, sys, tempfile, zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb_pages_check import (UL, I, XWindowAttributes, fail, has_focus, set_keys,  # noqa: E402
                              steady_shot, wait_until, window_titled, x11, xtst)
from xvfb_simulated import arguments, open_display, own_program_folder, settings_file, simulated_program  # noqa: E402

x11.XSetInputFocus.argtypes = [ctypes.c_void_p, UL, I, UL]

PSW_TITLE = "Setting password and control"
PASSWORD = "Secret1"
OWNER = "Ivan Petrov//3706001///Tyres///Filter"


def title_of(d, window):
    name = ctypes.c_char_p()
    return name.value.decode("latin-1") if x11.XFetchName(d, window, ctypes.byref(name)) and name.value else ""


def key(d, keysym, shift=False):
    shift_code = x11.XKeysymToKeycode(d, x11.XStringToKeysym(b"Shift_L"))
    code = x11.XKeysymToKeycode(d, x11.XStringToKeysym(keysym.encode()))
    if shift:
        xtst.XTestFakeKeyEvent(d, shift_code, 1, 0)
    xtst.XTestFakeKeyEvent(d, code, 1, 0)
    xtst.XTestFakeKeyEvent(d, code, 0, 0)
    if shift:
        xtst.XTestFakeKeyEvent(d, shift_code, 0, 0)
    x11.XSync(d, 0)  # the server has taken the key (events reach the program in order)


def type_text(d, text):
    for ch in text:
        if ch == " ":
            key(d, "space")
        else:
            key(d, ch.lower(), shift=ch.isupper())


def focus(d, window):
    x11.XRaiseWindow(d, window)
    x11.XSetInputFocus(d, window, 2, 0)   # RevertToParent, CurrentTime
    x11.XSync(d, 0)
    if not wait_until(lambda: has_focus(d, window), 10):
        fail("the password window did not take the keyboard")


def crc_shot(d, root, attrs, path):
    return zlib.crc32(steady_shot(d, root, attrs, path) or b"")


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
            psw, attrs = window_titled(d, root, PSW_TITLE)
            print(f"password window {attrs.width} x {attrs.height}")
            check = crc_shot(d, root, attrs, os.path.join(out, "psw_check.png"))
            x11.XRaiseWindow(d, main_window)
            x11.XSync(d, 0)
            steady_shot(d, root, main_attrs, os.path.join(out, "main_locked.png"))
            # The menu bar: its items are greyed while the controller is locked.
            menu_bar = XWindowAttributes()
            menu_bar.x, menu_bar.y, menu_bar.width, menu_bar.height = main_attrs.x, main_attrs.y, main_attrs.width, 18
            locked = crc_shot(d, root, menu_bar, os.path.join(out, "menu_locked.png"))

            focus(d, psw)
            run.writes.action("a wrong password typed", set())
            type_text(d, PASSWORD.lower())
            key(d, "Return")
            if not wait_until(lambda: crc_shot(d, root, attrs, os.path.join(out, "psw_wrong.png")) != check, 10):
                fail("a wrong password changed nothing in the window")
            if window_titled(d, root, PSW_TITLE)[0] is None or os.path.exists(list_path):
                fail("a wrong password was taken")

            run.writes.action("the right password typed", set())
            type_text(d, PASSWORD)
            key(d, "Return")
            if not wait_until(lambda: os.path.exists(list_path), 10):
                fail("the right password was not remembered")
            steady_shot(d, root, attrs, os.path.join(out, "psw_ok.png"))
            stored = open(list_path, "rb").read()
            if PASSWORD.encode().upper() in stored.upper():
                fail("Passwords.txt holds the password in the clear")
            if not re.match(rb"^[0-9A-F]{28} +\d{4}\.\d\d\.\d\d \d\d:\d\d:\d\d \{\}\r\n$", stored):
                fail("Passwords.txt is not one hashed key with its time: " + repr(stored))
            caption = title_of(d, main_window)
            print(f"caption: {caption!r}")
            if not caption.endswith("By setting - Ivan Petrov"):
                fail("the caption does not name the owner")
            if not wait_until(lambda: window_titled(d, root, PSW_TITLE)[0] is None, 10):
                fail("the password window stayed after the right password")
            steady_shot(d, root, main_attrs, os.path.join(out, "main_unlocked.png"))
            if not wait_until(lambda: crc_shot(d, root, menu_bar, os.path.join(out, "menu_unlocked.png")) != locked, 10):
                fail("the menu bar looks the same locked and unlocked")

        # 2. The same controller again: the remembered password opens it without the window.
        with simulated_program(build, home, sim, writes_judged=True) as run:
            run.main_window(d, root, 30, "no main window on the second run")
            run.wait_polling(5, 30)
            if window_titled(d, root, PSW_TITLE)[0] is not None:
                fail("the password window came up for a remembered password")

        # 3. A controller without a password, the check on: the warning, then the set panel.
        ini = settings_file(home, build)
        set_keys(ini, {"CheckPassword": "True"})
        with simulated_program(build, home, ["--steady"], writes_judged=True) as run:
            if not wait_until(lambda: window_titled(d, root, PSW_TITLE)[0] is not None, 40):
                fail("no warning for a controller without a password")
            psw, attrs = window_titled(d, root, PSW_TITLE)
            steady_shot(d, root, attrs, os.path.join(out, "psw_warning.png"))
            focus(d, psw)
            run.writes.action("Setting and the set panel filled", {34, 56})
            key(d, "space")   # the Setting button has the focus
            if not wait_until(lambda: window_titled(d, root, PSW_TITLE)[1] is not None
                              and window_titled(d, root, PSW_TITLE)[1].height > attrs.height, 10):
                fail("Setting did not show the set panel")
            psw, attrs = window_titled(d, root, PSW_TITLE)
            for text in ("abc", "abc", "Anna Berg", "5551234"):
                type_text(d, text)
                key(d, "Return")
            type_text(d, "Spare key in the glovebox")
            steady_shot(d, root, attrs, os.path.join(out, "psw_set.png"))
    print("OK")


if __name__ == "__main__":
    main()
