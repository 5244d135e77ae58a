#!/usr/bin/env python3
"""Opens the Options dialog, the About box, the hot-key help and the cards of the About menu of the
real program from its menus on an X server and saves a picture of each (run it under xvfb-run;
CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/mainwindow/xvfb_dialogs_check.py \
        "<build>/program/ORVIX 5" <folder for the pictures>

Starts the program in its program folder with a temporary HOME, clicks the first menu of the menu
bar and walks to the wanted menu with the arrow keys, picks an item with Up (the last one) or Down (the first menu item is chosen when a menu
opens), and
waits for the window to appear (options.png, about.png, hot_key.png, installer.png, support.png).
Every window must have its size: Options 561 x 401, About 429 x 185, hot keys 616 x 488.
Uses only libX11 and libXtst. Exits with a message and status 1 when a check fails.
"""
import ctypes, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb_pages_check import fail, mapped_windows, painted_shot, stop, x11  # noqa: E402
from xvfb_session import (program_arguments, dismiss_start_messages, find_tools_steps, launch, open_display,  # noqa: E402,F401
                          pick)

# Steps to the right from the first menu; menus that are off are passed over by the arrow keys,
# so the steps are found at run time (find_tools_steps). Help follows Tools, About comes after
# Internet.
HELP_AFTER_TOOLS, ABOUT_AFTER_TOOLS = 1, 3


def mapped(d, root):
    """{title: (window, attributes)} of the mapped top-level windows that have a title."""
    return {title: (window, attrs) for title, window, attrs in mapped_windows(d, root)}


def save(d, root, title, path, size):
    window, attrs = mapped(d, root)[title]
    x11.XRaiseWindow(d, window)
    x11.XSync(d, 0)
    x11.XGetWindowAttributes(d, window, ctypes.byref(attrs))
    print(f"{title}: {attrs.width} x {attrs.height} -> {os.path.basename(path)}")
    if size and (attrs.width, attrs.height) != size:
        fail(f"{title} is {attrs.width} x {attrs.height}, not {size[0]} x {size[1]}")
    painted_shot(d, root, attrs, path)


def main():
    program, out, home = program_arguments()
    d, root = open_display()
    proc, main_window, attrs = launch(d, root, program, home)
    try:
        # The first showing's message goes away by itself or with Escape.
        dismiss_start_messages(d, root)

        tools = find_tools_steps(d, root, main_window, attrs)
        help_menu, about = tools + HELP_AFTER_TOOLS, tools + ABOUT_AFTER_TOOLS
        wanted = [
            (tools, ["Up"], "Settings", "options.png", (561, 401)),
            (help_menu, ["Up"], "Hot Key", "hot_key.png", (616, 488)),
            (about, [], "Installer", "installer.png", None),
            (about, ["Down"], "Support", "support.png", (441, 149)),
        ]
        for menu, keys, title, picture, size in wanted:
            appeared = pick(d, root, main_window, attrs, menu, keys, wanted=title)
            if title not in appeared and title not in mapped(d, root):
                fail(f"no window {title!r} after the menu (new: {sorted(appeared)})")
            save(d, root, title, os.path.join(out, picture), size)

        # The About box: the item after the firmware card, which is off without a controller. An
        # item that opens a window already shown opens nothing new: a short wait for each.
        for downs in range(1, 6):
            appeared = pick(d, root, main_window, attrs, about, ["Down"] * downs, wanted="Software", timeout=5)
            if "Software" in appeared or "Software" in mapped(d, root):
                break
        else:
            fail("the About box did not open")
        save(d, root, "Software", os.path.join(out, "about.png"), (429, 185))
    finally:
        stop(proc)
    print("OK")


if __name__ == "__main__":
    main()
