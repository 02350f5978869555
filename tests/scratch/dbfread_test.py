"""After a job, an independent dBase reader finds the records that were
appended, in OEM 866, in the order of the report's printable lines."""
import os
import shutil
import subprocess
import sys
import tempfile

import dbfread

WINE_RUN = os.path.join(os.environ["VORTA_ROOT"], "tests", "harness", "wine-run")
TOOL = os.path.join(os.environ["VORTA_TEST_BIN"], "fill_scratch.exe")

# The report as Kelmar writes it, and the records a reader must find.
LINES = [
    "ВЕДОМОСТЬ № 12",
    "  Иванов И.И.          1 250,00   ",
    "\x0cСтраница 2",
    "",
    "   \t ",
    "Ёлка, ёж: №5 (сумма) 100% !?",
    "я" * 300,
    "Итого:",
]
RECORDS = [
    "ВЕДОМОСТЬ № 12",
    "  Иванов И.И.          1 250,00",
    "Ёлка, ёж: №5 (сумма) 100% !?",
    "я" * 254,
    "Итого:",
]


def wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        tool = os.path.join(folder, "fill_scratch.exe")
        shutil.copy(TOOL, tool)
        report = os.path.join(folder, "report.txt")
        with open(report, "wb") as f:
            f.write("\r\n".join(LINES).encode("cp866"))
        run = subprocess.run([WINE_RUN, tool, wine_path(report)], capture_output=True, text=True)
        if run.returncode != 0:
            print("FAIL fill_scratch exit %d: %s" % (run.returncode, run.stdout.strip()))
            return 1
        if run.stdout.strip() != "MaxWidth 300":
            failures.append("fill_scratch said %r" % run.stdout.strip())

        path = os.path.join(folder, "vorta.dat")
        table = dbfread.DBF(path, encoding="cp866", char_decode_errors="strict")
        fields = [(f.name, f.type, f.length) for f in table.fields]
        if fields != [("S", "C", 254)]:
            failures.append("fields %r" % fields)
        records = [record["S"] for record in table]
        if records != RECORDS:
            failures.append("records %r" % records)
        if table.header.numrecords != len(RECORDS):
            failures.append("header count %d" % table.header.numrecords)
        size = os.path.getsize(path)
        if size != 65 + 255 * len(RECORDS) + 1:
            failures.append("file of %d bytes" % size)
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
