#!/usr/bin/python3
"""A settings file or a log file that cannot be written: SaveSettings and
WriteLog answer False and leave the file's bytes as they were.

The file is marked read-only (Wine's read-only attribute is the Unix
permission); when the tests run as root, whom that does not stop, it is also
made immutable, which stops root as well. So the case is tested here, from
Linux, for every user."""
import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from vortatest import BUILD, TEST_BIN, WINE_RUN  # noqa: E402

TOOL = os.path.join(TEST_BIN, "settings", "readonly_tool.exe")


class ReadOnlyFile:
    def __init__(self, path, data):
        self.path = path
        with open(path, "wb") as f:
            f.write(data)
        os.chmod(path, 0o444)
        self.immutable = os.geteuid() == 0
        if self.immutable:
            subprocess.run(["chattr", "+i", path], check=True)

    def release(self):
        if self.immutable:
            subprocess.run(["chattr", "-i", self.path], check=False)
        os.chmod(self.path, 0o644)


class ReadOnlyFiles(unittest.TestCase):
    def setUp(self):
        self.folder = os.path.join(BUILD, "readonly", self._testMethodName)
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        shutil.copy(TOOL, self.folder)
        self.held = []

    def tearDown(self):
        for f in self.held:
            f.release()
        shutil.rmtree(self.folder, ignore_errors=True)

    def run_tool(self, *args):
        out = subprocess.run([WINE_RUN, os.path.join(self.folder, "readonly_tool.exe"), *args],
                             capture_output=True, timeout=120)
        return out.stdout.decode("cp1251").strip()

    def read_only(self, name, data):
        f = ReadOnlyFile(os.path.join(self.folder, name), data)
        self.held.append(f)
        return f.path

    def test_save_to_a_read_only_settings_file_fails_and_changes_nothing(self):
        before = b"[Parameters]\r\nTimeRange=500\r\nPath=C:\\Old\\\r\nFile=R.PRN\r\n"
        path = self.read_only("vorta.ini", before)
        self.assertEqual(self.run_tool("save", "D:\\New\\"), "save 0 D:\\New\\",
                         "False, and the chosen folder holds for this run")
        with open(path, "rb") as f:
            self.assertEqual(f.read(), before)

    def test_log_line_to_a_read_only_log_fails_and_changes_nothing(self):
        before = b"18.12.2026 10:00:00 - earlier line\r\n\x1a"
        path = self.read_only("vorta.log", before)
        self.assertEqual(self.run_tool("log", "message"), "log 0")
        with open(path, "rb") as f:
            self.assertEqual(f.read(), before)

    def test_the_tool_writes_when_the_files_are_writable(self):
        with open(os.path.join(self.folder, "vorta.ini"), "wb") as f:
            f.write(b"[Parameters]\r\nPath=C:\\Old\\\r\n")
        self.assertEqual(self.run_tool("save", "D:\\New\\"), "save 1 D:\\New\\")
        self.assertEqual(self.run_tool("log", "message"), "log 1")
        with open(os.path.join(self.folder, "vorta.ini"), "rb") as f:
            self.assertIn(b"Path=D:\\New\\", f.read())


if __name__ == "__main__":
    unittest.main(verbosity=2)
