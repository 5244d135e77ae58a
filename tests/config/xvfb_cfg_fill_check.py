#!/usr/bin/env python3
"""The filled configuration pages of the real program against the controller simulator, from
outside on an X server (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/config/xvfb_cfg_fill_check.py <build> <pictures> \
        [pages] [page4] [no-table]

The parts named on the command line run (all three when none is named; CTest runs them apart):

1. Connected (tools/simulate): the overview and the ten pages, filled from the controller
   (cfg_fill_overview.png, cfg_fill_page_<n>.png); every picture differs from the one before it.
2. Page 4 at firmware 3.85 and at 6.87 (cfg_fill_page4_385.png, cfg_fill_page4_687.png): from
   level 87 the petrol-inject group is gone, so the two differ.
3. A copy of the program folder without "ORVIX 5.dat": T writes no parameter (the simulator's log
   has no "parameter ... :=" line after it) and the screen changes (the message is shown;
   cfg_fill_no_table_before.png, cfg_fill_no_table_after.png).
Exits with a message and status 1 when a check fails.
"""
import os, shutil, sys, tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
import xvfb_pages_check as pages  # noqa: E402
from xvfb_simulated import CONFIGURATION_WRITES, design_point as screen, open_config, config_icon as icon, config_next_button as next_button, arguments, open_display, read_text, simulated_program  # noqa: E402

x11 = pages.x11


def transmit_button(at):
    return at(168 + 509 + 2 + 58, 385 + 2 + 16)


def writes(log_path):
    return sum(":=" in line for line in read_text(log_path).splitlines())


def all_pages(build, out, d, root):
    with simulated_program(build, sim_args=("--version", "385", "--steady"), writes_judged=True) as run:
        window, attrs = run.main_window(d, root, 30)
        run.wait_polling(3, 40)
        at = screen(attrs)
        open_config(d, window, at)
        last = pages.steady_shot(d, root, attrs, os.path.join(out, "cfg_fill_overview.png"))
        for n in range(1, 11):
            pages.click(d, *(icon(at, 1) if n == 1 else next_button(at)))
            shot = pages.changed_shot(d, root, attrs, os.path.join(out, f"cfg_fill_page_{n}.png"), last)
            if shot == last:
                pages.fail(f"page {n} looks like the picture before it")
            last = shot


def page_4(build, out, d, root, version):
    with simulated_program(build, sim_args=("--version", str(version), "--steady"), writes_judged=True) as run:
        window, attrs = run.main_window(d, root, 30)
        run.wait_polling(3, 40)
        at = screen(attrs)
        open_config(d, window, at)
        overview = pages.steady_shot(d, root, attrs, os.path.join(out, f"cfg_fill_overview_{version}.png"))
        pages.click(d, *icon(at, 4))
        page = pages.changed_shot(d, root, attrs, os.path.join(out, f"cfg_fill_page4_{version}.png"), overview)
        if page == overview:
            pages.fail(f"a click on the fourth icon changed nothing at {version}")
        return page


def missing_table(build, out, d, root):
    """A build folder of links whose program folder is a copy without the temperature table."""
    fake = tempfile.mkdtemp(prefix="orvix_no_table_")
    shutil.copytree(os.path.join(build, "program"), os.path.join(fake, "program"), symlinks=True)
    table = os.path.join(fake, "program", "ORVIX 5.dat")
    if os.path.exists(table):
        os.remove(table)
    os.makedirs(os.path.join(fake, "tools"))
    os.symlink(os.path.join(build, "tools", "controller-sim"), os.path.join(fake, "tools", "controller-sim"))
    try:
        with simulated_program(fake, sim_args=("--version", "385", "--steady"), writes_judged=True) as run:
            window, attrs = run.main_window(d, root, 30)
            run.wait_polling(3, 40)
            at = screen(attrs)
            open_config(d, window, at)
            overview = pages.steady_shot(d, root, attrs, os.path.join(out, "cfg_fill_no_table_overview.png"))
            pages.click(d, *icon(at, 1))
            before = pages.changed_shot(d, root, attrs, os.path.join(out, "cfg_fill_no_table_before.png"), overview)
            written = writes(run.log_path)
            run.writes.action("T", CONFIGURATION_WRITES)
            pages.click(d, *transmit_button(at))
            after = pages.changed_shot(d, root, attrs, os.path.join(out, "cfg_fill_no_table_after.png"), before)
            if after == before:
                pages.fail("T showed nothing although the temperature table is missing")
            # A write would follow T within a second or two: none may come in the next two.
            if pages.wait_until(lambda: writes(run.log_path) != written, 2.0):
                pages.fail("T wrote parameters although the temperature table is missing")
    finally:
        shutil.rmtree(fake, ignore_errors=True)


def main():
    build, out = arguments()
    parts = sys.argv[3:] or ["pages", "page4", "no-table"]
    d, root = open_display()
    if "pages" in parts:
        all_pages(build, out, d, root)
    if "page4" in parts and page_4(build, out, d, root, 385) == page_4(build, out, d, root, 687):
        pages.fail("page 4 looks the same at 3.85 and at 6.87")
    if "no-table" in parts:
        missing_table(build, out, d, root)
    print("filled configuration pages (" + ", ".join(parts) + "): ok")


if __name__ == "__main__":
    main()
