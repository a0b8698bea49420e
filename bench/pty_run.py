"""Runs a program on a pseudo-terminal of a fixed size and reads what it writes."""
import fcntl, os, pty, select, signal, struct, termios, time


class PtyProgram:
    def __init__(self, argv, rows=25, columns=80, env=None):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execvpe(argv[0], argv, env or os.environ)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        os.kill(self.pid, signal.SIGWINCH)
        self.output = b""

    def read_until(self, text, timeout=30.0):
        deadline = time.monotonic() + timeout
        while text.encode() not in self.output:
            if time.monotonic() > deadline:
                raise TimeoutError(text)
            self._read(0.05)

    def read_quiet(self, quiet=0.3):
        """Reads until nothing came for `quiet` seconds; returns the bytes read."""
        start = len(self.output)
        while self._read(quiet):
            pass
        return self.output[start:]

    def send(self, data):
        os.write(self.fd, data)

    def _read(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return False
        try:
            chunk = os.read(self.fd, 65536)
        except OSError:
            return False
        self.output += chunk
        return bool(chunk)

    def finish(self):
        try:
            self.send(b"\x1b")
            self.read_quiet(0.3)
        finally:
            try:
                os.kill(self.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            os.waitpid(self.pid, 0)
            os.close(self.fd)
