#!/usr/bin/env python3
"""Looks at the colour editor of the real program from outside on an X server (run it under
xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/mainwindow/xvfb_color_check.py \
        "<build>/program/ORVIX 5" <folder for the pictures>

Starts the program in its program folder with a temporary HOME, opens the Tools menu from the
menu bar with the keyboard (a click on the first menu, then Right until the menu of eleven items,
Tools, hangs down) and clicks its fifth item, Color; the colour editor must open (a window titled "Color"). A click into its list
and twelve presses of Down choose the item "Color_Gas_Background", whose colour-mode value is pure
green: the editor's sample must show it. Saves menu.png (the open Tools menu) and color_editor.png.
Uses only libX11 and libXtst. Exits with a message and status 1 when a check fails.
"""
import ctypes, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb_pages_check import (XWindowAttributes, click, fail, has_focus, key, steady_shot, stop, wait_until,
                              window_titled, x11)  # noqa: E402
# drop_down is also taken from here by other checks.
from xvfb_session import program_arguments, drop_down, launch, open_display, open_first_menu, step_right  # noqa: E402,F401


def count_colour(raw, rgb):
    """Pixels of exactly this colour in a 32-bit grab (bytes blue, green, red, pad)."""
    r, g, b = rgb
    return raw.count(bytes((b, g, r, 0))) + raw.count(bytes((b, g, r, 255)))


def main():
    program, out, home = program_arguments()
    d, root = open_display()
    proc, main_window, attrs = launch(d, root, program, home)
    try:
        # The first menu of the menu bar opens on a click; Right walks along the enabled menus to
        # Tools, the only one with eleven items: the tallest drop-down.
        shown = open_first_menu(d, root, main_window, attrs)
        for _ in range(10):
            if shown and shown[1].height >= 200:   # eleven items; the next longest menu has eight
                break
            shown = step_right(d, root, main_window, attrs, shown)
        else:
            fail("no menu of the menu bar drops down eleven items")
        menu = shown[1]
        whole = XWindowAttributes()
        x11.XGetWindowAttributes(d, root, ctypes.byref(whole))
        steady_shot(d, root, whole, os.path.join(out, "menu.png"))
        # Its fifth item is Color; the items are of one height.
        click(d, menu.x + 30, menu.y + menu.height * 9 // 22)
        if not wait_until(lambda: window_titled(d, root, "Color")[0] is not None, 10):
            fail("the Tools menu did not open the colour editor")
        editor, editor_attrs = window_titled(d, root, "Color")
        print(f"colour editor {editor_attrs.width} x {editor_attrs.height} at {editor_attrs.x}, {editor_attrs.y}")
        x11.XRaiseWindow(d, editor)
        x11.XSync(d, 0)
        # The list is at the top of the editor; the first item is chosen at start-up.
        click(d, editor_attrs.x + 40, editor_attrs.y + 20)
        if not wait_until(lambda: has_focus(d, editor), 10):
            fail("the colour editor did not take the keyboard")
        key(d, "Down", 12, pause=0.15)
        path = os.path.join(out, "color_editor.png")
        green = [0]

        def shows_green():
            raw = steady_shot(d, root, editor_attrs, path)
            green[0] = count_colour(raw or b"", (0, 255, 0))
            return green[0] >= 300

        if not wait_until(shows_green, 10):
            fail(f"the editor's sample does not show the gas background's green ({green[0]} pixels)")
        print(f"sample shows {green[0]} green pixels")
    finally:
        stop(proc)
    print("OK")


if __name__ == "__main__":
    main()
