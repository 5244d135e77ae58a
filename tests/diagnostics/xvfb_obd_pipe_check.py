#!/usr/bin/env python3
"""A named pipe chosen as an OBD recording, from outside on an X server (run it under xvfb-run;
CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/diagnostics/xvfb_obd_pipe_check.py \\
        <build folder> <folder for the pictures>

Runs tools/simulate --no-build for a big-family controller with its own OBD link and a temporary
HOME. F6 shows the OBD page; its Open button's file dialog is given a named pipe that no one
writes to (pipe.obd in the temporary HOME). The program must not wait on it: the recording's
warning comes up at once (pipe_warning.png), closes with Return, and the program then ends on
SIGTERM within a few seconds, with its settings file written. Uses only libX11 and libXtst.
"""
import ctypes, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "config"))
from xvfb_pages_check import (XWindowAttributes, click, fail, has_focus, key, painted_shot, wait_until,  # noqa: E402
                              x11)
from xvfb_car_files_check import type_text  # noqa: E402
from xvfb_simulated import (arguments, design_point, ends_with_settings, open_display, open_page,  # noqa: E402
                            simulated_program)

# Panel_OBD at (168, 0): the file bar under the rows' panel, the Open button at (2, 2) in it.
OPEN_BUTTON = (168 + 2 + 2 + 40, 465 + 2 + 12)


def mapped(d, root):
    """{window: attributes} of the mapped top-level windows, titled or not (the warning has no title)."""
    r, p, children, n = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    x11.XQueryTree(d, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(children), ctypes.byref(n))
    found = {}
    for i in range(n.value):
        attrs = XWindowAttributes()
        x11.XGetWindowAttributes(d, children[i], ctypes.byref(attrs))
        if attrs.map_state == 2:
            found[children[i]] = attrs
    return found


def new_window(d, root, before, timeout):
    """A top-level window mapped since `before` (a set of windows); (None, None) when none comes in time."""
    found = []

    def appeared():
        found[:] = [(w, a) for w, a in mapped(d, root).items() if w not in before]
        return bool(found)

    return found[0] if wait_until(appeared, timeout) else (None, None)


def main():
    build, out = arguments()
    d, root = open_display()
    with simulated_program(build, sim_args=["--version", "585", "--name", "BVflux6OBD"], writes_judged=True) as run:
        window, attrs = run.main_window(d, root, 20)
        run.wait_polling(3, 30)
        at = design_point(attrs)
        open_page(d, window, at, "F6", "OBD page")

        pipe = os.path.join(run.home, "pipe.obd")
        os.mkfifo(pipe, 0o600)
        windows = set(mapped(d, root))
        click(d, *at(*OPEN_BUTTON))
        dialog, _ = new_window(d, root, windows, 10)
        if dialog is None:
            fail("the Open button opened no file dialog")
        if not wait_until(lambda: has_focus(d, dialog), 10):
            fail("the file dialog did not take the keyboard")
        type_text(d, pipe)
        key(d, "Return", pause=0)
        # The dialog goes, the warning comes: a program waiting on the pipe shows nothing more.
        if not wait_until(lambda: dialog not in mapped(d, root), 10):
            fail("the file dialog did not close on the pipe's name")
        warning, warning_attrs = new_window(d, root, windows, 10)
        if warning is None:
            fail("no warning after choosing a named pipe: the program waits on it")
        painted_shot(d, root, warning_attrs, os.path.join(out, "pipe_warning.png"))
        key(d, "Return", pause=0)
        if not wait_until(lambda: warning not in mapped(d, root), 10):
            fail("the warning did not close")

        # A close request is served: the program ends and writes its settings.
        ends_with_settings(run, build, "after the named pipe was chosen")
    print("named pipe as an OBD recording: refused at once, closed on SIGTERM", flush=True)


if __name__ == "__main__":
    main()
