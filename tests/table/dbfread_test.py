"""An independent dBase reader opens the empty scratch table as written."""
import os
import subprocess
import sys
import tempfile

import dbfread

WINE_RUN = os.path.join(os.environ["VORTA_ROOT"], "tests", "harness", "wine-run")
TOOL = os.path.join(os.environ["VORTA_TEST_BIN"], "make_scratch_header.exe")


def wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def main():
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "vorta.dat")
        subprocess.run([WINE_RUN, TOOL, wine_path(path)], check=True)
        table = dbfread.DBF(path, encoding="cp866", char_decode_errors="strict")
        fields = [(f.name, f.type, f.length, f.decimal_count) for f in table.fields]
        failures = []
        if fields != [("S", "C", 254, 0)]:
            failures.append("fields: %r" % fields)
        if table.header.numrecords != 0:
            failures.append("header record count: %d" % table.header.numrecords)
        if list(table) != []:
            failures.append("records: %r" % list(table))
        header = table.header
        if (header.year, header.month, header.day) != (95, 12, 28):
            failures.append("date: %r" % ((header.year, header.month, header.day),))
        if table.header.dbversion != 3:
            failures.append("version: %r" % table.header.dbversion)
        for failure in failures:
            print("FAIL", failure)
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
