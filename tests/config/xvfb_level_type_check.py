#!/usr/bin/env python3
"""Choosing a gas-level sensor type against the controller simulator, seen from outside on an X
server (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/config/xvfb_level_type_check.py \
        <build folder> <folder for the pictures>

Runs tools/simulate --no-build with a temporary HOME and "Send_Immediately" on, waits until the
program polls the simulator, shows configuration page 8 (F2, the first big icon, then Next seven
times) and saves it (level_page_before.png). Then the level-sensor type box is opened with a click
and "HANA" (the fourth type) is chosen with the keyboard. The car file must be written with
Level_Type HANA, its flags (inverted, 90 ohm) and its five thresholds (295, 238, 183, 148, 42),
and the simulator's frame log must show a parameter write (command 50) that carries parameter 83.
A picture (level_page_after.png) shows the page with the new type. Then the group's Settings button
is clicked: the calibration window must open centred 8 pixels right of the button's centre and 60
below it (form_gls.png). Last the SOFTWARE type is chosen (the car file follows) and the group's
Consumption button must open the consumption window (form_cnp.png). Uses only libX11 and the XTest
extension.
"""
import ctypes, glob, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
import xvfb_pages_check as pages  # noqa: E402
from xvfb_simulated import arguments, config_icon, config_next_button, config_page_area, design_point, open_config, open_display, received_frames, settings_file, simulated_program  # noqa: E402

x11 = pages.x11
x11.XMoveWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int]


def parameter_ids_written(log_path):
    """The parameter numbers of every parameter write (command 50) the simulator received, in order."""
    ids = []
    for frame in received_frames(log_path):
        if frame[:2] != [0x1A, 50]:
            continue
        # Triples of number, high byte, low byte between the two header bytes and the check byte.
        ids.extend(frame[i] for i in range(2, len(frame) - 3, 3))
    return ids


def car_files(config):
    """{path: contents} of the car files in the Config folder."""
    found = {}
    for path in glob.glob(os.path.join(config, "*.cfg")):
        try:
            with open(path, "rb") as f:
                found[path] = f.read()
        except OSError:
            pass
    return found


def value_of(contents, key):
    """The value of a car-file key (the key padded to 29 characters, the value, " {}")."""
    for line in contents.split(b"\r\n"):
        if line[:29].rstrip() == key.encode():
            return line[29:].split(b" {}")[0].decode("latin-1").strip()
    return None


def open_type_box(d, root, page, x, y):
    """Clicks the level-sensor type box and waits until its list has dropped down over the page."""
    before = pages.grab(d, root, page)[0]
    pages.click(d, x, y)
    if not pages.wait_changed(d, root, page, before):
        pages.fail("the level-sensor type box did not open")


def main():
    build, out = arguments()
    d, root = open_display()
    with simulated_program(build, sim_args=["--steady"], settings={"Send_Immediately": "True"},
                           writes_judged=True) as run:
        config = os.path.join(os.path.dirname(settings_file(run.home, build)), "Config")
        window, attrs = run.main_window(d, root, 30)
        run.wait_polling(3, 60)
        x11.XRaiseWindow(d, window)
        scale = attrs.width / 800.0
        at = design_point(attrs)
        page = config_page_area(attrs)
        open_config(d, window, at)
        for n in range(1, 9):
            shown = pages.grab(d, root, page)[0]
            pages.click(d, *(config_icon(at, 1) if n == 1 else config_next_button(at)))
            if not pages.wait_changed(d, root, page, shown):
                pages.fail(f"page {n} did not show")
        pages.steady_shot(d, root, page, os.path.join(out, "level_page_before.png"))

        files_before = car_files(config)
        ids_before = len(parameter_ids_written(run.log_path))
        # The type box: the first control of the level-sensor group, which stands at the top left of
        # the sensors page (design: the box 158 x 22 at (9, 26) of Panel_CFG); clicked in its middle.
        box_x, box_y = at(168 + 9 + 79, 26 + 11)
        run.writes.action("the HANA level-sensor type chosen", {50})
        open_type_box(d, root, page, box_x, box_y)
        pages.key(d, "Home", pause=0.2)
        pages.key(d, "Down", 3, pause=0.2)
        pages.key(d, "Return", pause=0.3)

        def saved():
            now = car_files(config)
            return [p for p, c in now.items() if files_before.get(p) != c and value_of(c, "Level_Type") == "HANA"]

        written = []
        if not pages.wait_until(lambda: written.extend(saved()) or written, 15, step=0.2):
            pages.fail("choosing HANA wrote no car file with Level_Type HANA (files: %s)"
                       % sorted(os.path.basename(p) for p in car_files(config)))
        contents = car_files(config)[written[0]]
        expected = {"Level_Invert": "True", "Level_90": "True", "Level1": "295", "Level2": "238", "Level3": "183",
                    "Level4": "148", "Level5": "42"}
        got = {k: value_of(contents, k) for k in expected}
        if got != expected:
            pages.fail(f"{os.path.basename(written[0])} holds {got}, expected {expected}")
        print("car file written:", os.path.basename(written[0]), got)

        if not pages.wait_until(lambda: 83 in parameter_ids_written(run.log_path)[ids_before:], 15, step=0.2):
            pages.fail("the simulator received no parameter write of parameter 83")
        print("parameter 83 written:", parameter_ids_written(run.log_path)[ids_before:])
        xtst_motion = pages.xtst.XTestFakeMotionEvent
        xtst_motion(d, -1, *at(700, 530), 0)
        pages.steady_shot(d, root, page, os.path.join(out, "level_page_after.png"))

        # The group's Settings button (design: 124 x 22 at (173, 200) of Panel_CFG) opens the
        # calibration window, centred 8 pixels right of the button's centre and 60 below it.
        known = {w for _, w, _ in pages.mapped_windows(d, root)}
        run.writes.idle("the level-sensor calibration window opened")
        button_x, button_y = at(168 + 173 + 62, 200 + 11)
        pages.click(d, button_x, button_y)
        found = [None]

        def window_up():
            for title, w, a in pages.mapped_windows(d, root):
                if w not in known and a.width >= 200 and a.height >= 100:
                    found[0] = (title, w, a)
                    return True
            return False

        if not pages.wait_until(window_up, 10, step=0.2):
            pages.fail("the Settings button of the level-sensor group opened no window")
        title, gls, gls_attrs = found[0]
        centre = (gls_attrs.x + gls_attrs.width // 2, gls_attrs.y + gls_attrs.height // 2)
        print(f"calibration window '{title}' {gls_attrs.width} x {gls_attrs.height}, centre {centre}, "
              f"button centre {(button_x, button_y)}")
        if abs(centre[0] - (button_x + 8)) > 4 * scale + 2 or abs(centre[1] - (button_y + 60)) > 4 * scale + 2:
            pages.fail(f"the calibration window's centre {centre} is not 8 right of and 60 below "
                       f"the button's centre {(button_x, button_y)}")
        x11.XRaiseWindow(d, gls)
        x11.XSync(d, 0)
        pages.painted_shot(d, root, gls_attrs, os.path.join(out, "form_gls.png"))
        # Out of the way of the page (no window manager runs: the window is moved by hand).
        x11.XMoveWindow(d, gls, attrs.x + attrs.width + 20, gls_attrs.y)
        x11.XSync(d, 0)
        moved = pages.XWindowAttributes()
        if not pages.wait_until(lambda: x11.XGetWindowAttributes(d, gls, ctypes.byref(moved)) and
                                moved.x == attrs.x + attrs.width + 20, 10):
            pages.fail("the calibration window did not move out of the way")

        # The SOFTWARE type (the sixth) enables the Consumption button (design: 124 x 22 at
        # (173, 175) of Panel_CFG) of a controller from level 87; it opens the consumption window.
        x11.XRaiseWindow(d, window)
        ids_before = len(parameter_ids_written(run.log_path))
        run.writes.action("the SOFTWARE level-sensor type chosen", {50})
        open_type_box(d, root, page, box_x, box_y)
        pages.key(d, "Home", pause=0.2)
        pages.key(d, "Down", 5, pause=0.2)
        pages.key(d, "Return", pause=0.3)
        if not pages.wait_until(lambda: any(value_of(c, "Level_Type") == "SOFTWARE" for c in car_files(config).values()),
                                15, step=0.2):
            pages.fail("choosing SOFTWARE wrote no car file with Level_Type SOFTWARE")
        if not pages.wait_until(lambda: 83 in parameter_ids_written(run.log_path)[ids_before:], 15, step=0.2):
            pages.fail("the simulator received no parameter write of parameter 83 for SOFTWARE")
        # The controls are enabled again a moment after the write: the button is clicked until
        # its window comes (a click on a greyed button does nothing).
        known = {w for _, w, _ in pages.mapped_windows(d, root)}
        run.writes.idle("the consumption window opened")

        def consumption_up():
            pages.click(d, *at(168 + 173 + 62, 175 + 11))
            return pages.wait_until(window_up, 2.0, step=0.1)

        if not pages.wait_until(consumption_up, 15, step=0):
            pages.fail("the Consumption button of the SOFTWARE type opened no window")
        title, cnp, cnp_attrs = found[0]
        print(f"consumption window '{title}' {cnp_attrs.width} x {cnp_attrs.height}")
        x11.XRaiseWindow(d, cnp)
        x11.XSync(d, 0)
        pages.painted_shot(d, root, cnp_attrs, os.path.join(out, "form_cnp.png"))
    print("level sensor type: ok")


if __name__ == "__main__":
    main()
