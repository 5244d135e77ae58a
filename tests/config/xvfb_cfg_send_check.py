#!/usr/bin/env python3
"""A configuration change reaching the simulated controller, seen from outside (run it under
xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/config/xvfb_cfg_send_check.py \
        <build folder> <folder for the pictures> [--greying]

Starts the program against the controller simulator (tools/simulate --no-build) with
"Send_Immediately" on, shows the configuration page (F2) and its petrol-to-gas page, clicks into the
petrol-to-gas temperature edit and steps it up three times within 0.3 s with the arrow key. Then
exactly one parameter write must reach the simulator's frame log, no sooner than 0.7 s after the
last step (measured on the simulator's clock against the last frame it logged before that step),
and no second one in the 1.5 s after it. Pictures: the page while the write is pending
(cfg_send_pending.png) and a second after the write (cfg_send_enabled.png). With --greying the
controls of the other parameters must look greyed in the first picture (another edit's area differs
between the two pictures). Exits with a message and status 1 when a check fails.
"""
import os, sys, time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
from xvfb_pages_check import (XWindowAttributes, click, fail, grab, has_focus, key, shot, steady_shot, wait_changed,
                              wait_until, x11)  # noqa: E402
from xvfb_simulated import timed_frames as frames, open_display, simulated_program  # noqa: E402



def parameter_writes(received):
    """The parameter block writes (command 50) among the received frames."""
    return [f for f in received if "triples written" in f[2] and len(f[1]) > 1 and f[1][1] == "32"]


def main():
    build, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    greying = "--greying" in sys.argv[3:]
    os.makedirs(out, exist_ok=True)
    d, root = open_display()
    # Timing is what this check looks at: the simulator answers at the line's pace.
    with simulated_program(build, sim_args=["--steady"], settings={"Send_Immediately": "True"}, paced=True,
                           writes_judged=True) as run:
        window, attrs = run.main_window(d, root, 30)
        run.wait_polling(3, 60)
        x11.XRaiseWindow(d, window)
        scale = attrs.width / 800.0
        menu = attrs.height - round(540 * scale)

        def at(x, y):
            """A design point of the root panel on the screen."""
            return attrs.x + round(x * scale), attrs.y + menu + round(y * scale)

        click(d, *at(700, 530))
        if not wait_until(lambda: has_focus(d, window), 10):
            fail("the main window did not take the keyboard")
        before_f2 = grab(d, root, attrs)[0]
        key(d, "F2", pause=0)
        if not wait_changed(d, root, attrs, before_f2):
            fail("F2 did not show the configuration page")
        overview = grab(d, root, attrs)[0]
        # The second big icon (petrol to gas): design (196, 60), 95 square, on Panel_CFG at (168, 0).
        click(d, *at(168 + 196 + 47, 60 + 47))
        if not wait_changed(d, root, attrs, overview):
            fail("a click on the second icon changed nothing")
        # The petrol-to-gas temperature edit: the first row of the centred group (440 wide, 16 rows
        # of 22, 375 high) on the page panel at (2, 2) of Panel_CFG; its text part, left of the spin
        # buttons. The click puts the text cursor there: the edit's look changes.
        first_edit = XWindowAttributes()
        (first_edit.x, first_edit.y), first_edit.width, first_edit.height = at(168 + 2 + 94 + 368, 2 + 3 + 18), 40, 14
        unfocused = grab(d, root, first_edit)[0]
        click(d, *at(168 + 2 + 94 + 368 + 24, 2 + 3 + 18 + 10))
        wait_until(lambda: grab(d, root, first_edit)[0] != unfocused, 5)
        page = grab(d, root, attrs)[0]
        second_edit = XWindowAttributes()
        (second_edit.x, second_edit.y), second_edit.width, second_edit.height = at(168 + 2 + 94 + 368, 2 + 3 + 18 + 22), 40, 12
        ungreyed = grab(d, root, second_edit)[0]
        before = len(parameter_writes(frames(run.log_path)))
        logged_before = frames(run.log_path)
        last_frame_before = logged_before[-1][0] if logged_before else 0.0
        run.writes.action("three steps of the petrol-to-gas temperature", {50})
        steps_begin = time.monotonic()
        key(d, "Up", times=3, pause=0.05)
        steps_end = time.monotonic()
        if steps_end - steps_begin > 0.3:
            fail(f"the three steps took {steps_end - steps_begin:.2f} s")
        # The steps shown (and, with the greying, the other controls greyed) before the write.
        if greying:
            wait_until(lambda: grab(d, root, second_edit)[0] != ungreyed, 0.6, step=0.02)
        elif not wait_until(lambda: grab(d, root, attrs)[0] != page, 0.6, step=0.02):
            fail("the page did not change while the steps were pending")
        pending = os.path.join(out, "cfg_send_pending.png")
        pending_raw = shot(d, root, attrs, pending)

        def written():
            return len(parameter_writes(frames(run.log_path))) > before

        if not wait_until(written, 10):
            fail("no parameter write reached the simulator")
        writes = parameter_writes(frames(run.log_path))[before:]
        wait_since_frame = writes[0][0] - last_frame_before
        print(f"parameter write {wait_since_frame:.3f} s after the last frame before the steps")
        if wait_since_frame < 0.7:
            fail(f"the write came {wait_since_frame:.3f} s after the last step, before the quiet time was over")
        # No second write in the 1.5 s after the first, by the simulator's clock (polling goes on).
        end = writes[0][0] + 1.5
        wait_until(lambda: frames(run.log_path)[-1][0] > end, 10)
        writes = [w for w in parameter_writes(frames(run.log_path))[before:] if w[0] <= end]
        run.writes.idle("after the write of the steps")
        if len(writes) != 1:
            fail(f"{len(writes)} parameter writes for one run of steps")
        enabled = os.path.join(out, "cfg_send_enabled.png")
        enabled_raw = steady_shot(d, root, attrs, enabled)
        if greying:
            # The petrol-to-gas pressure edit (second row) is greyed while the write is pending.
            left, top = at(168 + 2 + 94 + 368, 2 + 3 + 18 + 22)
            if pending_raw is None or enabled_raw is None:
                fail("no picture of the page")
            stride = attrs.width * 4
            x0, y0 = left - attrs.x, top - attrs.y
            area = lambda raw: b"".join(raw[(y0 + r) * stride + x0 * 4:(y0 + r) * stride + (x0 + 40) * 4] for r in range(0, 12))
            if area(pending_raw) == area(enabled_raw):
                fail("the other parameters' controls were not greyed while the write was pending")
    print("configuration send: ok")


if __name__ == "__main__":
    main()
