#!/usr/bin/python3
"""End-to-end tests of vorta.exe: a real program folder, the real program
under Wine with an X display and the private print queue, reports dropped the
way Kelmar drops them, printouts read back from the queue's PDFs.

Run inside tests/harness/session.sh; VORTA_BUILD and VORTA_TEST_BIN name the
build; VORTA_PRINT_OUT is where the queue puts each job's PDF.

    e2e.py SUITE        one suite (a class name below), unittest style
"""
import os
import re
import shutil
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "harness"))
sys.path.insert(0, os.path.join(HERE, "..", "fixtures"))
from vortatest import BUILD, PRINT_OUT, TEST_BIN, WINE_RUN, pdf_pages, pdf_text, wine_path  # noqa: E402
import kelmar_report  # noqa: E402

ARTIFACTS = os.path.join(BUILD, "artifacts")
REPORT_NAME = "REPORT.PRN"
INTERVAL_MS = 500


def wait_until(predicate, timeout=30.0, step=0.2):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            return value
        time.sleep(step)


def write_report(path, width=136, rows=12, title="Ведомость остатков товаров на складе",
                 in_place=False, mode=None):
    """Writes a report as a new file put in place whole (with these permission
    bits, when given), or, in_place, into the file already there, as a DOS
    program that creates the same name again does."""
    lines = list(kelmar_report.table_lines(width, rows, title))
    data = ("\r\n".join(lines) + "\r\n").encode("cp866")
    if in_place:
        with open(path, "wb") as f:
            f.write(data)
        return lines
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    if mode is not None:
        os.chmod(tmp, mode)
    os.replace(tmp, path)
    return lines


class PrintQueue:
    """The PDFs that the private queue writes, one per job."""

    def __init__(self):
        self.folder = PRINT_OUT
        self.seen = set(self._pdfs())

    def _pdfs(self):
        if not self.folder or not os.path.isdir(self.folder):
            return []
        # The queue moves each job's PDF into place whole, as job-<id>.pdf;
        # in the order of the jobs.
        names = [n for n in os.listdir(self.folder) if re.fullmatch(r"job-\d+\.pdf", n)]
        return [os.path.join(self.folder, n) for n in sorted(names, key=lambda n: int(n[4:-4]))]

    def new_jobs(self, count=1, timeout=60.0):
        def ready():
            fresh = [p for p in self._pdfs() if p not in self.seen]
            return fresh if len(fresh) >= count else None

        fresh = wait_until(ready, timeout, 0.5) or []
        self.seen.update(fresh)
        return fresh


class Vorta:
    """One program folder with vorta.exe, its templates and settings, and the
    Kelmar folder it polls."""

    def __init__(self, name, copies=1, interval=INTERVAL_MS):
        self.base = os.path.join(BUILD, "e2e", name)
        shutil.rmtree(self.base, ignore_errors=True)
        self.program = os.path.join(self.base, "program")
        self.kelmar = os.path.join(self.base, "kelmar")
        os.makedirs(self.program)
        os.makedirs(self.kelmar)
        for f in ("vorta.exe", "vorta_v.frf", "vorta_h.frf"):
            shutil.copy(os.path.join(BUILD, "bin", f), self.program)
        with open(os.path.join(self.program, "vorta.ini"), "wb") as f:
            f.write(("[Parameters]\r\nTimeRange=%d\r\nPath=%s\r\nFile=%s\r\nPrintCopy=%d\r\n"
                     % (interval, wine_path(self.kelmar), REPORT_NAME, copies)).encode("cp1251"))
        self.report = os.path.join(self.kelmar, REPORT_NAME)
        self.interval = interval / 1000.0
        self.process = None

    def start(self):
        self.process = subprocess.Popen([WINE_RUN, os.path.join(self.program, "vorta.exe")],
                                        cwd=self.program, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self

    def probe(self, *args, check=True):
        # Looking is harmless to repeat; now and then a Wine process hangs at
        # its start while the desktop process is busy, so a look that takes
        # too long is made again.
        attempts = 3 if args[0] in ("state", "main", "tray-of", "focus", "spot", "menu") else 1
        for attempt in range(attempts):
            try:
                result = subprocess.run([WINE_RUN, os.path.join(TEST_BIN, "vorta_probe.exe"), *args],
                                        capture_output=True, timeout=20 if attempts > 1 else 60)
                break
            except subprocess.TimeoutExpired:
                if attempt == attempts - 1:
                    raise
        if check and result.returncode != 0:
            raise AssertionError("vorta_probe %s: %s" % (" ".join(args), result.stderr.decode("cp1251", "replace")))
        return result.stdout.decode("cp1251").strip()

    def click(self, caption):
        return self.probe("click", caption.encode("cp1251").hex())

    def probe_ok(self, *args):
        return subprocess.run([WINE_RUN, os.path.join(TEST_BIN, "vorta_probe.exe"), *args],
                              capture_output=True, timeout=60).returncode == 0

    def state(self):
        out = self.probe("state")
        return {k: int(v) for k, v in (item.split("=") for item in out.split())}

    def wait_state(self, timeout=30.0, **expected):
        def matches():
            s = self.state()
            return s if all(s.get(k) == v for k, v in expected.items()) else None

        s = wait_until(matches, timeout, 0.3)
        if not s:
            raise AssertionError("state never became %s; it is %s" % (expected, self.state()))
        return s

    def wait_in_tray(self):
        return self.wait_state(app=0, main=0, tray=1)

    def report_gone(self, timeout=30.0):
        return wait_until(lambda: not os.path.exists(self.report), timeout)

    def report_stays(self, intervals=6):
        """True when the report is still there after several poll intervals."""
        time.sleep(self.interval * intervals + 1.0)
        return os.path.exists(self.report)

    def ended(self, timeout=30.0):
        try:
            self.process.wait(timeout)
            return True
        except subprocess.TimeoutExpired:
            return False

    def table_open(self):
        """True while a job has the scratch table open: written anew and not
        yet closed, which ends it with the byte 0x1A."""
        try:
            with open(os.path.join(self.program, "vorta.dat"), "rb") as f:
                f.seek(-1, os.SEEK_END)
                return f.read(1) != b"\x1a"
        except OSError:
            return False

    def log(self):
        path = os.path.join(self.program, "vorta.log")
        if not os.path.exists(path):
            return ""
        with open(path, "rb") as f:
            return f.read().decode("cp1251")

    def screenshot(self, name):
        os.makedirs(ARTIFACTS, exist_ok=True)
        target = os.path.join(ARTIFACTS, name + ".png")
        subprocess.run(["import", "-window", "root", target], check=False, capture_output=True)
        return target

    def stop(self):
        if self.process and self.process.poll() is None:
            self.probe("close", check=False)
            if not self.ended(15):
                self.process.kill()
                self.process.wait()


class VortaTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Let the Wine server and its desktop process come up once, alone:
        # a program and the probe starting them together can hang both.
        subprocess.run([WINE_RUN, os.path.join(TEST_BIN, "vorta_probe.exe"), "state"],
                       capture_output=True, timeout=120)

    def setUp(self):
        self.queue = PrintQueue()
        self.vortas = []

    def tearDown(self):
        for v in self.vortas:
            v.stop()

    def vorta(self, name, **kw):
        v = Vorta(self._testMethodName + "_" + name, **kw)
        self.vortas.append(v)
        return v

    def assertPrinted(self, lines, landscape):
        pdfs = self.queue.new_jobs()
        self.assertEqual(len(pdfs), 1, "one print job")
        pages = pdf_pages(pdfs[0])
        self.assertTrue(pages, "the job has pages")
        for w, h in pages:
            self.assertEqual(w > h, landscape, "page %sx%s" % (w, h))
        text = pdf_text(pdfs[0])
        # Box-drawing characters come out as the system's OEM-to-ANSI
        # conversion makes them; words and numbers come out as written.
        for line in lines:
            for word in re.findall(r"[А-Яа-яЁёA-Za-z]{3,}|\d+\.\d\d", line):
                self.assertIn(word, text)
        return pdfs[0]


class StartUp(VortaTest):
    def test_waiting_report_is_deleted_unprinted_and_program_goes_to_tray(self):
        v = self.vorta("start")
        write_report(v.report)
        v.start()
        v.wait_in_tray()
        self.assertTrue(v.report_gone(5), "the waiting report is deleted at start")
        self.assertEqual(self.queue.new_jobs(timeout=5), [], "nothing printed")
        self.assertEqual(v.log(), "")
        # The poll timer runs in the tray: a new report is taken up.
        lines = write_report(v.report, width=80)
        self.assertTrue(v.report_gone(), "a report dropped in the tray is printed")
        self.assertPrinted(lines, landscape=False)


class Printing(VortaTest):
    def test_reports_dropped_in_the_tray_come_out_of_the_queue(self):
        v = self.vorta("print")
        v.start()
        v.wait_in_tray()
        wide = write_report(v.report, width=136, title="Широкий отчёт")
        self.assertTrue(v.report_gone())
        self.assertPrinted(wide, landscape=True)
        narrow = write_report(v.report, width=94, title="Узкий отчёт")
        self.assertTrue(v.report_gone())
        self.assertPrinted(narrow, landscape=False)
        self.assertEqual(v.log(), "")


class TrayIcon(VortaTest):
    def test_restore_tray_again_and_menu_exit(self):
        v = self.vorta("tray")
        v.start()
        v.wait_in_tray()
        v.probe("tray", "513")
        v.wait_state(app=1, main=1, tray=0)
        v.screenshot("main-window-restored")
        write_report(v.report, width=80)
        self.assertTrue(v.report_stays(), "no polling while the window is shown")
        v.click("Свернуть")
        v.wait_in_tray()
        self.assertTrue(v.report_gone(), "polling again in the tray")
        self.queue.new_jobs()
        main = v.probe("main")
        v.probe("tray", "516")
        self.assertTrue(wait_until(lambda: v.probe_ok("menu-exit"), 20), "the tray menu opens")
        self.assertTrue(v.ended(), "its exit item ends the program")
        self.assertEqual(v.probe("tray-of", main), "0", "the icon is removed at the end")

    def test_close_box_ends_the_program(self):
        v = self.vorta("close")
        v.start()
        v.wait_in_tray()
        v.probe("tray", "513")
        v.wait_state(main=1, tray=0)
        main = v.probe("main")
        v.probe("close")
        self.assertTrue(v.ended(), "the close box ends the program")
        self.assertEqual(v.probe("tray-of", main), "0")

    def test_other_mouse_messages_change_nothing(self):
        v = self.vorta("other")
        v.start()
        v.wait_in_tray()
        for lparam in ("512", "514", "515", "517", "519"):
            v.probe("tray", lparam)
        time.sleep(1)
        self.assertEqual(v.state(), {"app": 0, "main": 0, "tray": 1, "apps": 1})


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, check=True).stdout


class TrayClick(VortaTest):
    """The mouse on the icon where the shell shows it: under Xvfb, with no
    desktop tray, Wine shows its own tray window, whose icons sit in a row of
    squares as high as the window from its left edge. A click there reaches
    the program only through the icon's owner window and callback message."""

    TRAY_WINDOW = "^Wine System Tray$"

    def click_icon(self, button, arrived, attempts=3):
        """Clicks the first icon of the tray window with that mouse button
        until `arrived()` holds. A click that finds no icon does nothing, so
        clicking again is harmless."""
        for _ in range(attempts):
            tray = wait_until(lambda: xdotool("search", "--onlyvisible", "--name", self.TRAY_WINDOW).split())
            self.assertTrue(tray, "the shell shows its tray window")
            g = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", tray[0]).split())
            square = int(g["HEIGHT"])
            xdotool("mousemove", str(int(g["X"]) + square // 2), str(int(g["Y"]) + square // 2),
                    "click", str(button))
            if wait_until(arrived, 10):
                return
        self.fail("%d clicks with button %d on the tray icon changed nothing" % (attempts, button))

    def rest_pointer_on(self, spot):
        # Keys go to the X window under the pointer, and from there to the
        # window that has the focus in the program.
        xdotool("mousemove", *spot.split())

    def test_left_click_restores_the_window_and_the_keyboard_is_on_go_to_tray(self):
        v = self.vorta("left")
        v.start()
        v.wait_in_tray()
        for key in ("Return", "space"):
            self.click_icon(1, lambda: v.state()["main"] == 1)
            v.wait_state(app=1, main=1, tray=0)
            self.assertEqual(v.probe("focus"), "Button|Свернуть", "the focus after the click (then %s)" % key)
            if key == "Return":
                v.screenshot("tray-click-restored")
            self.rest_pointer_on(v.probe("spot"))
            xdotool("key", key)
            v.wait_in_tray()

    def test_right_click_opens_the_menu_whose_exit_ends_the_program(self):
        v = self.vorta("right")
        v.start()
        v.wait_in_tray()
        main = v.probe("main")
        self.click_icon(3, lambda: v.probe_ok("menu"))
        v.screenshot("tray-click-menu")
        self.assertEqual(v.state(), {"app": 0, "main": 0, "tray": 1, "apps": 1}, "the menu only opens")
        self.rest_pointer_on(v.probe("menu"))
        xdotool("key", "Down", "Return")
        self.assertTrue(v.ended(), "its exit item ends the program")
        self.assertEqual(v.probe("tray-of", main), "0", "the icon is removed at the end")


class SecondInstance(VortaTest):
    def test_second_start_shows_the_first_and_ends(self):
        v = self.vorta("first")
        v.start()
        v.wait_in_tray()
        second = subprocess.run([WINE_RUN, os.path.join(v.program, "vorta.exe")], cwd=v.program,
                                capture_output=True, timeout=60)
        self.assertEqual(second.returncode, 0)
        s = v.wait_state(app=1)
        self.assertEqual(s["apps"], 1, "the second instance left no window")
        self.assertEqual(s["main"], 0, "the running instance's main form stays hidden")
        self.assertEqual(s["tray"], 1, "and its icon stays")
        self.assertIsNone(v.process.poll(), "the first instance runs on")


class EndSession(VortaTest):
    def test_query_end_session_in_the_tray(self):
        v = self.vorta("endsession")
        v.start()
        v.wait_in_tray()
        self.assertEqual(v.probe("endsession"), "1", "the session may end")
        v.wait_state(tray=0, app=0, main=0)
        write_report(v.report, width=80)
        self.assertTrue(v.report_stays(), "polling has stopped")
        self.assertIsNone(v.process.poll(), "the program runs on when the session does not end")


    def test_cancelled_end_of_session_gives_the_tray_back(self):
        v = self.vorta("cancelled")
        v.start()
        v.wait_in_tray()
        self.assertEqual(v.probe("endsession"), "1")
        v.wait_state(tray=0, app=0, main=0)
        # Another program refused: the session goes on.
        v.probe("endsession-cancel")
        v.wait_in_tray()
        lines = write_report(v.report, width=80)
        self.assertTrue(v.report_gone(), "polling again")
        self.assertPrinted(lines, landscape=False)

    def test_cancelled_end_of_session_leaves_a_shown_window_as_it_was(self):
        v = self.vorta("cancelled_shown")
        v.start()
        v.wait_in_tray()
        v.probe("tray", "513")
        v.wait_state(app=1, main=1, tray=0)
        self.assertEqual(v.probe("endsession"), "1")
        v.probe("endsession-cancel")
        time.sleep(1)
        self.assertEqual(v.state(), {"app": 1, "main": 1, "tray": 0, "apps": 1})
        write_report(v.report, width=80)
        self.assertTrue(v.report_stays(), "no polling while the window is shown, as before")

    def test_session_that_ends_restarts_nothing(self):
        v = self.vorta("ends")
        v.start()
        v.wait_in_tray()
        self.assertEqual(v.probe("endsession"), "1")
        v.probe("endsession-end")
        time.sleep(1)
        self.assertEqual(v.state(), {"app": 0, "main": 0, "tray": 0, "apps": 1})
        write_report(v.report, width=80)
        self.assertTrue(v.report_stays(), "no polling")


class RewrittenReport(VortaTest):
    def test_report_written_again_while_one_prints_comes_out_next(self):
        v = self.vorta("rewritten")
        v.start()
        v.wait_in_tray()
        # About a hundred pages: the job prints for some seconds.
        write_report(v.report, width=136, rows=4000, title="Первый отчёт")
        self.assertTrue(wait_until(v.table_open, 60, 0.05), "the job has begun")
        # Kelmar writes its next report to the same path meanwhile.
        second = write_report(v.report, width=80, title="Второй отчёт", in_place=True)
        self.assertTrue(v.table_open(), "the job was still under way")
        pdfs = self.queue.new_jobs(2, timeout=240)
        self.assertEqual(len(pdfs), 2, "both reports are printed")
        self.assertIn("Первый отчёт", pdf_text(pdfs[0], page=1))
        text = pdf_text(pdfs[1])
        self.assertIn("Второй отчёт", text)
        for line in second:
            for word in re.findall(r"[А-Яа-яЁёA-Za-z]{3,}|\d+\.\d\d", line):
                self.assertIn(word, text)
        self.assertTrue(v.report_gone())
        self.assertEqual(v.log(), "")


class UndeletableReport(VortaTest):
    def test_read_only_report_is_printed_once(self):
        v = self.vorta("readonly")
        v.start()
        v.wait_in_tray()
        lines = write_report(v.report, width=80, title="Отчёт только для чтения", mode=0o444)
        self.assertPrinted(lines, landscape=False)
        self.assertTrue(v.report_stays(intervals=8))
        self.assertEqual(self.queue.new_jobs(timeout=3), [], "printed once")
        expected = " - Попытка удалить <%s> не удалась !" % wine_path(v.report)
        log = v.log().splitlines()
        self.assertEqual(len(log), 1, log)
        self.assertTrue(log[0].endswith(expected), log[0])
        # Made writable and written again: a new report.
        os.chmod(v.report, 0o644)
        again = write_report(v.report, width=80, title="Исправленный отчёт", in_place=True)
        self.assertTrue(v.report_gone())
        self.assertPrinted(again, landscape=False)
        self.assertEqual(len(v.log().splitlines()), 1)


class HeldReport(VortaTest):
    def test_report_held_by_kelmar_stops_polling_until_next_tray(self):
        v = self.vorta("held")
        v.start()
        v.wait_in_tray()
        write_report(v.report, width=80)
        holder = subprocess.Popen([WINE_RUN, os.path.join(TEST_BIN, "hold_file.exe"), wine_path(v.report)],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        try:
            self.assertTrue(holder.stdout.readline(), "the holder has the file")
            box = wait_until(lambda: v.probe("errorbox", check=False), 30)
            caption, text = box.split("|", 1)
            self.assertEqual(caption, "Vorta for Kelmar")
            self.assertEqual(text, "Cannot open file " + wine_path(v.report))
            self.assertTrue(os.path.exists(v.report))
            self.assertEqual(v.log(), "", "no log line for an escaped failure")
        finally:
            holder.stdin.close()
            holder.wait(30)
        self.assertTrue(v.report_stays(), "polling stopped after the failure")
        v.probe("tray", "513")
        v.wait_state(main=1)
        v.click("Свернуть")
        v.wait_in_tray()
        self.assertTrue(v.report_gone(), "printed after the next trip to the tray")
        self.queue.new_jobs()


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:], verbosity=2)
