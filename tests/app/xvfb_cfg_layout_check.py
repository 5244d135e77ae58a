#!/usr/bin/env python3
"""The configuration editor of the real program against the controller simulator, seen from outside
on an X server, with "Send_Immediately" on (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/app/xvfb_cfg_layout_check.py <build> <pictures> \
        [pages] [steps] [transmit]

The parts named on the command line run (all three when none is named; CTest runs them apart).

Each run uses a copy of the program folder (so that its language file and what it writes stay
apart from the build's) and a temporary HOME:
1. In English and in Russian (tests/data/Language/Russkiy.lng, the captions of the configuration
   pages): the overview of big icons and the ten pages, filled from the simulated controller
   (cfg_<language>_overview.png, cfg_<language>_page_<n>.png). Every picture differs from the one
   before it, and the Russian pages differ from the English ones; on page 5 the injector-type list,
   whose value has no factory default, is filled with that colour (149, 255, 149) itself.
2. In English: the petrol-to-gas temperature edit of page 2 stepped up three times within 0.3 s.
   The simulator must log exactly one parameter write, at least 0.7 s after the last step (the
   simulator's clock is tied to this script's by the frames it logs while the script watches),
   and no second one. Half a second after the write the petrol-to-gas pressure edit, another
   parameter's control, must still look greyed; 1.5 s after it, it must look enabled again
   (cfg_send_pending.png, cfg_send_greyed.png, cfg_send_enabled.png).
3. T on page 1: with the temperature tables it writes the parameters (the simulator logs a write
   within a few seconds; cfg_transmit_sent.png); from a copy of the program folder without
   "ORVIX 5.dat" it writes nothing in 3 s and the message window ("Message") opens again after
   it was closed (cfg_no_table_message.png).
Exits with a message and status 1 when a check fails.
"""
import os, shutil, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainwindow"))
import xvfb_pages_check as pages  # noqa: E402
from xvfb_simulated import CONFIGURATION_WRITES, design_point as screen, open_config, config_icon as icon, config_next_button as next_button, timed_frames as frames, arguments, open_display, simulated_program  # noqa: E402

x11 = pages.x11
RUSSIAN = os.path.join(HERE, "..", "data", "Language", "Russkiy.lng")

# Design places (pixels of the 800 x 540 root panel). Panel_CFG at (168, 0); the pages at (2, 2) of
# it, 628 x 381; the buttons' panel at (509, 385), 121 x 109.
CFG_LEFT = 168
PAGE_W, PAGE_H = 628, 381
# Page 2's group: 440 wide, 16 rows of 22 from 18 below its top, centred on the page.
ROW_FIRST, ROW_PITCH = 18, 22
PG_W, PG_H = 440, ROW_FIRST + 16 * ROW_PITCH + 5
PG_LEFT, PG_TOP = 2 + (PAGE_W - PG_W) // 2, 2 + (PAGE_H - PG_H) // 2
EDIT_LEFT = PG_W - 8 - 64   # the spin edits: 64 wide at the right edge of the rows


# Page 5's injector-type list (design place inside its frame) and its colour of a list without a
# factory default (colour item 56).
INJECTOR_TYPE = (CFG_LEFT + 170, 21, 136, 18)
WITHOUT_DEFAULT = (149, 255, 149)


def injector_type_wears_its_colour(raw, attrs, at, language):
    """Most of the injector-type list's face is drawn in the colour itself, not a shade of it."""
    left, top, width, height = INJECTOR_TYPE
    (x0, y0), (x1, y1) = at(left, top), at(left + width, top + height)
    x0, y0, x1, y1 = x0 - attrs.x, y0 - attrs.y, x1 - attrs.x, y1 - attrs.y
    n = pages.count_colour(raw, attrs.width * 4, x1, y1, WITHOUT_DEFAULT, x0, y0)
    if n * 2 < (x1 - x0) * (y1 - y0):
        pages.fail(f"{language}: page 5's injector type list shows {n} pixels of {WITHOUT_DEFAULT}"
                   f" in its {x1 - x0} x {y1 - y0}")


def transmit_button(at):
    return at(CFG_LEFT + 509 + 2 + 58, 385 + 2 + 16)


def program_copy(build, language, without=None):
    """A build folder of its own: a copy of the program folder (with the Russian language file
    when asked, without the file named by without) and a link to the simulator."""
    fake = tempfile.mkdtemp(prefix="orvix_cfg_layout_")
    shutil.copytree(os.path.join(build, "program"), os.path.join(fake, "program"), symlinks=True)
    if without:
        os.remove(os.path.join(fake, "program", without))
    if language != "English":
        os.makedirs(os.path.join(fake, "program", "Language"), exist_ok=True)
        shutil.copy(RUSSIAN, os.path.join(fake, "program", "Language", language + ".lng"))
    os.makedirs(os.path.join(fake, "tools"))
    os.symlink(os.path.join(build, "tools", "controller-sim"), os.path.join(fake, "tools", "controller-sim"))
    return fake


def any_writes(log_path):
    """The frames that write configuration parameters: one parameter alone, or a block of triples."""
    return [f for f in frames(log_path) if ":=" in f[2] or "triples written" in f[2]]


def parameter_writes(received):
    """The parameter block writes (command 50) among the received frames."""
    return [f for f in received if "triples written" in f[2] and len(f[1]) > 1 and f[1][1] == "32"]


def car_id_writes(received):
    """The car number writes (command 45) among the received frames."""
    return [f for f in received if len(f[1]) > 1 and f[1][1].lower() == "2d"]


class Clock:
    """Ties the simulator's clock (seconds since its start) to time.monotonic(): each frame is
    logged when it arrives, so the time a frame is first seen in the log, less its simulator time,
    is never below the simulator's start; the smallest such difference, watched closely, is it."""

    def __init__(self, log_path):
        self.log_path, self.seen, self.start = log_path, 0, None

    def watch(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.look()
            time.sleep(0.002)

    def look(self):
        now = time.monotonic()
        received = frames(self.log_path)
        for t, _, _ in received[self.seen:]:
            self.start = now - t if self.start is None else min(self.start, now - t)
        self.seen = len(received)

    def local(self, sim_time):
        return self.start + sim_time


def area(raw, attrs, left, top, width, height):
    stride = attrs.width * 4
    x0, y0 = left - attrs.x, top - attrs.y
    return b"".join(raw[(y0 + r) * stride + x0 * 4:(y0 + r) * stride + (x0 + width) * 4] for r in range(height))


def all_pages(build, out, d, root, language):
    """The overview and the ten pages in the language; returns their pictures."""
    fake = program_copy(build, language)
    shots = []
    try:
        with simulated_program(fake, sim_args=["--steady"], settings={"Send_Immediately": "True", "Language": language},
                               writes_judged=True) as run:
            window, attrs = run.main_window(d, root, 30)
            run.wait_polling(3, 40)
            x11.XRaiseWindow(d, window)
            at = screen(attrs)
            open_config(d, window, at)
            name = language.lower()
            shots.append(pages.steady_shot(d, root, attrs, os.path.join(out, f"cfg_{name}_overview.png")))
            for n in range(1, 11):
                pages.click(d, *(icon(at, 1) if n == 1 else next_button(at)))
                # The pointer rests on the info bar, away from every hint.
                pages.xtst.XTestFakeMotionEvent(d, -1, *at(700, 530), 0)
                shot = pages.changed_shot(d, root, attrs, os.path.join(out, f"cfg_{name}_page_{n}.png"), shots[-1])
                if shot == shots[-1]:
                    pages.fail(f"{language}: page {n} looks like the picture before it")
                if n == 5:
                    injector_type_wears_its_colour(shot, attrs, at, language)
                shots.append(shot)
    finally:
        shutil.rmtree(fake, ignore_errors=True)
    return shots


def three_steps(build, out, d, root):
    fake = program_copy(build, "English")
    try:
        # Timing is what this part looks at: the simulator answers at the line's pace.
        with simulated_program(fake, sim_args=["--steady"], settings={"Send_Immediately": "True"}, paced=True,
                               writes_judged=True) as run:
            window, attrs = run.main_window(d, root, 30)
            run.wait_polling(3, 60)
            x11.XRaiseWindow(d, window)
            at = screen(attrs)
            open_config(d, window, at)
            overview = pages.grab(d, root, attrs)[0]
            pages.click(d, *icon(at, 2))
            if not pages.wait_changed(d, root, attrs, overview):
                pages.fail("a click on the second icon changed nothing")
            # Into the text part of the first row's edit (the petrol-to-gas temperature).
            pages.click(d, *at(CFG_LEFT + PG_LEFT + EDIT_LEFT + 24, PG_TOP + ROW_FIRST + 10))
            # A car without a registered number sends its number with the first change: that first
            # send is made here, and left to finish, so the steps below time a plain parameter send.
            first_before = len(parameter_writes(frames(run.log_path)))
            run.writes.action("the first step of the petrol-to-gas temperature", {50})
            pages.key(d, "Up")
            if not pages.wait_until(lambda: len(parameter_writes(frames(run.log_path))) > first_before, 10):
                pages.fail("the first change reached the simulator as no parameter write")
            first_done = time.monotonic()
            pages.wait_until(lambda: time.monotonic() >= first_done + 1.5, 5)
            run.writes.idle("after the first step's write")
            clock = Clock(run.log_path)
            clock.watch(1.5)
            if clock.start is None:
                pages.fail("the simulator logged no frames while the page was shown")
            before = len(parameter_writes(frames(run.log_path)))
            ids_before = len(car_id_writes(frames(run.log_path)))
            run.writes.action("three steps of the petrol-to-gas temperature", {50})
            steps_begin = time.monotonic()
            pages.key(d, "Up", times=3, pause=0.05)
            steps_end = time.monotonic()
            if steps_end - steps_begin > 0.3:
                pages.fail(f"the three steps took {steps_end - steps_begin:.2f} s")
            clock.watch(0.3)
            # The petrol-to-gas pressure edit (second row) belongs to another parameter.
            other = lambda raw: area(raw, attrs, *at(CFG_LEFT + PG_LEFT + EDIT_LEFT + 2, PG_TOP + ROW_FIRST + ROW_PITCH + 3),
                                     40, 12)
            pending = other(pages.shot(d, root, attrs, os.path.join(out, "cfg_send_pending.png")))

            def written():
                clock.look()
                return len(parameter_writes(frames(run.log_path))) > before

            if not pages.wait_until(written, 10, step=0.002):
                pages.fail("no parameter write reached the simulator")
            # The first change of a car without a registered number sends the number first, in the
            # same request: the request's first write is the one the quiet time delays.
            received = frames(run.log_path)
            write = min(parameter_writes(received)[before:][:1] + car_id_writes(received)[ids_before:][:1],
                        key=lambda f: f[0])
            after_step = clock.local(write[0]) - steps_end
            print(f"parameter write {after_step:.3f} s after the last step")
            if after_step < 0.7:
                pages.fail(f"the write came {after_step:.3f} s after the last step, before the quiet time was over")
            # The send is queued when the quiet time after the last step ends, and every control
            # stays greyed until a second after that, however long the frames ahead of it take.
            queued = steps_end + 0.7
            pages.wait_until(lambda: time.monotonic() >= queued + 0.5, 5)
            greyed = other(pages.shot(d, root, attrs, os.path.join(out, "cfg_send_greyed.png")))
            pages.wait_until(lambda: time.monotonic() >= max(queued + 1.5, clock.local(write[0]) + 0.5), 5)
            enabled = other(pages.steady_shot(d, root, attrs, os.path.join(out, "cfg_send_enabled.png")))
            writes = parameter_writes(frames(run.log_path))[before:]
            if len(writes) != 1:
                pages.fail(f"{len(writes)} parameter writes for one run of steps")
            if pending == enabled:
                pages.fail("the other parameters' controls were not greyed while the write was pending")
            if greyed != pending:
                pages.fail("the other parameters' controls were enabled again less than a second after the send was queued")
    finally:
        shutil.rmtree(fake, ignore_errors=True)


def transmit(build, out, d, root, table):
    """T on page 1, with or without the temperature table."""
    fake = program_copy(build, "English", None if table else "ORVIX 5.dat")
    try:
        with simulated_program(fake, sim_args=["--steady"], settings={"Send_Immediately": "True"},
                               writes_judged=True) as run:
            window, attrs = run.main_window(d, root, 30)
            run.wait_polling(3, 60)
            x11.XRaiseWindow(d, window)
            at = screen(attrs)
            open_config(d, window, at)
            overview = pages.grab(d, root, attrs)[0]
            pages.click(d, *icon(at, 1))
            if not pages.wait_changed(d, root, attrs, overview):
                pages.fail("a click on the first icon changed nothing")
            message_open = lambda: pages.window_titled(d, root, "Message")[0] is not None
            if not table and message_open():
                # The missing table was already told when the controller was found: the message
                # is closed with its OK button (centred at its foot) before T asks again.
                w, a = pages.window_titled(d, root, "Message")
                x11.XRaiseWindow(d, w)
                pages.click(d, a.x + a.width // 2, a.y + a.height - 21)
                if not pages.wait_until(lambda: not message_open(), 10):
                    pages.fail("the message window did not close with its OK button")
                x11.XRaiseWindow(d, window)
            before = len(any_writes(run.log_path))
            run.writes.action("T", CONFIGURATION_WRITES)
            pages.click(d, *transmit_button(at))
            if table:
                if not pages.wait_until(lambda: len(any_writes(run.log_path)) > before, 10):
                    pages.fail("T wrote nothing although the temperature tables are there")
                pages.steady_shot(d, root, attrs, os.path.join(out, "cfg_transmit_sent.png"))
                return
            if not pages.wait_until(message_open, 10):
                pages.fail("T showed no message although the temperature table is missing")
            # A write would follow T within a second or two: none may come in three.
            if pages.wait_until(lambda: len(any_writes(run.log_path)) != before, 3):
                pages.fail("T wrote parameters although the temperature table is missing")
            w, a = pages.window_titled(d, root, "Message")
            x11.XRaiseWindow(d, w)
            pages.steady_shot(d, root, a, os.path.join(out, "cfg_no_table_message.png"))
    finally:
        shutil.rmtree(fake, ignore_errors=True)


def main():
    build, out = arguments()
    parts = sys.argv[3:] or ["pages", "steps", "transmit"]
    d, root = open_display()
    if "pages" in parts:
        english = all_pages(build, out, d, root, "English")
        russian = all_pages(build, out, d, root, "Russkiy")
        same = [n for n in range(1, 11) if english[n] == russian[n]]
        if same:
            pages.fail(f"the Russian pages {same} look like the English ones")
    if "steps" in parts:
        three_steps(build, out, d, root)
    if "transmit" in parts:
        transmit(build, out, d, root, table=True)
        transmit(build, out, d, root, table=False)
    print("configuration layout and send (" + ", ".join(parts) + "): ok")


if __name__ == "__main__":
    main()
