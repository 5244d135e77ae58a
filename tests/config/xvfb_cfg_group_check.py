#!/usr/bin/env python3
"""The quick-configuration pop-up against the controller simulator, seen from outside on an X server
(run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/config/xvfb_cfg_group_check.py \
        <build folder> <folder for the pictures>

Runs tools/simulate --no-build with a temporary HOME, waits until the program polls the simulator,
shows configuration page 2 (F2, the first big icon, Next) and saves it (cfg_group_page_2_before.png).
A right click on the vaporiser-temperature indicator opens the pop-up, which borrows controls of
page 2: the pop-up is saved (cfg_group_popup.png) and page 2 must look different meanwhile
(cfg_group_page_2_during.png). Activating the main window again closes the pop-up (its box "Close, if
another window is active" is ticked); page 2 must then be pixel-identical to the first picture
(cfg_group_page_2_after.png). Uses only libX11 and the XTest extension.
"""
import ctypes, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
import xvfb_pages_check as pages  # noqa: E402
from xvfb_simulated import arguments, config_icon, config_next_button, config_page_area, design_point, open_config, open_display, simulated_program  # noqa: E402

x11, xtst = pages.x11, pages.xtst
x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]


def focus(d, window):
    """The keyboard to window (no window manager runs on the server: focus is given by hand)."""
    x11.XSetInputFocus(d, window, 2, 0)  # RevertToParent, CurrentTime
    x11.XSync(d, 0)


def right_click(d, x, y):
    xtst.XTestFakeMotionEvent(d, -1, x, y, 0)
    xtst.XTestFakeButtonEvent(d, 3, 1, 0)
    xtst.XTestFakeButtonEvent(d, 3, 0, 0)
    x11.XSync(d, 0)


def main():
    build, out = arguments()
    d, root = open_display()
    with simulated_program(build, sim_args=["--steady"], writes_judged=True) as run:
        window, attrs = run.main_window(d, root, 30)
        run.wait_polling(3, 30)
        x11.XRaiseWindow(d, window)
        at = design_point(attrs)
        page = config_page_area(attrs)
        open_config(d, window, at)
        overview = pages.grab(d, root, page)[0]
        pages.click(d, *config_icon(at, 1))
        if not pages.wait_changed(d, root, page, overview):
            pages.fail("a click on the first icon changed nothing")
        page_1 = pages.grab(d, root, page)[0]
        pages.click(d, *config_next_button(at))
        if not pages.wait_changed(d, root, page, page_1):
            pages.fail("Next did not show page 2")
        # The pointer rests on the info bar, away from every hint.
        xtst.XTestFakeMotionEvent(d, -1, *at(700, 530), 0)
        before = pages.steady_shot(d, root, page, os.path.join(out, "cfg_group_page_2_before.png"))

        known = {w for _, w, _ in pages.mapped_windows(d, root)}
        run.writes.idle("the quick-configuration pop-up")
        right_click(d, *at(40, 72 + 2 + 8))
        found = [None]

        def popup_up():
            for title, w, a in pages.mapped_windows(d, root):
                if w not in known and a.width >= 100 and a.height >= 100:
                    found[0] = (title, w, a)
                    return True
            return False

        if not pages.wait_until(popup_up, 10, step=0.2):
            pages.fail("a right click on the vaporiser temperature opened no pop-up")
        title, popup, popup_attrs = found[0]
        print(f"pop-up '{title}' at {popup_attrs.x},{popup_attrs.y} size {popup_attrs.width} x {popup_attrs.height}")
        x11.XRaiseWindow(d, popup)
        focus(d, popup)
        if not pages.wait_until(lambda: pages.has_focus(d, popup), 10):
            pages.fail("the pop-up did not take the keyboard")
        pages.steady_shot(d, root, popup_attrs, os.path.join(out, "cfg_group_popup.png"))
        xtst.XTestFakeMotionEvent(d, -1, *at(700, 530), 0)
        during = pages.steady_shot(d, root, page, os.path.join(out, "cfg_group_page_2_during.png"))
        if during == before:
            pages.fail("page 2 did not change while the pop-up held its controls")

        # Back to the main window: its activation closes the pop-up.
        run.writes.idle("the pop-up closed")
        pages.click(d, *at(700, 530))
        focus(d, window)
        if not pages.wait_until(lambda: popup not in {w for _, w, _ in pages.mapped_windows(d, root)}, 10, step=0.2):
            pages.fail("activating the main window did not close the pop-up")
        xtst.XTestFakeMotionEvent(d, -1, *at(700, 530), 0)
        after = pages.steady_shot(d, root, page, os.path.join(out, "cfg_group_page_2_after.png"))
        if after != before:
            pages.fail("page 2 is not pixel-identical after the pop-up closed")
    print("quick-configuration pop-up: ok")


if __name__ == "__main__":
    main()
