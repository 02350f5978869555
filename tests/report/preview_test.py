#!/usr/bin/python3
"""The preview window under Xvfb: it opens at page width showing the first
page, its zoom button changes the view, its close button closes it and the
call returns. Screenshots are kept in $VORTA_BUILD/artifacts/report/.

Run inside tests/harness/session.sh (DISPLAY, the print queue)."""
import os
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.environ.get("VORTA_ROOT", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BUILD = os.environ.get("VORTA_BUILD", os.path.join(ROOT, "build", "cmake"))
TEST_BIN = os.environ.get("VORTA_TEST_BIN", os.path.join(BUILD, "tests", "bin"))
WINE_RUN = os.path.join(ROOT, "tests", "harness", "wine-run")
ARTIFACTS = os.path.join(BUILD, "artifacts", "report")


def wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wait_until(predicate, timeout=60.0):
    """Polls until predicate() gives a true value; the limit only keeps a
    broken run from hanging."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.2)


def find_window(title):
    """The X window whose name holds `title` (compared here: xdotool's own
    pattern match depends on the locale)."""
    ids = subprocess.run(["xdotool", "search", "--name", "."], capture_output=True,
                         text=True).stdout.split()
    for window in ids:
        name = subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                              text=True).stdout
        if title in name:
            return window
    return None


def window_shot(window, path):
    """Screenshot of the whole screen; returns the window's pixels as
    (width, height, rgb bytes)."""
    subprocess.run(["import", "-window", "root", path], check=True)
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                              capture_output=True, text=True, check=True).stdout
    g = dict(line.split("=") for line in geometry.split())
    x, y, w, h = int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])
    raw = subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "-depth", "8",
                          "rgb:-"], capture_output=True, check=True).stdout
    return w, h, raw


def shares(raw):
    """Shares of white pixels (paper) and of dark pixels (text) in the shot."""
    n = len(raw) // 3
    white = dark = 0
    for i in range(0, len(raw) - 2, 3):
        r, g, b = raw[i], raw[i + 1], raw[i + 2]
        if r > 245 and g > 245 and b > 245:
            white += 1
        elif r + g + b < 240:
            dark += 1
    return white / n, dark / n


class PreviewWindow(unittest.TestCase):
    def test_opens_shows_a_page_zooms_and_closes(self):
        self.assertTrue(os.environ.get("DISPLAY"), "needs an X display: run inside tests/harness/session.sh")
        os.makedirs(ARTIFACTS, exist_ok=True)
        work = tempfile.mkdtemp(prefix="vorta-preview.")
        data = os.path.join(work, "lines.txt")
        lines = ["Ведомость остатков товаров на складе %03d %s" % (i, "0123456789" * 4)
                 for i in range(120)]
        with open(data, "wb") as f:
            f.write("\r\n".join(lines).encode("cp1251"))
        tool = subprocess.Popen([WINE_RUN, os.path.join(TEST_BIN, "report_tool.exe"),
                                 wine_path(os.path.join(TEST_BIN, "vorta_v.frf")), wine_path(data),
                                 "1", "preview"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            window = wait_until(lambda: find_window("просмотр"))
            self.assertTrue(window, "the preview window opened")
            time.sleep(1)  # let it paint; what is checked is the picture itself
            w, h, first = window_shot(window, os.path.join(ARTIFACTS, "preview_page_width.png"))
            white, dark = shares(first)
            self.assertGreater(white, 0.4, "at page width the paper fills the view")
            self.assertGreater(dark, 0.003, "the page shows text")

            # The buttons: zoom at the left of the strip, then print, then close.
            subprocess.run(["xdotool", "mousemove", "--window", window, "90", "17", "click", "1"],
                           check=True)
            time.sleep(1)
            _, _, zoomed = window_shot(window, os.path.join(ARTIFACTS, "preview_whole_page.png"))
            white_zoomed, dark_zoomed = shares(zoomed)
            self.assertLess(white_zoomed, white * 0.8, "the whole page is smaller than page width")
            self.assertGreater(dark_zoomed, 0.001, "the whole page still shows text")

            subprocess.run(["xdotool", "mousemove", "--window", window, "340", "17", "click", "1"],
                           check=True)
            out, err = tool.communicate(timeout=60)
            self.assertEqual(tool.returncode, 0, err.decode("cp1251", "replace"))
            self.assertIn("closed, pages 2", out.decode("cp1251", "replace"))
            self.assertFalse(find_window("просмотр"), "the window is gone")
        finally:
            if tool.poll() is None:
                tool.kill()
                tool.wait()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
