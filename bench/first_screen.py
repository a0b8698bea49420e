"""Median seconds from starting a program on an 80x25 terminal until TEXT shows."""
import statistics, sys, time

from pty_run import PtyProgram

text, argv = sys.argv[1], sys.argv[2:]
env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "HOME": "/tmp", "PATH": "/usr/bin:/bin"}
if argv[0] == "env":
    argv = argv[1:]
    while "=" in argv[0]:
        key, value = argv.pop(0).split("=", 1)
        env[key] = value
times = []
for _ in range(7):
    start = time.monotonic()
    program = PtyProgram(argv, env=env)
    program.read_until(text)
    times.append(time.monotonic() - start)
    program.finish()
print(f"{statistics.median(times):.3f}")
