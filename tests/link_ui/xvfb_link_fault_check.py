#!/usr/bin/env python3
"""The link-fault window and the serial-number window seen from outside on an X server (run it under
xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/link_ui/xvfb_link_fault_check.py \
        <build folder> <folder for the pictures>

1. Runs tools/simulate --no-build with a temporary HOME and the hidden trace word that opens the
   link-fault window at start ("BrelvaneGas Rx Tx Errors" must come up). Once the link polls, the
   simulator is told to send one reply with a wrong sum: the log Bv_TxRx.err in the program folder
   must describe it ("Not equally KS", "Calc KS ... <> Receive KS ...") and the window is saved
   (bv_error.png).
2. The Number item of the menu bar (the last one; reached with Left from the first menu) opens the
   serial-number window ("Serial number"); the simulator's log must show the 16-byte memory read,
   and the window, filled from the reply, is saved (serial.png).
3. The same with a simulator whose block has no serial number (--serial none): the window stays
   empty (serial_none.png), so it must show clearly less text than in 2.
The program runs from a folder of links of its own, so the build's program folder keeps no
Bv_TxRx.err. Uses only libX11 and libXtst.
"""
import os, signal, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
from xvfb_pages_check import fail, grab, key, painted_shot, wait_until, window_titled, x11  # noqa: E402
from xvfb_session import open_first_menu  # noqa: E402
from xvfb_simulated import (arguments, open_display, own_program_folder, read_text,  # noqa: E402
                            simulated_program)

FAULT_TITLE = "BrelvaneGas Rx Tx Errors"
SERIAL_TITLE = "Serial number"
TRACE_SHOW_WORD = "JY1523_Coiq"


def dark_pixels(raw, stride, width, height):
    """Pixels of the right half of a picture that are nearly black (text of the value labels)."""
    n = 0
    for y in range(height):
        line = raw[y * stride: y * stride + width * 4]
        for x in range(width // 2, width):
            b, g, r = line[4 * x], line[4 * x + 1], line[4 * x + 2]
            if r < 80 and g < 80 and b < 80:
                n += 1
    return n


def open_serial_window(d, root, main_window, main_attrs, log_path):
    """Number, the last item of the menu bar: the first menu opened with a click, then Left."""
    reads_before = read_text(log_path).count("memory 16 bytes")
    for _ in range(3):
        open_first_menu(d, root, main_window, main_attrs)
        key(d, "Left", pause=0.15)
        key(d, "Return", pause=0.15)
        if wait_until(lambda: window_titled(d, root, SERIAL_TITLE)[0] is not None, 5):
            break
        key(d, "Escape", 2, pause=0.08)
    else:
        fail("the Number menu item did not open the serial-number window")
    if not wait_until(lambda: read_text(log_path).count("memory 16 bytes") > reads_before, 20):
        fail("opening the serial-number window did not read the block from the controller")
    if not wait_until(lambda: block_answered(read_text(log_path)), 20):
        fail("the simulator did not answer the read of the serial-number block")
    return window_titled(d, root, SERIAL_TITLE)


def block_answered(log):
    """The simulator's log holds its reply (a TX line) after the last read of the block."""
    lines = log.splitlines()
    reads = [i for i, line in enumerate(lines) if "memory 16 bytes" in line]
    return bool(reads) and any(" TX " in line for line in lines[reads[-1] + 1:])


def serial_text_pixels(d, root, main_window, main_attrs, log_path, path, filled):
    """Opens the serial-number window, saves its picture to path and counts the text pixels of its
    values: (its attributes, the count). When the block has values (filled), waits until they show."""
    serial, attrs = open_serial_window(d, root, main_window, main_attrs, log_path)
    x11.XRaiseWindow(d, serial)
    x11.XSync(d, 0)
    if filled:
        wait_until(lambda: dark_pixels(*grab(d, root, attrs), attrs.width, attrs.height) > 100, 10)
    painted_shot(d, root, attrs, path)
    raw, stride = grab(d, root, attrs)
    return attrs, dark_pixels(raw, stride, attrs.width, attrs.height)


def main():
    real_build, out = arguments()
    d, root = open_display()
    with own_program_folder(real_build) as build:
        trace_path = os.path.join(build, "program", "Bv_TxRx.err")
        # 1. The link-fault window at start, then a reply with a wrong sum.
        with simulated_program(build, sim_args=["--steady"], program_args=[TRACE_SHOW_WORD], writes_judged=True) as run:
            main_window, main_attrs = run.main_window(d, root, 30)
            if not wait_until(lambda: window_titled(d, root, FAULT_TITLE)[0] is not None, 20):
                fail("the link-fault window did not come up at start with the trace word")
            run.wait_polling(3, 40)
            if run.sim is None:
                fail("no controller-sim under tools/simulate")
            os.kill(run.sim, signal.SIGUSR2)
            if not wait_until(lambda: "Not equally KS" in read_text(trace_path), 20):
                fail("the reply with a wrong sum is not in Bv_TxRx.err:\n" + read_text(trace_path)[-2000:])
            trace = read_text(trace_path)
            # The entry of the sum fault: its lines, the dumps of both frames, an empty line.
            entry = trace[trace.index("Not equally KS"):].split("\n\n" if "\r" not in trace else "\r\n\r\n")[0]
            for part in ("Calc KS = ", " <> Receive KS = ", "Tx quantity : ", "Rx quantity : ", "Tx = ", "Rx = "):
                if part not in entry:
                    fail(f"the sum fault's entry has no {part.strip()!r}:\n" + entry)
            # Polling with the trace on is quiet: a few entries at the start and around the bad
            # reply (and the connection's retries on a busy machine), never one per exchange.
            changes = trace.count("Changes of a condition of the SENDING timer")
            print(f"sending-timer changes in the log: {changes}")
            if changes > 20:
                fail("the trace logs the transmit timer's pauses during steady polling:\n" + trace[-6000:])
            fault_window, attrs = window_titled(d, root, FAULT_TITLE)
            x11.XRaiseWindow(d, fault_window)
            x11.XSync(d, 0)
            fault_window, attrs = window_titled(d, root, FAULT_TITLE)
            print(f"link-fault window {attrs.width} x {attrs.height}")
            painted_shot(d, root, attrs, os.path.join(out, "bv_error.png"))

            # 2. The serial-number window, filled from the simulator's block.
            attrs, filled = serial_text_pixels(d, root, main_window, main_attrs, run.log_path,
                                               os.path.join(out, "serial.png"), filled=True)
            print(f"serial-number window {attrs.width} x {attrs.height}, {filled} text pixels in its values")

        # 3. A controller without a serial number: the values stay empty.
        with simulated_program(build, sim_args=["--steady", "--serial", "none"],
                               program_args=[TRACE_SHOW_WORD], writes_judged=True) as run:
            main_window, main_attrs = run.main_window(d, root, 30, "no main window on the second run")
            run.wait_polling(3, 40, "the program never settled into polling the simulator (second run)")
            _, empty = serial_text_pixels(d, root, main_window, main_attrs, run.log_path,
                                          os.path.join(out, "serial_none.png"), filled=False)
            print(f"without a serial number: {empty} text pixels in its values")
            if filled < empty + 100:
                fail(f"the serial-number window shows no values from the simulator ({filled} vs {empty} text pixels)")
    print("OK")


if __name__ == "__main__":
    main()
