"""The program against the controller simulator, for the checks that look at it from outside on an X
server: tools/simulate --no-build started with a temporary HOME (the simulator on a pseudo-terminal,
the program from its program folder), and stopped again by SIGTERM to the program.

    with simulated_program(build, settings={"F1_Design": "True"}) as run:
        main_window, attrs = run.main_window(d, root, 20)
        run.wait_polling(3, 30)
        ...

Imported the same way as xvfb_pages_check (its folder on sys.path). Uses only libX11 through it.
"""
import atexit, contextlib, os, re, shutil, signal, stat, subprocess, sys, tempfile, threading, time, types, zlib

import xvfb_pages_check

from xvfb_pages_check import (click, fail, find_main_window, grab, has_focus, key, program_pid, shot, wait_changed,
                              wait_until, x11)

ROOT_DIR = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PROGRAM_NAME = "ORVIX 5"


def arguments():
    """<build folder> <folder for the pictures> from the command line, the latter made."""
    build, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    return build, out


def open_display():
    """(display, root window) of the X server in DISPLAY."""
    d = x11.XOpenDisplay(None)
    if not d:
        fail("no X display")
    return d, x11.XDefaultRootWindow(d)


def settings_file(home, build):
    """Documents/<group>/<program>/<program>.ini, the group being the folder that holds the program
    folder (as tools/simulate finds it)."""
    return os.path.join(home, "Documents", os.path.basename(build.rstrip("/")), PROGRAM_NAME, PROGRAM_NAME + ".ini")


def write_settings(path, values):
    """A parameter file: the key padded to 29 characters, the value, " {}", CR LF."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        for key, value in values.items():
            f.write(key.encode("latin-1").ljust(29) + value.encode("latin-1") + b" {}\r\n")


def read_text(path):
    """A text file's contents, empty when it cannot be read."""
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except OSError:
        return ""


RX_LINE = re.compile(r"^\s*([0-9.]+) RX ([0-9A-F ]+?)\s{2}(.*)$")


def received_frames(log_path):
    """Every frame the simulator received, as a list of byte values, in order."""
    frames = []
    for line in read_text(log_path).splitlines():
        parts = line.split()
        if len(parts) < 4 or parts[1] != "RX":
            continue
        frame = []
        for p in parts[2:]:
            if len(p) != 2:
                break
            try:
                frame.append(int(p, 16))
            except ValueError:
                break
        frames.append(frame)
    return frames


def timed_frames(log_path):
    """(simulator time in s, hex bytes, note) of every frame the simulator received, in order."""
    result = []
    for line in read_text(log_path).splitlines():
        m = RX_LINE.match(line)
        if m:
            result.append((float(m.group(1)), m.group(2).split(), m.group(3)))
    return result


# The code of a frame that changes the controller, as the ledger names it: the command of an
# application frame, BOOT_CODE + the command of a bootloader frame (the simulator's sim::Change_Code).
BOOT_CODE = 0x100
# What a send of the whole configuration writes (T, S with "Send_Immediately", L, the loader's
# restore): the car ID, the parameter block, the calibration curve, the cylinder data, the fifth curve
# or RPM points, the correction curves and the RPM table (tests/support/sim_writes.h).
CONFIGURATION_WRITES = frozenset([45, 46, 50, 51, 52, 54, 192, 200])
# What a send asks of the controller besides the car ID: a single parameter, or one of the blocks a
# send of the whole configuration writes. The car ID goes with a send or a save (the send registers
# a car file whose number the controller does not hold yet, Car_File_Register), never alone.
SEND_WRITES = frozenset(CONFIGURATION_WRITES - {45}) | frozenset(range(65, 183))
# A firmware load: the bootloader's record headers and data.
BOOT_WRITES = frozenset(BOOT_CODE + c for c in (0x83, 0x86))


def logged_frames(log_path):
    """(request bytes, reply bytes, whether it changes the controller) of every frame the simulator
    received whole with a good sum, in order; the reply is the "TX" line that follows its request
    (empty when none came). The simulator marks a frame that changes the controller in its note."""
    frames = []
    for line in read_text(log_path).splitlines():
        parts = line.strip().split("  ")[0].split()
        if len(parts) < 3 or parts[1] not in ("RX", "TX"):
            continue
        try:
            data = [int(p, 16) for p in parts[2:]]
        except ValueError:
            continue
        if parts[1] == "RX":
            whole = "fragment" not in line and len(data) >= 3 and data[-1] == sum(data[:-1]) & 0xFF
            frames.append([data if whole else [], [], whole and "[changes the controller]" in line])
        elif frames and not frames[-1][1] and "(held)" not in line and "not delivered" not in line:
            frames[-1][1] = data
    return frames


def write_code(request):
    """The code the ledger names a frame that changes the controller by."""
    return BOOT_CODE + request[1] if request[0] == 0xF1 else request[1]


class Write_Ledger:
    """The writes the simulator received and what the check did to cause them: each user action
    marked before it with the commands its routine sends, the stretches where nobody acts marked
    idle. Every frame that changes the controller must fall under an action that sends it."""

    def __init__(self, log_path):
        self.log_path = log_path
        self.marks = [(0, "idle: the start", frozenset())]

    def action(self, name, commands):
        self.marks.append((len(logged_frames(self.log_path)), name, frozenset(commands)))

    def idle(self, what):
        self.marks.append((len(logged_frames(self.log_path)), "idle: " + what, frozenset()))

    def unaccounted(self):
        """Text of each write no action of the check asked for (empty when there is none)."""
        out, mark = [], 0
        for i, (request, reply, changes) in enumerate(logged_frames(self.log_path)):
            while mark + 1 < len(self.marks) and self.marks[mark + 1][0] <= i:
                mark += 1
            named = self.marks[mark][2]
            if not changes or write_code(request) in named:
                continue
            if write_code(request) == 45 and named & SEND_WRITES:
                continue
            out.append("frame %d (%s) during %s" % (i, " ".join("%02x" % b for b in request[:16]), self.marks[mark][1]))
        return "\n".join(out)


def design_point(attrs):
    """The screen position of a design point (800 x 540) of the main window's root panel."""
    scale = attrs.width / 800.0
    menu = attrs.height - round(540 * scale)

    def at(x, y):
        return attrs.x + round(x * scale), attrs.y + menu + round(y * scale)

    return at


def panel_area(at):
    """The main window's root panel (800 x 540 design pixels) on the screen, as an area to grab."""
    (left, top), (right, bottom) = at(0, 0), at(800, 540)
    return types.SimpleNamespace(x=left, y=top, width=right - left, height=bottom - top)


def open_page(d, window, at, page_key, page):
    """Keyboard to the window (a click on the info bar), then the page's key (e.g. "F6" for the OBD
    page); waits until the panel shows the page, named `page` in the failure."""
    click(d, *at(700, 530))
    if not wait_until(lambda: has_focus(d, window), 10):
        fail("the main window did not take the keyboard")
    root, area = x11.XDefaultRootWindow(d), panel_area(at)
    before = grab(d, root, area)[0]
    key(d, page_key, pause=0)
    if not wait_changed(d, root, area, before, 10):
        fail("%s did not show the %s" % (page_key, page))


def open_config(d, window, at):
    """F2 for the configuration page (open_page)."""
    open_page(d, window, at, "F2", "configuration page")


def config_icon(at, n):
    """The centre of the n-th big icon of the configuration overview (rows of four, 95 px, first at
    (51, 60), 145 and 125 apart) on Panel_CFG at (168, 0)."""
    column, row = (n - 1) % 4, (n - 1) // 4
    return at(168 + 51 + column * 145 + 47, 60 + row * 125 + 47)


def config_next_button(at):
    """The Next button: the middle of the lower row of Panel_CFG_Buttons."""
    return at(168 + 509 + 41 + 18, 385 + 72 + 16)


def config_page_area(attrs):
    """The configuration page on the screen: Panel_CFG at (168, 0), 632 x 400 design pixels above the
    icon strip and the help line."""
    scale = attrs.width / 800.0
    x, y = design_point(attrs)(168, 0)
    return types.SimpleNamespace(x=x, y=y, width=round(632 * scale), height=round(400 * scale))


def status_after_ident(log_path):
    """Status requests in the simulator's frame log after its first identification."""
    log = read_text(log_path).splitlines()
    ident = [i for i, line in enumerate(log) if "identification" in line.lower()]
    return sum("status" in line.lower() for line in log[ident[0]:]) if ident else 0


def simulator_pid(parent):
    """The controller-sim started by tools/simulate."""
    try:
        with open(f"/proc/{parent}/task/{parent}/children") as f:
            children = f.read().split()
    except OSError:
        return None
    for child in children:
        try:
            with open(f"/proc/{child}/comm") as f:
                if f.read().strip() == "controller-sim":
                    return int(child)
        except OSError:
            pass
    return None


@contextlib.contextmanager
def own_program_folder(build, prefix="orvix_program_"):
    """A build folder of the check's own, for the block: its program folder holds links to the
    build's files, the simulator's link beside it. What the program writes into its folder (the
    passwords it remembers, the link trace, the folders it makes at start) lands there, apart from
    checks that run beside it. Removed afterwards."""
    fake = tempfile.mkdtemp(prefix=prefix)
    source, program = os.path.join(build, "program"), os.path.join(fake, "program")
    os.makedirs(program)
    written = {"Passwords.txt", "Bv_TxRx.err", "Messanger", "Viewer"}
    for name in os.listdir(source):
        if name not in written:
            os.symlink(os.path.join(source, name), os.path.join(program, name))
    os.makedirs(os.path.join(fake, "tools"))
    os.symlink(os.path.join(build, "tools", "controller-sim"), os.path.join(fake, "tools", "controller-sim"))
    try:
        yield fake
    finally:
        shutil.rmtree(fake, ignore_errors=True)


def alive(pid):
    """The process runs (a zombie that only waits to be collected does not)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X")
    except (OSError, IndexError):
        return False


def ends_with_settings(run, build, what):
    """SIGTERM to the program: it must end within 10 s and write its settings file (removed first)."""
    ini = settings_file(run.home, build)
    if os.path.exists(ini):
        os.remove(ini)
    os.kill(run.program, signal.SIGTERM)
    if not wait_until(lambda: not alive(run.program), 10):
        fail("the program did not end on SIGTERM " + what)
    if not os.path.exists(ini):
        fail("the program ended without writing its settings file")


def _release_pipes(paths):
    """Opens the other ends of the named pipes for good: a reader that drains what comes (an open for
    writing waiting on it returns) and, again and again, a writer that closes at once (an open for
    reading waiting on it returns and meets the end)."""
    readers = {}
    while True:
        for path in paths:
            try:
                if path not in readers:
                    readers[path] = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
                while os.read(readers[path], 65536):
                    pass
            except (BlockingIOError, InterruptedError):
                pass
            except OSError:
                readers.pop(path, None)
            try:
                os.close(os.open(path, os.O_WRONLY | os.O_NONBLOCK))
            except OSError:
                pass
        time.sleep(0.02)


@contextlib.contextmanager
def pipes_released_on_failure(*paths):
    """Named pipes the program must never wait on, for the block (inside simulated_program's, so that
    this ends first). When the block fails, a program stuck on one of them would serve nothing more,
    SIGTERM included: the pipes' other ends are then opened until the check ends, so that the program
    comes back and can be stopped, and the check fails instead of hanging."""
    try:
        yield
    except BaseException:
        threading.Thread(target=_release_pipes, args=(paths,), daemon=True).start()
        raise


def is_pipe(path):
    """The name itself stands for a named pipe."""
    try:
        return stat.S_ISFIFO(os.lstat(path).st_mode)
    except OSError:
        return False


def wait_new_picture(d, root, window, attrs, path, pictures, message):
    """Raises window and saves pictures of the screen area attrs to path until one differs from all
    in pictures (their CRC-32s), whose list it then joins; fails with message when none does within
    15 s."""
    x11.XRaiseWindow(d, window)
    x11.XSync(d, 0)
    picture = None

    def new_picture():
        nonlocal picture
        raw = shot(d, root, attrs, path)
        picture = zlib.crc32(raw) if raw else None
        return picture is not None and picture not in pictures

    if not wait_until(new_picture, 15, step=0.2):
        fail(message)
    pictures.append(picture)


class Simulated:
    """A running tools/simulate: the script, the program and the simulator under it, the HOME they
    share and the simulator's frame log (in that HOME, so that checks run side by side never read
    each other's frames). Unless paced, the simulator answers at once instead of at the line's
    speed: only checks about timing need the wire's pace."""

    def __init__(self, build, home, sim_args, program_args, paced=False, changes=None):
        self.build, self.home = build, home
        self.log_path = os.path.join(home, "controller-sim.log")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), QT_QPA_PLATFORM="xcb",
                   ORVIX_BUILD_DIR=build, ORVIX_SIM_LOG=self.log_path)
        for name, value in (changes or {}).items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        sim_args = list(sim_args)
        if not paced and "--baud" not in sim_args:
            sim_args = ["--baud", "0"] + sim_args
        command = ["bash", os.path.join(ROOT_DIR, "tools", "simulate"), "--no-build"] + sim_args
        if program_args:
            command += ["--"] + list(program_args)
        self.script = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.program, self.sim = None, None
        self.writes = Write_Ledger(self.log_path)

    def find_program(self):
        """The program and the simulator under the script; fails when the script started no program."""
        self.program = program_pid(self.script.pid)
        if self.program is None:
            fail("tools/simulate started no program: " + self.script.stdout.read1(4000).decode(errors="replace"))
        self.sim = simulator_pid(self.script.pid)

    def main_window(self, d, root, timeout, message="no main window"):
        """(window, attributes) of the program's main window; fails with message when none comes."""
        window, attrs = find_main_window(d, root, timeout)
        if window is None:
            fail(message)
        return window, attrs

    def polls(self):
        return status_after_ident(self.log_path)

    def wait_polling(self, count, timeout, message="the program never settled into polling the simulator"):
        """Until the simulator has answered count status requests after the identification."""
        if not wait_until(lambda: self.polls() >= count, timeout):
            fail(message)

    def wait_more_polls(self, count, timeout, message="polling stopped"):
        """Until the simulator has answered count more status requests than it has now."""
        self.wait_polling(self.polls() + count, timeout, message)

    def stop(self):
        """SIGTERM to the program (it closes and writes its settings), then the script ends with the
        simulator; killed when it does not within 15 s."""
        if self.program:
            try:
                os.kill(self.program, signal.SIGTERM)
            except ProcessLookupError:  # the check has closed it already
                pass
        try:
            self.script.wait(15)
        except subprocess.TimeoutExpired:
            self.script.kill()
            self.script.wait()


# The temporary HOMEs made below: removed when the check ends without a failure (a check may still
# read the frame log after its program stopped), kept with their frame logs after one.
_homes_made = []
_excepthook = sys.excepthook


def _note_uncaught(kind, value, trace):
    xvfb_pages_check.FAILED = True
    _excepthook(kind, value, trace)


def _remove_homes():
    if not xvfb_pages_check.FAILED:
        for home in _homes_made:
            shutil.rmtree(home, ignore_errors=True)


sys.excepthook = _note_uncaught
atexit.register(_remove_homes)


@contextlib.contextmanager
def simulated_program(build, home=None, sim_args=(), program_args=(), settings=None, paced=False, env=None,
                      writes_judged=False):
    """tools/simulate --no-build [sim_args] [-- program_args] with HOME home (a new temporary folder
    when None, removed when the check ends without a failure) whose settings file is first written
    from settings when given; the simulator paced at the line's speed when paced; the variables of
    env changed in the environment (None: removed). The program is stopped on leaving, whatever
    happened. With writes_judged, a run left normally fails when the simulator received a write that
    no action the check marked on run.writes asked for (nor the car ID of a new car)."""
    if home is None:
        home = tempfile.mkdtemp(prefix="orvix_sim_")
        _homes_made.append(home)
    if settings is not None:
        write_settings(settings_file(home, build), settings)
    run = Simulated(build, home, sim_args, program_args, paced, env)
    print("simulator's frame log:", run.log_path, flush=True)
    try:
        run.find_program()
        yield run
    finally:
        run.stop()
    if writes_judged:
        unaccounted = run.writes.unaccounted()
        if unaccounted:
            fail("writes no action of the check asked for:\n" + unaccounted)
