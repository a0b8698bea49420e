"""Peak resident memory of the file manager showing a directory, in MB."""
import os, sys, tempfile

from pty_run import PtyProgram

trov, directory = sys.argv[1], sys.argv[2]
report = tempfile.mktemp()
env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "HOME": "/tmp", "PATH": "/usr/bin:/bin",
       "TROV_DRIVES": "C=" + directory}
program = PtyProgram(["/usr/bin/time", "-f", "%M", "-o", report, trov], env=env)
program.read_until("bytes free")
for _ in range(30):
    program.send(b"\x1b[6~\x1b[B")  # page about a little
program.read_quiet()
program.finish()
kb = int(open(report).read().split()[-1])
os.unlink(report)
print(f"peak {kb / 1024:.1f} MB")
