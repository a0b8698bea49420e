"""Bytes the file manager writes to the terminal for one Down key (median of 9)."""
import statistics, sys

from pty_run import PtyProgram

trov, directory = sys.argv[1], sys.argv[2]
env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "HOME": "/tmp", "PATH": "/usr/bin:/bin",
       "TROV_DRIVES": "C=" + directory}
program = PtyProgram([trov], env=env)
program.read_until("bytes free")
program.read_quiet()
sizes = []
for _ in range(9):
    program.send(b"\x1b[B")
    sizes.append(len(program.read_quiet()))
program.finish()
print(f"median {statistics.median(sizes):.0f} bytes per Down (all: {sizes})")
