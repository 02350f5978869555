#!/usr/bin/python3
"""Print jobs end to end under Wine: a Kelmar report file (OEM 866) in an
input folder, one or more poll ticks of a real main form (printjob_tool),
and the PDF that the session's print queue makes of each job: page count,
orientation by the widest line (94: portrait, 95: landscape), the lines'
text with Cyrillic, copies page by page in one job, a read-only report
printed again at every tick with one log line each, and a scratch table that
cannot be written ending the job unprinted.

Run inside tests/harness/session.sh (CUPS_SERVER, VORTA_PRINT_OUT)."""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from vortatest import BUILD, PRINT_OUT as OUT, TEST_BIN, WINE_RUN  # noqa: E402
from vortatest import pdf_pages, pdf_text, run_with_file_size_limit, wait_for_queue, wine_path  # noqa: E402

TOOL_DIR = os.path.join(TEST_BIN, "printjob", "e2e")
ARTIFACTS = os.path.join(BUILD, "artifacts", "printjob")


def report_line(width, row):
    text = "║ %03d │ Мука пшеничная в/с │ " % row
    text += "".join("0123456789"[i % 10] for i in range(width))
    return text[: width - 1] + "║"


class PrintJobEndToEnd(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not OUT or not os.environ.get("CUPS_SERVER"):
            raise AssertionError("needs the session's print queue: run inside tests/harness/session.sh")
        os.makedirs(ARTIFACTS, exist_ok=True)

    def setUp(self):
        self.input = tempfile.mkdtemp(prefix="vorta-kelmar.")
        self.report = os.path.join(self.input, "REPORT.PRN")
        self.log = os.path.join(TOOL_DIR, "vorta.log")
        if os.path.exists(self.log):
            os.remove(self.log)

    def tearDown(self):
        shutil.rmtree(self.input, ignore_errors=True)

    def write_report(self, lines):
        with open(self.report, "wb") as f:
            f.write("\r\n".join(lines).encode("cp866") + b"\r\n")

    def run_ticks(self, copies=1, ticks=1):
        """Runs the ticks; returns the PDFs of the jobs they printed."""
        wait_for_queue()
        before = set(glob.glob(os.path.join(OUT, "job-*.pdf")))
        run = subprocess.run([WINE_RUN, os.path.join(TOOL_DIR, "printjob_tool.exe"),
                              wine_path(self.input), "REPORT.PRN", str(copies), str(ticks)],
                             capture_output=True, timeout=300)
        out = run.stdout.decode("cp1251", "replace")
        self.assertEqual(run.returncode, 0, out + run.stderr.decode("cp1251", "replace"))
        self.assertIn("timer on", out)
        wait_for_queue()
        return sorted(set(glob.glob(os.path.join(OUT, "job-*.pdf"))) - before,
                      key=lambda p: int(re.search(r"job-(\d+)", p).group(1)))

    def log_messages(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, "rb") as f:
            return [l[22:] for l in f.read().decode("cp1251").split("\r\n") if l]

    def test_widest_line_chooses_the_orientation(self):
        for width, size in ((94, (595, 842)), (95, (842, 595))):
            with self.subTest(width=width):
                lines = ["Ведомость остатков товаров на складе", ""]
                lines += [report_line(width - 10, i) for i in range(5)] + [report_line(width, 5)]
                lines += ["\fЗаголовок второй страницы", "Итого: 6 позиций"]
                self.write_report(lines)
                pdfs = self.run_ticks()
                self.assertEqual(len(pdfs), 1, "one job")
                shutil.copy(pdfs[0], os.path.join(ARTIFACTS, "widest_%d.pdf" % width))
                self.assertEqual(pdf_pages(pdfs[0]), [size])
                text = [l.strip() for l in pdf_text(pdfs[0]).splitlines()]
                for line in lines:
                    if line and "\f" not in line:
                        # OEM box-drawing characters have no ANSI counterpart:
                        # Windows' conversion gives a broken bar for both.
                        self.assertIn(line.replace("║", "¦").replace("│", "¦"), text,
                                      "printed whole on one line")
                self.assertNotIn("Заголовок второй страницы", "\n".join(text),
                                 "a line with a form feed is not printed")
                self.assertFalse(os.path.exists(self.report), "the report file is consumed")
                self.assertEqual(self.log_messages(), [])

    def test_three_copies_of_two_pages_in_one_job(self):
        lines = ["Страница первая, строка %02d" % i for i in range(74)]
        lines += ["Страница вторая, строка %02d" % i for i in range(10)]
        self.write_report(lines)
        pdfs = self.run_ticks(copies=3)
        self.assertEqual(len(pdfs), 1, "all copies in one job")
        shutil.copy(pdfs[0], os.path.join(ARTIFACTS, "copies_3.pdf"))
        pages = pdf_pages(pdfs[0])
        self.assertEqual(len(pages), 6)
        order = []
        for p in range(1, 7):
            text = pdf_text(pdfs[0], p)
            order.append(1 if "Страница первая, строка 00" in text else
                         2 if "Страница вторая, строка 09" in text else 0)
        self.assertEqual(order, [1, 1, 1, 2, 2, 2])

    def test_read_only_report_is_printed_once(self):
        self.write_report(["Только для чтения"])
        os.chmod(self.report, 0o444)
        pdfs = self.run_ticks(ticks=3)
        self.assertEqual(len(pdfs), 1, "printed at the first tick only")
        self.assertIn("Только для чтения", pdf_text(pdfs[0]))
        self.assertTrue(os.path.exists(self.report))
        path = "Z:" + self.report.replace("/", "\\")
        self.assertEqual(self.log_messages(), ["Попытка удалить <%s> не удалась !" % path])

    def test_scratch_table_that_cannot_be_written_ends_the_job(self):
        # Writes past 300 000 bytes fail as on a full disk: the scratch table
        # of 5000 lines does not fit. The failure escapes the job while the
        # table is filled, before anything is printed or logged.
        self.write_report(["%04d Мука пшеничная в/с" % i for i in range(5000)])
        wait_for_queue()
        before = set(glob.glob(os.path.join(OUT, "job-*.pdf")))
        run = run_with_file_size_limit([WINE_RUN, os.path.join(TOOL_DIR, "printjob_tool.exe"),
                                        wine_path(self.input), "REPORT.PRN", "1", "1"], 300000)
        self.assertEqual(run.returncode, 2, run.stdout + run.stderr)
        self.assertIn("escaped: Cannot write table " + wine_path(os.path.join(TOOL_DIR, "vorta.dat")),
                      run.stdout)
        wait_for_queue()
        self.assertEqual(set(glob.glob(os.path.join(OUT, "job-*.pdf"))) - before, set(), "nothing printed")
        self.assertTrue(os.path.exists(self.report), "the report file stays")
        self.assertEqual(self.log_messages(), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
