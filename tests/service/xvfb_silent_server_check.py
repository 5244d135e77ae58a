#!/usr/bin/env python3
"""The internet services against a server that accepts connections and never answers, from outside,
on an X server (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/service/xvfb_silent_server_check.py \\
        <build folder> <folder for the pictures>

The FTP server is tests/service/ftp_test_server.py silent; the address lookup is answered (its web
server gives the address 192.0.2.9), so that the services go on to the FTP server. The program runs
in its normal mode against the controller simulator with the update check on. It must

- keep following the controller while the services wait: the simulator goes on answering status
  requests after the services have connected to the silent server and while they wait on it;
- close within 4 s of being asked, whatever the services still wait for;
- never show the password in its output.

Uses only libX11. Exits with a message and status 1 when a check fails.
"""
import os, select, shutil, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainwindow"))
from xvfb_pages_check import fail, wait_until  # noqa: E402
from xvfb_simulated import arguments, open_display, simulated_program  # noqa: E402

USER, PASSWORD = "installer", "Pw-silent-never-shown-8Q"


class Test_Server:
    """ftp_test_server.py in the given mode on a free loopback port; what it prints is read as it
    comes, without blocking."""

    def __init__(self, *mode):
        self.proc = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "ftp_test_server.py")] + list(mode),
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
        self.seen = b""
        if not wait_until(lambda: self.read() and b"\n" in self.seen, 10) or not self.seen.startswith(b"PORT "):
            self.proc.kill()
            fail("the %s server did not start" % mode[0])
        self.port = int(self.seen.split(b"\n")[0].split()[1])

    def read(self):
        while select.select([self.proc.stdout], [], [], 0)[0]:
            chunk = os.read(self.proc.stdout.fileno(), 4096)
            if not chunk:
                break
            self.seen += chunk
        return True

    def accepted(self):
        self.read()
        return self.seen.count(b"ACCEPTED")

    def stop(self):
        self.proc.stdin.close()
        self.proc.wait(5)


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(") ")[1][0] != "Z"
    except OSError:
        return False


def main():
    build, out = arguments()
    started = time.monotonic()
    top = tempfile.mkdtemp(prefix="orvix_silent_server_")
    lookup = os.path.join(top, "myip.txt")
    with open(lookup, "w") as f:
        f.write("IP:192.0.2.9;City:Testville;Region:North;Country:Nowhere;")
    server, web = Test_Server("silent"), Test_Server("http", lookup)
    port, web_port = server.port, web.port
    settings = {"Internet_On": "True", "Receive_UpDate": "True", "Receive_News": "False",
                "FTP_Server_Address": "127.0.0.1:%d" % port, "FTP_Server_User": USER,
                "FTP_Server_Password": PASSWORD, "FTP_Log_User": USER, "IP_Source_1": "127.0.0.1:%d" % web_port}
    d, root = open_display()
    try:
        with simulated_program(build, settings=settings, writes_judged=True) as run:
            run.main_window(d, root, 30)
            run.wait_polling(3, 30)
            if not wait_until(lambda: server.accepted() > 0, 30):
                fail("the services never connected to the FTP server")
            print("services waiting on the silent server after %.1f s" % (time.monotonic() - started))
            # The services wait on the silent server; the link goes on all the same.
            run.wait_more_polls(10, 15, "the link stopped following the controller while the services waited")
            print("still polling after %.1f s with the services waiting" % (time.monotonic() - started))

            closing = time.monotonic()
            os.kill(run.program, 15)
            if not wait_until(lambda: not alive(run.program), 10):
                fail("the program did not close within 10 s")
            took = time.monotonic() - closing
            print("closed in %.1f s" % took)
            if took > 4.0:
                fail("closing took %.1f s" % took)
            output = run.script.stdout.read()
    finally:
        for each in (server, web):
            each.stop()
        shutil.rmtree(top, ignore_errors=True)
    if PASSWORD.encode() in output:
        fail("the password shows in the program's output")
    print("OK after %.1f s" % (time.monotonic() - started))


if __name__ == "__main__":
    main()
