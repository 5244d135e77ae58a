#!/usr/bin/env python3
"""Starts the built program again and again while every processor is kept busy, each start with a
fresh HOME, and ends each by SIGTERM once its main window has painted its content and built what
waited for that; counts the starts that did not end well (a signal, a non-zero exit, no window within the time). Run through
tools/bench-startup repeat [starts] [busy processes]:

    python3 tools/start-loop.py <build folder> [starts (300)] [busy processes (all processors)] [their niceness (0)]
                                [starts at once (1)]

Starts at once run side by side, each in a program folder of its own. Under an X server of its own (Xvfb) when there is one, else offscreen. No session bus is named and
QT_XCB_NO_MITSHM is not set, so the program sets both for itself at start. A failed start keeps its
HOME with the program's error output (stderr.txt) and says where.
"""
import os, shutil, signal, subprocess, sys, tempfile, threading, time

PROGRAM_NAME = "ORVIX 5"


def busy_processes(count, niceness):
    return [subprocess.Popen(["nice", "-n", str(niceness), "sh", "-c", "while :; do :; done"]) for _ in range(count)]


def x_server():
    """(process, display) of an Xvfb of its own; (None, None) when there is none."""
    if not shutil.which("Xvfb"):
        return None, None
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    return server, ":" + number


def program_folder(build):
    """A program folder of the loop's own: links to the build's files (what the program writes
    into its folder lands here)."""
    fake = tempfile.mkdtemp(prefix="orvix_start_loop_")
    source, program = os.path.join(build, "program"), os.path.join(fake, "program")
    os.makedirs(program)
    for name in os.listdir(source):
        if name not in {"Passwords.txt", "Bv_TxRx.err", "Messanger", "Viewer"}:
            os.symlink(os.path.join(source, name), os.path.join(program, name))
    return fake, program


def one_start(program, display, timeout):
    """(good, what, home) of one start: SIGTERM once the content is painted, then its end."""
    home = tempfile.mkdtemp(prefix="orvix_start_")
    runtime = os.path.join(home, "run")
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_RUNTIME_DIR=runtime,
               ORVIX_STARTUP_TRACE="1")
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    env.pop("QT_XCB_NO_MITSHM", None)
    if display:
        env.update(QT_QPA_PLATFORM="xcb", DISPLAY=display)
    else:
        env["QT_QPA_PLATFORM"] = "offscreen"
    errors = open(os.path.join(home, "stderr.txt"), "w+b")
    p = subprocess.Popen([os.path.join(program, PROGRAM_NAME)], cwd=program, env=env, stdout=subprocess.DEVNULL,
                         stderr=errors)
    end = time.monotonic() + timeout
    painted = False
    while time.monotonic() < end and p.poll() is None:
        errors.seek(0)
        if b"work off the screen built" in errors.read():
            painted = True
            break
        time.sleep(0.02)
    if p.poll() is None:
        p.send_signal(signal.SIGTERM)
    try:
        code = p.wait(20)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
        return False, "did not end within 20 s of SIGTERM", home
    errors.close()
    if code < 0:
        return False, "ended by signal %d (%s)" % (-code, signal.Signals(-code).name), home
    if code != 0:
        return False, "exit code %d" % code, home
    if not painted:
        return False, "no content painted within %d s" % timeout, home
    shutil.rmtree(home, ignore_errors=True)
    return True, "", None


def main():
    build = os.path.abspath(sys.argv[1])
    starts = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    busy = int(sys.argv[3]) if len(sys.argv) > 3 else os.cpu_count()
    niceness = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    at_once = int(sys.argv[5]) if len(sys.argv) > 5 else 1
    folders = [program_folder(build) for _ in range(at_once)]
    server, display = x_server()
    loops = busy_processes(busy, niceness)
    lock = threading.Lock()
    state = dict(next=1, done=0, failed=0)
    began = time.monotonic()

    def worker(program):
        while True:
            with lock:
                n = state["next"]
                if n > starts:
                    return
                state["next"] += 1
            good, what, home = one_start(program, display, 60)
            with lock:
                state["done"] += 1
                if not good:
                    state["failed"] += 1
                    print("start %d: %s (kept: %s)" % (n, what, home), flush=True)
                if state["done"] % 25 == 0:
                    print("%d starts, %d failed, %.0f s, load average %s" %
                          (state["done"], state["failed"], time.monotonic() - began,
                           open("/proc/loadavg").read().split()[0]), flush=True)

    try:
        print("%d starts (%d at once) under %s, %d busy processes (niceness %d) on %d processors, load average %s" %
              (starts, at_once, "Xvfb " + display if display else "offscreen", busy, niceness, os.cpu_count(),
               open("/proc/loadavg").read().split()[0]), flush=True)
        # Stopped by a signal, the loop still ends its busy processes, its X server and its folders.
        signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
        workers = [threading.Thread(target=worker, args=(program,), daemon=True) for _, program in folders]
        for w in workers:
            w.start()
        for w in workers:
            while w.is_alive():
                w.join(0.5)
    finally:
        for loop in loops:
            loop.kill()
            loop.wait()
        if server:
            server.terminate()
            server.wait()
        for folder, _ in folders:
            shutil.rmtree(folder, ignore_errors=True)
    print("%d starts, %d failed, %.0f s" % (state["done"], state["failed"], time.monotonic() - began), flush=True)
    return 1 if state["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
