#!/usr/bin/python3
"""The README's pictures: the colour reader, and the pictures drawn from the built trov.

    screenshots_test.py --script scripts/screenshots --trov build/src/startup/trov
"""

import argparse
import os
import runpy
import shutil
import subprocess
import sys
import tempfile
import types
import unittest

SKIPPED = 77  # what ctest is told a skip looks like

BLACK, BLUE, GREY = (0, 0, 0), (0, 0, 0xAA), (0xAA, 0xAA, 0xAA)
YELLOW, WHITE = (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)

options = None
screenshots = None


def load_script(path):
    return types.SimpleNamespace(**runpy.run_path(path, run_name="screenshots"))


class ColourReader(unittest.TestCase):
    """What tmux writes with capture-pane -e becomes cells with the PC's colours."""

    def first_cell(self, text):
        return screenshots.parse_capture(text)[0][0]

    def test_colour_codes(self):
        cases = [
            ("\x1b[97m\x1b[44mA", WHITE, BLUE),
            ("\x1b[30m\x1b[47mA", BLACK, GREY),
            ("\x1b[93;44mA", YELLOW, BLUE),
            ("\x1b[91m\x1b[100mA", (0xFF, 0x55, 0x55), (0x55, 0x55, 0x55)),
            ("\x1b[33mA", (0xAA, 0x55, 0x00), BLACK),  # brown, as on the PC
            ("\x1b[1m\x1b[34mA", (0x55, 0x55, 0xFF), BLACK),  # bold is bright
            ("\x1b[1m\x1b[94mA", (0x55, 0x55, 0xFF), BLACK),
            ("\x1b[7m\x1b[97m\x1b[44mA", BLUE, WHITE),
            ("\x1b[38;5;196m\x1b[48;5;4mA", (0xFF, 0, 0), BLUE),
            ("\x1b[38;5;11m\x1b[48;5;244mA", YELLOW, (128, 128, 128)),
            ("\x1b[38;2;1;2;3m\x1b[48;2;250;251;252mA", (1, 2, 3), (250, 251, 252)),
            ("\x1b[38:5:15mA", WHITE, BLACK),
            ("\x1b[38;5;33;44mA", (0, 0x87, 0xFF), BLUE),
            ("\x1b[38;2;10;20;33;44mA", (10, 20, 33), BLUE),
            ("\x1b[97;44m\x1b[0mA", GREY, BLACK),
            ("\x1b[97;44m\x1b[39;49mA", GREY, BLACK),
            ("\x1b[7m\x1b[27mA", GREY, BLACK),
            ("A", GREY, BLACK),
        ]
        for text, fg, bg in cases:
            with self.subTest(text=repr(text)):
                cell = self.first_cell(text)
                self.assertEqual((cell.char, cell.fg, cell.bg), ("A", fg, bg))

    def test_attributes_carry_into_the_next_rows_and_rows_are_filled(self):
        grid = screenshots.parse_capture("\x1b[97m\x1b[44mab\x1b[93mc\nd\n\x1b[0me", 80, 25)
        self.assertEqual((len(grid), {len(row) for row in grid}), (25, {80}))
        self.assertEqual([c.char for c in grid[0][:4]], ["a", "b", "c", " "])
        self.assertEqual((grid[0][2].fg, grid[1][0].char, grid[1][0].fg, grid[1][0].bg),
                         (YELLOW, "d", YELLOW, BLUE))
        self.assertEqual((grid[2][0].char, grid[2][0].bg, grid[3][0].bg), ("e", BLACK, BLACK))

    def test_box_and_wide_characters_take_their_cells(self):
        row = screenshots.parse_capture("\u25BA\u2502\u4e16x\x1b]8;;link\x1b\\y")[0]
        self.assertEqual([c.char for c in row[:6]], ["\u25BA", "\u2502", "\u4e16", "", "x", "y"])


class Picture:
    """A drawn screen, read back cell by cell."""

    def __init__(self, path):
        from PIL import Image

        self.image = Image.open(path).convert("RGB")
        self.width, self.height = self.image.size
        self.cw, self.ch = self.width // 80, self.height // 25

    def pixels(self, column, row):
        """The cell's pixels (column and row from 1) as rows of RGB tuples."""
        x0, y0 = (column - 1) * self.cw, (row - 1) * self.ch
        return [[self.image.getpixel((x0 + x, y0 + y)) for x in range(self.cw)]
                for y in range(self.ch)]

    def background(self, column, row):
        colours = [p for line in self.pixels(column, row) for p in line]
        return max(set(colours), key=colours.count)

    def colours(self, column, row):
        return {p for line in self.pixels(column, row) for p in line}

    def ink(self, column, row):
        """Where the glyph is: pixels far from the cell's background."""
        bg = self.background(column, row)
        return [[sum(abs(a - b) for a, b in zip(p, bg)) > 150 for p in line]
                for line in self.pixels(column, row)]

    def stroke_at(self, column, row, y):
        """How strongly the glyph is drawn in one pixel row of the cell: its most distant pixel."""
        bg = self.background(column, row)
        return max(sum(abs(a - b) for a, b in zip(p, bg)) for p in self.pixels(column, row)[y])

    def edges(self, column, row):
        """Which of the cell's edges the glyph touches: top, bottom, left, right."""
        ink = self.ink(column, row)
        return (any(ink[0]), any(ink[-1]), any(line[0] for line in ink),
                any(line[-1] for line in ink))


class Pictures(unittest.TestCase):
    """The pictures scripts/screenshots draws of the built trov."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="trov-pics-test-")
        result = subprocess.run([options.script, "--trov", options.trov, cls.scratch.name],
                                capture_output=True, text=True, timeout=120)
        if result.returncode != 0:
            raise AssertionError(f"scripts/screenshots failed:\n{result.stdout}{result.stderr}")
        cls.pictures = {name: Picture(os.path.join(cls.scratch.name, name))
                        for name in ("file-list.png", "tree.png", "viewer.png")}

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_every_picture_is_a_whole_screen_of_whole_cells(self):
        for name, picture in self.pictures.items():
            with self.subTest(name):
                self.assertEqual(picture.width % 80, 0)
                self.assertEqual(picture.height % 25, 0)
                self.assertGreaterEqual(picture.cw, 8)
                self.assertGreater(picture.ch, picture.cw)
                self.assertEqual(picture.image.size, self.pictures["file-list.png"].image.size)

    def test_file_list_with_tags_the_bar_and_the_help_panel(self):
        p = self.pictures["file-list.png"]
        # White on blue, the bar black on light grey on the third file after two tags.
        self.assertEqual(p.background(1, 1), BLUE)
        self.assertIn(WHITE, p.colours(2, 1))
        self.assertEqual(p.background(2, 4), GREY)
        self.assertIn(BLACK, p.colours(2, 4))
        self.assertEqual(p.background(2, 3), BLUE)
        self.assertEqual(p.background(40, 25), BLUE)
        # The command letter of "Edit current file" is yellow, the rest white.
        self.assertIn(YELLOW, p.colours(47, 3))
        self.assertNotIn(YELLOW, p.colours(48, 3))
        self.assertIn(WHITE, p.colours(48, 3))
        for row in (2, 3):
            with self.subTest(tag_mark_row=row):
                self.assert_right_pointing_triangle(p, 1, row)

    def assert_right_pointing_triangle(self, picture, column, row):
        ink = picture.ink(column, row)
        rows = [y for y, line in enumerate(ink) if any(line)]
        self.assertTrue(rows, "the tag mark is not drawn")

        def right_end(y):
            return max(x for x, on in enumerate(ink[y]) if on)

        top, middle = rows[0], (rows[0] + rows[-1]) // 2
        # Narrow at the top, reaching right in the middle: not a missing-glyph box.
        self.assertLess(right_end(top), picture.cw // 2)
        self.assertGreater(right_end(middle), picture.cw // 2)

    def test_tree_lines_meet_their_neighbours(self):
        p = self.pictures["tree.png"]
        self.assertEqual(p.background(46, 1), BLUE)
        # Two lines down from c:\, the bar; the first child below c:\ starts with a tee.
        self.assertEqual(p.background(50, 4), GREY)
        self.assertEqual(p.background(50, 3), BLUE)
        self.assertEqual(p.edges(46, 3), (True, True, False, True))
        self.assertEqual(p.edges(47, 3), (False, False, True, True))
        # Of the drive's directories with children one is not the last, so a bar runs past it.
        bars = [row for row in range(5, 24) if p.edges(46, row) == (True, True, False, False)]
        self.assertTrue(bars, "no vertical line drawn in column 46")
        # The vertical strokes are as strong at the cells' edges as inside: no seams.
        for row in (3, bars[0]):
            inside = p.stroke_at(46, row, p.ch // 4)
            for y in (0, p.ch - 1):
                with self.subTest(row=row, y=y):
                    self.assertGreater(p.stroke_at(46, row, y), inside * 0.9)

    def test_viewer_shows_the_file_and_its_command_line(self):
        p = self.pictures["viewer.png"]
        self.assertEqual(p.background(1, 1), BLUE)
        self.assertIn(WHITE, p.colours(1, 1))
        self.assertEqual(p.background(1, 3), BLUE)
        self.assertEqual(p.colours(1, 3), {BLUE})  # the blank third line of readme.txt
        self.assertIn(WHITE, p.colours(1, 25))
        self.assertEqual(p.background(80, 25), BLUE)


def main():
    global options, screenshots
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", required=True)
    parser.add_argument("--trov", required=True)
    options, rest = parser.parse_known_args()
    screenshots = load_script(options.script)
    if shutil.which("tmux") is None:
        print("tmux is not installed")
        sys.exit(SKIPPED)
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
