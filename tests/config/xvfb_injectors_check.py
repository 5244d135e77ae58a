#!/usr/bin/env python3
"""A cylinder's gas button from outside, on an X server (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/config/xvfb_injectors_check.py \
        <build folder> <folder for the pictures>

Runs tools/simulate --no-build (four cylinders, the engine running in petrol mode) with a
temporary HOME, waits until the program polls the simulator and the indicator column shows its
cylinder rows, saves a picture of the main window (gas_buttons_before.png), clicks the gas button of
cylinder 1 and waits until the simulator's frame log shows the gas-on request after the click: the
control word (command 53) followed by the cylinder switching (command 34) with cylinder 1's bit.
A last picture (gas_buttons_after.png) shows the button down. Uses only libX11 and XTest.
"""
import os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
from xvfb_pages_check import click, fail, shot, steady_shot, wait_until, x11  # noqa: E402
from xvfb_simulated import arguments, open_display, read_text, simulated_program  # noqa: E402

# The root panel's design: 800 x 540, the indicator column on the left; its gas panel
# (Panel_GEN_GI) at design (0, 334), 168 x 110. With four cylinders a row is (110 - 4) div 4 = 26
# high from 3, the button 168 x 24 div 100 = 40 wide from 4.
DESIGN_WIDTH, DESIGN_HEIGHT = 800, 540
BUTTON_1_CENTRE = (4 + 40 // 2, 334 + 3 + 26 // 2)


def received(lines, command):
    """Indices of the frames the program sent with this command (RX lines of the simulator)."""
    found = []
    for i, line in enumerate(lines):
        parts = line.split()
        if len(parts) >= 4 and parts[1] == "RX" and parts[2] == "1A" and int(parts[3], 16) == command:
            found.append(i)
    return found


def main():
    build, out = arguments()
    d, root = open_display()
    with simulated_program(build, sim_args=["--cylinders", "4", "--mode", "petrol", "--steady"], writes_judged=True) as run:
        window, attrs = run.main_window(d, root, 20)
        run.wait_polling(5, 40)
        run.wait_more_polls(3, 30)
        x11.XRaiseWindow(d, window)
        x11.XSync(d, 0)
        steady_shot(d, root, attrs, os.path.join(out, "gas_buttons_before.png"))

        # The root panel fills the window's width and sits at its bottom, scaled as a whole.
        scale = attrs.width / DESIGN_WIDTH
        top = attrs.height - round(DESIGN_HEIGHT * scale)
        x = attrs.x + round(BUTTON_1_CENTRE[0] * scale)
        y = attrs.y + top + round(BUTTON_1_CENTRE[1] * scale)
        before = len(read_text(run.log_path).splitlines())
        run.writes.action("gas button of cylinder 1", {34, 53})
        click(d, x, y)

        def gas_on_sent():
            lines = read_text(run.log_path).splitlines()[before:]
            c53, c34 = received(lines, 53), received(lines, 34)
            return bool(c53) and any(i > c53[0] for i in c34)

        if not wait_until(gas_on_sent, 20, step=0.1):
            tail = "\n".join(read_text(run.log_path).splitlines()[before:][-20:])
            fail(f"no command 53 followed by command 34 after the click at ({x}, {y}):\n{tail}")
        lines = read_text(run.log_path).splitlines()[before:]
        frame = lines[[i for i in received(lines, 34) if i > received(lines, 53)[0]][0]].split()
        # Byte 3 of the switching frame: 4 plus 0x10 for cylinder 1.
        if len(frame) < 6 or not int(frame[5], 16) & 0x10:
            fail("command 34 without cylinder 1's bit: " + " ".join(frame))
        run.writes.idle("the gas button down")
        run.wait_more_polls(3, 30)
        shot(d, root, attrs, os.path.join(out, "gas_buttons_after.png"))
        print("gas-on request after the click: " + " ".join(frame[2:]))
    print("OK")


if __name__ == "__main__":
    main()
