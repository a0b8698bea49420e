"""Makes FILE of SIZE bytes of text lines (once): python3 make_text.py FILE SIZE words|even

words: common English words, so letters come as often as in prose.
even:  random lower-case words with every letter equally likely, so none is rare.
A 16 MiB piece is made and repeated; a FILE of the right size is kept."""
import os, random, string, sys

WORDS = ("the of and to in is that it was for on are as with his they at be this from "
         "have or by one had not but what all were when we there can an your which their "
         "said if do will each about how up out them then she many some so these would other "
         "into has more her two like him see time could no make than first been its who now "
         "people my made over did down only way find use may water long little very after "
         "words called just where most know get through back much go good new write our used "
         "me man too any day same right look think also around another came come work three "
         "word must because does part even place well such here take why things help put years "
         "different away again off went old number great tell men say small every found still "
         "between name should home big give air line set own under read last never us left end "
         "along while might next sound below saw something thought both few those always looked "
         "show large often together asked house don't world going want school important until "
         "1 2 3 10 42 1999 2026 - , . ; ( )").split()
PIECE = 16 * 1024 * 1024


def word_line(rng):
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(3, 16)))


def even_line(rng):
    letters = string.ascii_lowercase
    return " ".join("".join(rng.choices(letters, k=rng.randint(1, 10)))
                    for _ in range(rng.randint(3, 16)))


def piece(kind):
    rng = random.Random(5 if kind == "words" else 3)
    line = word_line if kind == "words" else even_line
    out, size = [], 0
    while size < PIECE:
        text = line(rng) + "\n"
        out.append(text)
        size += len(text)
    return "".join(out).encode()


path, size, kind = sys.argv[1], int(sys.argv[2]), sys.argv[3]
if os.path.exists(path) and os.path.getsize(path) == size:
    sys.exit(0)
chunk = piece(kind)
with open(path + ".part", "wb") as out:
    left = size
    while left > 0:
        out.write(chunk[:left])
        left -= min(left, len(chunk))
os.replace(path + ".part", path)
