#!/usr/bin/python3
"""Printing through the report component to the session's private print
queue, read back from the PDF of each job (pdfinfo, pdftotext): paper and
orientation, the lines' text with Cyrillic, whole lines on the page, the font
that fits the widest line, copies page by page in one job, templates saved in
UTF-8 or Windows-1251, and the printer that the template names.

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
from vortatest import pdf_pages, pdf_text, wait_for_queue, wine_path  # noqa: E402

ARTIFACTS = os.path.join(BUILD, "artifacts", "report")

A4_PORTRAIT = (595, 842)
A4_LANDSCAPE = (842, 595)


def kelmar_line(width, row, tag="Ведомость"):
    """A line of exactly `width` characters with Cyrillic, digits and a row mark."""
    head = "%s %03d " % (tag, row)
    body = "".join("АБВГДЕЖЗИК0123456789"[i % 20] for i in range(width))
    return (head + body)[: width - 1] + "|"


def word_heights(pdf):
    """Heights of the words pdftotext finds, in points."""
    html = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True,
                          check=True).stdout
    return [float(m.group(2)) - float(m.group(1))
            for m in re.finditer(r'yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)"', html)]


class ReportPrinting(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not OUT or not os.environ.get("CUPS_SERVER"):
            raise AssertionError("needs the session's print queue: run inside tests/harness/session.sh")
        cls.work = tempfile.mkdtemp(prefix="vorta-report-pdf.")
        os.chmod(cls.work, 0o755)  # the queue's backend runs as lp
        os.makedirs(ARTIFACTS, exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def print_lines(self, template, lines, copies=1, out=OUT, name="job", printer=None):
        """Prints `lines` through `template`; returns the new PDF of the job."""
        wait_for_queue()
        before = set(glob.glob(os.path.join(out, "job-*.pdf")))
        data = os.path.join(self.work, name + ".txt")
        with open(data, "wb") as f:
            f.write("\r\n".join(lines).encode("cp1251") + b"\r\n")
        tpl = template if os.path.isabs(template) else os.path.join(TEST_BIN, template)
        run = subprocess.run([WINE_RUN, os.path.join(TEST_BIN, "report_tool.exe"), wine_path(tpl),
                              wine_path(data), str(copies), "print"],
                             capture_output=True, timeout=300)
        self.assertEqual(run.returncode, 0, run.stderr.decode("cp1251", "replace"))
        wait_for_queue(printer)
        new = sorted(set(glob.glob(os.path.join(out, "job-*.pdf"))) - before)
        self.assertEqual(len(new), 1, "one print job per report")
        shutil.copy(new[0], os.path.join(ARTIFACTS, name + ".pdf"))
        return new[0], run.stdout.decode("cp1251", "replace")

    def assert_lines_whole(self, pdf, lines):
        text = [l.strip() for l in pdf_text(pdf).splitlines()]
        for line in lines:
            self.assertIn(line, text, "line printed whole on one line of the page")

    def test_portrait_prints_94_columns_whole(self):
        lines = [kelmar_line(94, i) for i in range(20)]
        pdf, _ = self.print_lines("vorta_v.frf", lines, name="portrait_94")
        self.assertEqual(pdf_pages(pdf), [A4_PORTRAIT])
        self.assert_lines_whole(pdf, lines)

    def test_landscape_prints_254_columns_whole(self):
        lines = [kelmar_line(254, i) for i in range(20)]
        pdf, _ = self.print_lines("vorta_h.frf", lines, name="landscape_254")
        self.assertEqual(pdf_pages(pdf), [A4_LANDSCAPE])
        self.assert_lines_whole(pdf, lines)

    def test_landscape_font_follows_the_widest_line(self):
        heights = {}
        for width in (136, 254):
            lines = [kelmar_line(width - 30, i) for i in range(10)] + [kelmar_line(width, 99)]
            pdf, _ = self.print_lines("vorta_h.frf", lines, name="landscape_%d" % width)
            self.assert_lines_whole(pdf, lines)
            heights[width] = max(word_heights(pdf))
        self.assertGreater(heights[136], heights[254] * 1.5,
                           "a 136-column report prints larger than a 254-column one")

    def test_copies_print_each_page_before_the_next_in_one_job(self):
        page_one = ["Первая страница %02d" % i for i in range(60)]
        page_two = ["Вторая страница %02d" % i for i in range(40)]
        # One page holds the 60 lines of "page one" and no more of them; the
        # tool reports how many pages the report has.
        pdf, out = self.print_lines("vorta_v.frf", page_one + page_two, copies=3, name="copies_3")
        pages = int(re.search(r"pages (\d+)", out).group(1))
        self.assertEqual(pages, 2, out)
        self.assertEqual(pdf_pages(pdf), [A4_PORTRAIT] * 6)
        order = []
        for p in range(1, 7):
            text = pdf_text(pdf, p)
            order.append(1 if "Первая страница 00" in text else 2 if "Вторая" in text else 0)
        self.assertEqual(order, [1, 1, 1, 2, 2, 2])

    def test_copies_below_one_print_once(self):
        for copies in (0, -2):
            pdf, _ = self.print_lines("vorta_v.frf", ["Один экземпляр"], copies=copies,
                                      name="copies_%d" % copies)
            self.assertEqual(len(pdf_pages(pdf)), 1)

    def test_template_reads_the_same_in_every_encoding_an_editor_saves(self):
        # Notepad saves UTF-8, with or without the byte-order mark; older
        # editors save Windows-1251. Each prints the same Cyrillic header.
        with open(os.path.join(TEST_BIN, "vorta_v.frf"), encoding="ascii") as f:
            shipped = f.read()
        header = "Остатки на складе № 1 — «Главный»"
        text = "# Ведомость склада\n" + shipped + "\n[page-header]\nline = %s\n" % header
        printed = {}
        for encoding in ("cp1251", "utf-8", "utf-8-sig"):
            path = os.path.join(self.work, "header-%s.frf" % encoding)
            with open(path, "w", encoding=encoding, newline="\r\n") as f:
                f.write(text)
            pdf, _ = self.print_lines(path, ["Мука пшеничная"], name="header_" + encoding)
            printed[encoding] = [l.strip() for l in pdf_text(pdf).splitlines() if l.strip()]
        for encoding, lines in printed.items():
            self.assertEqual(lines, [header, "Мука пшеничная"], encoding)

    def test_template_names_an_installed_printer(self):
        other_out = os.path.join(self.work, "other")
        os.makedirs(other_out)
        shutil.chown(other_out, "lp", "lp")
        subprocess.run(["lpadmin", "-p", "VortaOther", "-v", "vortapdf:" + other_out, "-m",
                        "drv:///sample.drv/generic.ppd", "-o", "PageSize=A4", "-E"], check=True)
        try:
            with open(os.path.join(TEST_BIN, "vorta_v.frf"), encoding="ascii") as f:
                shipped = f.read()
            named = os.path.join(self.work, "named.frf")
            with open(named, "w", encoding="ascii") as f:
                f.write(shipped.replace("printer =", "printer = VortaOther"))
            self.print_lines(named, ["На другом принтере"], out=other_out, name="named_printer",
                             printer="VortaOther")
            missing = os.path.join(self.work, "missing.frf")
            with open(missing, "w", encoding="ascii") as f:
                f.write(shipped.replace("printer =", "printer = No Such Printer"))
            pdf, _ = self.print_lines(missing, ["На принтере по умолчанию"], name="missing_printer")
            self.assert_lines_whole(pdf, ["На принтере по умолчанию"])
        finally:
            subprocess.run(["lpadmin", "-x", "VortaOther"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
