#!/usr/bin/env python3
"""The program against the controller simulator, seen from outside on an X server (run it under
xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/app/xvfb_simulate_check.py \
        <build folder> <folder for the pictures>

Runs tools/simulate --no-build with a temporary HOME (the simulator on a pseudo-terminal, its
device written into the settings' Port_Name, the program started from its program folder), waits
for the main window, then saves a picture of it (live_1.png), another three seconds later
(live_2.png) and a third after three more (live_3.png). The indicator column follows the
simulator's engine, so the pictures must differ. Then the simulator is told to drop the vaporizer
pressure (SIGRTMIN+1): its status replies after the order must carry the low-pressure status
(status byte 6 bit 6 clear), and once the program has polled a few of them a fourth picture is
saved (low_pressure.png: the dropped pressure, and the status line's low-pressure message with
the range-check colouring where the program has them). Then the program is closed by SIGTERM,
and the simulator's frame log (controller-sim.log in the temporary HOME) must show the
identification and steady status requests after it. Uses only libX11.
"""
import os, signal, sys, zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
from xvfb_pages_check import fail, shot, wait_until, x11  # noqa: E402
from xvfb_simulated import (arguments, open_display, read_text, simulated_program,  # noqa: E402
                            simulator_pid, wait_new_picture)


def status_bytes_6(lines):
    """Status byte 6 of every status reply (command 35) among the TX lines, as the program reads it:
    the big family (98 data bytes) sends its pairs low byte first, so byte 6 is the seventh on the
    wire (index 7), the small family's is at index 6."""
    found = []
    for line in lines:
        parts = line.split()
        if len(parts) < 3 or parts[1] != "TX":
            continue
        frame = parts[2:]
        if frame[:2] != ["1A", "23"] or len(frame) not in (63, 101):
            continue
        found.append(int(frame[7 if len(frame) == 101 else 6], 16))
    return found


def main():
    build, out = arguments()
    d, root = open_display()
    with simulated_program(build, writes_judged=True) as run:
        main_window, attrs = run.main_window(d, root, 20)
        # Identification and configuration reads done: the link polls the status.
        run.wait_polling(3, 30)
        pictures = []
        for n in (1, 2, 3):
            # Each picture after more status replies than the one before, and until the window shows
            # something new (the indicator column follows the simulated engine).
            run.wait_more_polls(5, 30)
            # The tool window opens with the program at its own place; the main window is looked at.
            wait_new_picture(d, root, main_window, attrs, os.path.join(out, f"live_{n}.png"), pictures,
                             f"the main window did not change while the simulated engine ran (picture {n})")

        # The vaporizer pressure drops: the simulator says so in its log, and every status reply
        # after that line reports low pressure (but the first, which may have been on its way).
        sim = simulator_pid(run.script.pid)
        if sim is None:
            fail("no controller-sim under tools/simulate")
        os.kill(sim, signal.SIGRTMIN + 1)

        def replies_after_drop():
            log = read_text(run.log_path).splitlines()
            marks = [i for i, line in enumerate(log) if "pressure dropped" in line]
            return status_bytes_6(log[marks[0] + 1:])[1:] if marks else []

        if not wait_until(lambda: len(replies_after_drop()) >= 5, 30):
            fail("the simulator did not take the pressure drop, or polling stopped")
        low = replies_after_drop()
        if any(b & 0x40 for b in low):
            fail(f"status replies after the pressure drop still report normal pressure: {low}")
        x11.XRaiseWindow(d, main_window)
        x11.XSync(d, 0)

        def low_picture():
            return zlib.crc32(shot(d, root, attrs, os.path.join(out, "low_pressure.png"))) != pictures[-1]

        if not wait_until(low_picture, 15, step=0.2):
            fail("the main window did not change after the pressure drop")
        print(f"pressure dropped: {len(low)} status replies with byte 6 = "
              f"{', '.join(f'{b:02X}' for b in low[:5])}")
    with open(run.log_path, errors="replace") as f:
        log = f.read().splitlines()
    ident = [i for i, line in enumerate(log) if "identification" in line.lower()]
    status = [line for line in log[ident[0]:] if "status" in line.lower()] if ident else []
    print(f"frame log: {len(log)} lines, identification at {ident[:1]}, {len(status)} status lines after it")
    if not ident or len(status) < 20:
        fail("the frame log shows no steady polling after the identification")
    print("OK")


if __name__ == "__main__":
    main()
