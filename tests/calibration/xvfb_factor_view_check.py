#!/usr/bin/env python3
"""The factor views against the controller simulator, seen from outside on an X server (run it under
xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/calibration/xvfb_factor_view_check.py \
        <build folder> <folder for the pictures>

1. The calibration curve's factor view ("CLB_Diagram" on, Send_Immediately on), the simulator holding
   a curve whose gas values no whole factor gives back (point 0 at petrol 0): the keys "4" and Up on
   page 0 must give one curve write in which only point 4's gas differs from the simulator's curve;
   every other point keeps its gas and every petrol value stands. Picture: factor_view_moved.png.
2. A car file with the numeric correction view (FAC_Diagram_ON False; the Windows-form sample of
   config_tests) opened through the File menu while connected to a firmware whose diagram switch
   is the configuration's (6.80, the controller's own view the curves): the configuration write
   that follows the load must carry parameter 85 with the diagram bit clear. Picture:
   car_file_loaded.png.
Uses only libX11 and libXtst through xvfb_pages_check.
"""
import os, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainwindow"))
sys.path.insert(0, os.path.join(HERE, "..", "config"))
from xvfb_pages_check import fail, key, overlapped, steady_shot, wait_until, x11  # noqa: E402
from xvfb_simulated import (CONFIGURATION_WRITES, PROGRAM_NAME, arguments, open_display, settings_file, simulated_program,  # noqa: E402
                            timed_frames)
from xvfb_clb_check import curve_writes, focus, point_ids  # noqa: E402
import xvfb_car_files_check as car_files  # noqa: E402

# Gas values between the whole factors: gas x 10000 div petrol x petrol div 10000 loses up to a
# microsecond, and point 0 (petrol 0) all of its gas.
CURVE = [(0, 2000), (2000, 3117), (4000, 5683), (6000, 7521), (9000, 10283), (12000, 13041), (16000, 14443),
         (20000, 15881), (25000, 17683)]
CURVE_ARG = ",".join(f"{p}:{g}" for p, g in CURVE)


def factor_view(build, out, d, root):
    sim_args = ["--curve", CURVE_ARG, "--steady"]
    settings = {"Send_Immediately": "True", "CLB_Diagram": "True"}
    with simulated_program(build, sim_args=sim_args, settings=settings, writes_judged=True) as run:
        log_path = run.log_path
        main_window, attrs = run.main_window(d, root, 30)
        run.wait_polling(5, 40)
        focus(d, main_window, attrs)
        before = len(curve_writes(log_path))
        run.writes.action("a step in the factor view", [51])
        key(d, "4")
        key(d, "Up", pause=0)
        if not wait_until(lambda: len(curve_writes(log_path)) > before, 10):
            fail("no curve write after the keys")
        steady_shot(d, root, attrs, os.path.join(out, "factor_view_moved.png"))
        run.wait_more_polls(6, 20)
        writes = curve_writes(log_path)[before:]
        if len(writes) != 1:
            fail(f"{len(writes)} curve writes after the keys, expected one")
        values = writes[0]
        for i, (petrol, gas) in enumerate(CURVE):
            gas_id, petrol_id = point_ids(i)
            got_gas, got_petrol = values.get(gas_id), values.get(petrol_id)
            if got_gas is None or got_petrol is None:
                fail(f"point {i} missing from the curve write")
            if (got_petrol & 0x7FFF) != petrol:
                fail(f"point {i}: petrol {got_petrol & 0x7FFF}, expected {petrol}")
            if i == 4:
                # One step of 0.01 up: 10283 x 10000 div 9000 = 11425 -> 11525 -> 10372 us.
                if got_gas != 9000 * (10283 * 10000 // 9000 + 100) // 10000:
                    fail(f"point 4: gas {got_gas} after one step up")
            elif got_gas != gas:
                fail(f"point {i}: gas {got_gas}, expected {gas} as read (nobody moved it)")
        run.writes.idle("after the step")
        print("factor view: only point 4's gas changed")


def parameter_85_writes(log_path, after):
    """The values of parameter 85 in the parameter writes (command 50) logged after index `after`."""
    found = []
    for _, data, note in timed_frames(log_path)[after:]:
        if "triples written" not in note or len(data) < 2 or data[1] != "32":
            continue
        b = [int(x, 16) for x in data]
        for i in range(2, len(b) - 3, 3):
            if b[i] == 85:
                found.append(b[i + 1] << 8 | b[i + 2])
    return found


def car_file_connected(build, out, d, root):
    home = tempfile.mkdtemp()
    config = os.path.join(os.path.dirname(settings_file(home, build)), "Config")
    os.makedirs(config, exist_ok=True)
    car = os.path.join(config, "QV000005.cfg")
    env = dict(os.environ, ORVIX_WINDOWS_CAR_FILE=car, ORVIX_WINDOWS_CAR_FILE_FAC="False",
               QT_QPA_PLATFORM="offscreen")
    subprocess.run([os.path.join(build, "tests", "config_tests"),
                    "--gtest_filter=CarFilesUi.WindowsCarFileForTheCheckFromOutside"],
                   env=env, check=True, stdout=subprocess.DEVNULL)
    with open(car, "rb") as f:
        sample = f.read()
    if b"FAC_Diagram_ON               False" not in sample:
        fail("the sample car file does not carry the numeric factor view")
    # The program's own name as APP_Name, as the Windows builds write it.
    sample = b"\r\n".join(car_files.line("APP_Name", PROGRAM_NAME.encode())[:-2] if l.startswith(b"APP_Name ")
                          else l for l in sample.split(b"\r\n"))
    with open(car, "wb") as f:
        f.write(sample)
    level2 = next(int(l.split()[1]) for l in sample.split(b"\r\n") if l.startswith(b"Level2 "))
    if level2 == 350:
        fail("the sample's Level2 is the simulator's own: its write could not be told apart")
    car_files.OUT, car_files.PART = out, "connected"
    settings = {"Send_Immediately": "True"}
    with simulated_program(build, home=home, sim_args=["--version", "680", "--steady"], settings=settings, writes_judged=True) as run:
        log_path = run.log_path
        main_window, attrs = run.main_window(d, root, 30)
        run.wait_polling(3, 60)
        run.wait_more_polls(6, 40)  # the writes of the connect sequence are over
        logged = len(timed_frames(log_path))
        run.writes.action("L: the car file opened with Send_Immediately", CONFIGURATION_WRITES)
        car_files.file_menu_item(d, root, main_window, attrs, "Open")
        car_files.type_text(d, "QV000005.cfg")
        key(d, "Return", pause=0.3)
        car_files.wait_gone(d, root, "Open")
        # The write of the file's configuration: parameter 85 with the file's level value in its low
        # ten bits (a write of the connect sequence may come before it with the controller's own).
        written = []

        def file_write():
            written[:] = [v for v in parameter_85_writes(log_path, logged) if v & 0x03FF == level2]
            return written

        if not wait_until(file_write, 30):
            fail(f"no configuration write of the file's parameter 85 after the load "
                 f"(writes: {[hex(v) for v in parameter_85_writes(log_path, logged)]})")
        if any(value & 0x0400 for value in written):
            fail(f"parameter 85 sent as {[hex(v) for v in written]}: the diagram bit of the box's old state")
        x11.XRaiseWindow(d, main_window)
        x11.XSync(d, 0)
        if not wait_until(lambda: not overlapped(d, root, main_window, attrs), 10):
            fail("the main window stays covered after it was raised")
        steady_shot(d, root, attrs, os.path.join(out, "car_file_loaded.png"))
        print("car file loaded while connected: parameter 85", [hex(v) for v in written])


def main():
    build, out = arguments()
    d, root = open_display()
    factor_view(build, out, d, root)
    car_file_connected(build, out, d, root)
    print("OK")


if __name__ == "__main__":
    main()
