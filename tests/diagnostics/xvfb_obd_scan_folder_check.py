#!/usr/bin/env python3
"""A folder where the OBD scanner's working recording goes, from outside on an X server (run it under
xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/diagnostics/xvfb_obd_scan_folder_check.py \\
        <build folder> <folder for the pictures>

Runs tools/simulate --no-build for a big-family controller with its own OBD link and a temporary
HOME whose settings have the working recording on ("OBD_Write_File" True) and whose data folder holds
a folder named "Oscilloscope/Scan.tmp". The start must go on behind the recording's message: the
main window shows with the message over it (scan_folder.png) and the program polls the simulator.
SIGTERM, with the message still open, ends the program within a few seconds, its settings file
written with the recording still on. Uses only libX11 and libXtst.
"""
import ctypes, os, re, signal, sys, tempfile, time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
from xvfb_pages_check import fail, painted_shot, wait_until, x11  # noqa: E402
from xvfb_obd_pipe_check import mapped  # noqa: E402
from xvfb_simulated import (alive, arguments, open_display, read_text, settings_file,  # noqa: E402
                            simulated_program, write_settings)

x11.XGetTransientForHint.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)]


def transient_for(d, window):
    """The window that window stands over (WM_TRANSIENT_FOR); None without one."""
    owner = ctypes.c_ulong()
    return owner.value if x11.XGetTransientForHint(d, window, ctypes.byref(owner)) else None


def main():
    build, out = arguments()
    d, root = open_display()
    home = tempfile.mkdtemp(prefix="orvix_scan_folder_")
    ini = settings_file(home, build)
    write_settings(ini, {"OBD_Write_File": "True"})
    os.makedirs(os.path.join(os.path.dirname(ini), "Oscilloscope", "Scan.tmp"))
    with simulated_program(build, home=home, sim_args=["--version", "585", "--name", "BVflux6OBD"], writes_judged=True) as run:
        window, attrs = run.main_window(d, root, 20, "no main window: the start waits behind the message")
        run.wait_polling(3, 30)
        # The message: a window of its own that stands over the main window.
        others = []

        def message_shown():
            others[:] = [(w, a) for w, a in mapped(d, root).items()
                         if w != window and transient_for(d, w) == window]
            return bool(others)

        if not wait_until(message_shown, 10):
            fail("no message over the main window: %s" % [(w, transient_for(d, w), a.width, a.height)
                                                          for w, a in mapped(d, root).items()])
        message, message_attrs = others[0]
        print("message %dx%d at (%d, %d)" % (message_attrs.width, message_attrs.height, message_attrs.x,
                                             message_attrs.y), flush=True)
        painted_shot(d, root, attrs, os.path.join(out, "scan_folder.png"))
        run.wait_more_polls(3, 10, "polling stopped behind the message")

        # SIGTERM with the message open: the program ends within a few seconds, settings written.
        os.remove(ini)
        started = time.monotonic()
        os.kill(run.program, signal.SIGTERM)
        if not wait_until(lambda: not alive(run.program), 10):
            fail("the program did not end on SIGTERM with the message open")
        took = time.monotonic() - started
        if not os.path.exists(ini):
            fail("the program ended without writing its settings file")
        if not re.search(r"^OBD_WRITE_FILE +True \{\}$", read_text(ini), re.IGNORECASE | re.MULTILINE):
            fail("the settings file lost the recording's switch")
        if not os.path.isdir(os.path.join(os.path.dirname(ini), "Oscilloscope", "Scan.tmp")):
            fail("the folder named Scan.tmp was touched")
    print("a folder at Scan.tmp: the start went on behind the message; SIGTERM ended it in %.1f s" % took,
          flush=True)


if __name__ == "__main__":
    main()
