#!/usr/bin/env python3
"""The filled configuration pages of the real program against the controller simulator, from
outside on an X server (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/config/xvfb_cfg_fill_check.py <build> <pictures>

1. Connected (tools/simulate): the overview and the ten pages, filled from the controller
   (cfg_fill_overview.png, cfg_fill_page_<n>.png); every picture differs from the one before it.
2. Page 4 at firmware 3.85 and at 6.87 (cfg_fill_page4_385.png, cfg_fill_page4_687.png): from
   level 87 the petrol-inject group is gone, so the two differ.
3. A copy of the program folder without "ORVIX 5.dat": T writes no parameter (the simulator's log
   has no "parameter ... :=" line after it) and the screen changes (the message is shown;
   cfg_fill_no_table_before.png, cfg_fill_no_table_after.png).
Exits with a message and status 1 when a check fails.
"""
import os, shutil, sys, tempfile, time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
import xvfb_pages_check as pages  # noqa: E402
from xvfb_simulated import design_point as screen, open_config, config_icon as icon, config_next_button as next_button, arguments, open_display, read_text, simulated_program  # noqa: E402

x11 = pages.x11


def transmit_button(at):
    return at(168 + 509 + 2 + 58, 385 + 2 + 16)


def writes(log_path):
    return sum(":=" in line for line in read_text(log_path).splitlines())


def all_pages(build, out, d, root):
    with simulated_program(build, sim_args=("--version", "385")) as run:
        window, attrs = run.main_window(d, root, 30)
        run.wait_polling(3, 40)
        at = screen(attrs)
        open_config(d, window, at)
        last = pages.steady_shot(d, root, attrs, os.path.join(out, "cfg_fill_overview.png"))
        pages.click(d, *icon(at, 1))
        time.sleep(0.5)
        for n in range(1, 11):
            if n > 1:
                pages.click(d, *next_button(at))
                time.sleep(0.4)
            shot = pages.steady_shot(d, root, attrs, os.path.join(out, f"cfg_fill_page_{n}.png"))
            if shot == last:
                pages.fail(f"page {n} looks like the picture before it")
            last = shot


def page_4(build, out, d, root, version):
    with simulated_program(build, sim_args=("--version", str(version))) as run:
        window, attrs = run.main_window(d, root, 30)
        run.wait_polling(3, 40)
        at = screen(attrs)
        open_config(d, window, at)
        pages.click(d, *icon(at, 4))
        time.sleep(0.5)
        return pages.steady_shot(d, root, attrs, os.path.join(out, f"cfg_fill_page4_{version}.png"))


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
        with simulated_program(fake, sim_args=("--version", "385")) as run:
            window, attrs = run.main_window(d, root, 30)
            run.wait_polling(3, 40)
            at = screen(attrs)
            open_config(d, window, at)
            pages.click(d, *icon(at, 1))
            time.sleep(0.5)
            before = pages.steady_shot(d, root, attrs, os.path.join(out, "cfg_fill_no_table_before.png"))
            written = writes(run.log_path)
            pages.click(d, *transmit_button(at))
            time.sleep(2.0)
            after = pages.steady_shot(d, root, attrs, os.path.join(out, "cfg_fill_no_table_after.png"))
            if writes(run.log_path) != written:
                pages.fail("T wrote parameters although the temperature table is missing")
            if after == before:
                pages.fail("T showed nothing although the temperature table is missing")
    finally:
        shutil.rmtree(fake, ignore_errors=True)


def main():
    build, out = arguments()
    d, root = open_display()
    all_pages(build, out, d, root)
    if page_4(build, out, d, root, 385) == page_4(build, out, d, root, 687):
        pages.fail("page 4 looks the same at 3.85 and at 6.87")
    missing_table(build, out, d, root)
    print("filled configuration pages: ok")


if __name__ == "__main__":
    main()
