"""Median seconds from starting a program on an 80x25 terminal until TEXT shows.

  first_screen.py TEXT [env NAME=VALUE...] PROGRAM ARGS... [-- TEXT ...]

Several programs, parted by "--", are run in turns, one run of each after the
other, so that a busy machine slows them all alike; one median each is printed,
on one line.
"""
import statistics, sys, time

from pty_run import PtyProgram


def parse(words):
    text, argv = words[0], words[1:]
    env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "HOME": "/tmp", "PATH": "/usr/bin:/bin"}
    if argv[0] == "env":
        argv = argv[1:]
        while "=" in argv[0]:
            key, value = argv.pop(0).split("=", 1)
            env[key] = value
    return text, argv, env


programs, words = [], []
for word in sys.argv[1:] + ["--"]:
    if word == "--":
        programs.append(parse(words))
        words = []
    else:
        words.append(word)
times = [[] for _ in programs]
for _ in range(9):
    for (text, argv, env), taken in zip(programs, times):
        start = time.monotonic()
        program = PtyProgram(argv, env=env)
        program.read_until(text)
        taken.append(time.monotonic() - start)
        program.finish()
print(" ".join(f"{statistics.median(t):.3f}" for t in times))
