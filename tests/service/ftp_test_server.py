#!/usr/bin/env python3
"""The FTP and web peers of the service tests, on loopback, on a free port.

ftp_test_server.py ftp ROOT USER PASSWORD [stall]   an FTP server with one account rooted at ROOT;
                                                   "stall" sends downloads at 1 KiB a minute,
                                                   "halt:N" sends the first N bytes of each download
                                                   and then nothing more, holding the connection
ftp_test_server.py silent                          accepts connections and never says a word
                                                   (prints ACCEPTED for each)
ftp_test_server.py http BODYFILE                   answers every GET with the bytes of BODYFILE

Prints "PORT <n>" once it listens, then serves until killed or until its standard input closes.
"""
import socket
import sys
import threading


def stdin_watch():
    # The test's end closes the pipe: the server goes with it.
    sys.stdin.read()
    import os
    os._exit(0)


def ready(port):
    print("PORT %d" % port, flush=True)


def ftp(root, user, password, stall, halt):
    import logging
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
    from pyftpdlib.servers import FTPServer
    logging.basicConfig(level=logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.passive_ports = None
    handler.auth_failed_timeout = 0.1
    if stall:
        dtp = ThrottledDTPHandler
        dtp.write_limit = 1024
        dtp.ac_out_buffer_size = 4096
        handler.dtp_handler = dtp
    if halt is not None:
        class Halting(DTPHandler):
            # A file's first bytes go, then the data connection stays open and silent (a
            # listing goes whole).
            def use_sendfile(self):
                return False

            def halted(self):
                return self.file_obj is not None and self.tot_bytes_sent >= halt

            def push_with_producer(self, producer):
                if self.file_obj is not None:
                    whole = producer

                    class First:
                        def more(self):
                            return whole.more()[:halt]
                    producer = First()
                DTPHandler.push_with_producer(self, producer)

            def initiate_send(self):
                if not self.halted():
                    DTPHandler.initiate_send(self)

            def writable(self):
                return not self.halted() and DTPHandler.writable(self)
        handler.dtp_handler = Halting
    server = FTPServer(("127.0.0.1", 0), handler)
    ready(server.socket.getsockname()[1])
    server.serve_forever()


def silent():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    ready(listener.getsockname()[1])
    held = []
    while True:
        connection, _ = listener.accept()
        held.append(connection)
        print("ACCEPTED", flush=True)


def http(body_file):
    from http.server import BaseHTTPRequestHandler, HTTPServer

    class Handler(BaseHTTPRequestHandler):
        def do_GET(self):
            with open(body_file, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = HTTPServer(("127.0.0.1", 0), Handler)
    ready(server.server_port)
    server.serve_forever()


if __name__ == "__main__":
    threading.Thread(target=stdin_watch, daemon=True).start()
    mode = sys.argv[1]
    if mode == "ftp":
        option = sys.argv[5] if len(sys.argv) > 5 else ""
        ftp(sys.argv[2], sys.argv[3], sys.argv[4], option == "stall",
            int(option[5:]) if option.startswith("halt:") else None)
    elif mode == "silent":
        silent()
    elif mode == "http":
        http(sys.argv[2])
