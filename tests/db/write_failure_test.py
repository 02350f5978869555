#!/usr/bin/python3
"""The table component where writes fail as on a full disk (a file size
limit): posted records wait in memory and are written in blocks, and a block
that cannot be written raises from the call that flushed it (a Post that
finds the buffer full, Flush, a read, at the latest Close). The header never
counts a record that is not in the file, and Close releases the table all
the same."""
import os
import shutil
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from vortatest import TEST_BIN, WINE_RUN, run_with_file_size_limit, wine_path  # noqa: E402

TOOL = os.path.join(TEST_BIN, "dbf_write_tool.exe")


def record(k):
    return b" " + ("record %d" % k).encode().ljust(254)


class WriteFailure(unittest.TestCase):
    def write(self, records, then, limit):
        """Runs the tool; the calls that raised (with their messages), what it
        reported, and the table file it left."""
        folder = tempfile.mkdtemp(prefix="vorta-dbf.")
        self.addCleanup(shutil.rmtree, folder, True)
        run = run_with_file_size_limit([WINE_RUN, TOOL, wine_path(folder), str(records), then], limit)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        raised = {}
        report = {}
        for line in run.stdout.splitlines():
            if " raised: " in line:
                call, message = line.split(" raised: ", 1)
                raised[call] = message
            elif " " in line:
                key, value = line.split(" ", 1)
                report[key] = value
        with open(os.path.join(folder, "vorta.dat"), "rb") as f:
            table = f.read()
        return raised, report, table, wine_path(os.path.join(folder, "vorta.dat"))

    def assert_header_counts_the_file(self, table):
        count = struct.unpack_from("<I", table, 4)[0]
        self.assertGreaterEqual(len(table), 65 + 255 * count, "the header counts records not in the file")
        for k in range(count):
            self.assertEqual(table[65 + 255 * k:65 + 255 * (k + 1)], record(k + 1), "record %d" % (k + 1))
        return count

    def test_a_failed_block_raises_from_the_call_that_flushed_it(self):
        # 100 000 bytes hold the header and 391 records; the buffer holds
        # more than 900 of them and fewer than 5000.
        limit = 100000
        cases = [
            ("the records wait until the close", 900, "close", {"close"}),
            ("until a flush", 900, "flush", {"flush", "close"}),
            ("until a read", 900, "read", {"read", "close"}),
            ("until a post finds the buffer full", 5000, "close", {"post", "close"}),
        ]
        for what, records, then, calls in cases:
            with self.subTest(what):
                raised, report, table, path = self.write(records, then, limit)
                self.assertEqual(set(raised), calls, raised)
                for call, message in raised.items():
                    self.assertIn(path, message, call)
                self.assertEqual(report["active"], "no", "closed even though the writes failed")
                if "post" in raised:
                    self.assertLess(int(report["posted"]), records)
                else:
                    self.assertEqual(report["posted"], str(records))
                self.assertEqual(self.assert_header_counts_the_file(table), 0)

    def test_blocks_written_before_the_failure_stay_counted(self):
        # Room for the first block, not for the second.
        raised, report, table, _ = self.write(5000, "close", 400000)
        self.assertEqual(set(raised), {"post", "close"}, raised)
        self.assertGreater(self.assert_header_counts_the_file(table), 0)

    def test_within_the_limit_nothing_raises(self):
        raised, report, table, _ = self.write(300, "read", 100000)
        self.assertEqual(raised, {})
        self.assertEqual(report["active"], "no")
        self.assertEqual(self.assert_header_counts_the_file(table), 300)
        self.assertEqual(len(table), 65 + 255 * 300 + 1)
        self.assertEqual(table[-1:], b"\x1a")


if __name__ == "__main__":
    unittest.main()
