"""What the Python tests share: where the build and its tools are, Wine
paths, and reading back the PDFs of the session's private print queue.

Scripts put tests/harness on sys.path and import this module."""
import os
import re
import subprocess
import time

ROOT = os.environ.get("VORTA_ROOT", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BUILD = os.environ.get("VORTA_BUILD", os.path.join(ROOT, "build", "cmake"))
TEST_BIN = os.environ.get("VORTA_TEST_BIN", os.path.join(BUILD, "tests", "bin"))
WINE_RUN = os.path.join(ROOT, "tests", "harness", "wine-run")
PRINT_OUT = os.environ.get("VORTA_PRINT_OUT", "")


def wine_path(path):
    """The path as a Windows program under Wine sees it (Z: is /)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wait_for_queue(printer=None, timeout=120):
    """Waits until the queue has finished every job (not a timed check: a
    generous limit only keeps a broken queue from hanging the run)."""
    deadline = time.monotonic() + timeout
    args = ["lpstat", "-o"] + ([printer] if printer else [])
    pending = ""
    while time.monotonic() < deadline:
        pending = subprocess.run(args, capture_output=True, text=True).stdout.strip()
        if not pending:
            return
        time.sleep(0.2)
    raise AssertionError("the print queue did not finish: " + pending)


def pdf_pages(pdf):
    """(width, height) in points of each page as it is shown, its rotation applied."""
    info = subprocess.run(["pdfinfo", "-f", "1", "-l", "999", pdf], capture_output=True, text=True,
                          check=True).stdout
    sizes = [(round(float(w)), round(float(h)))
             for w, h in re.findall(r"Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts", info)]
    rotations = [int(r) for r in re.findall(r"Page\s+\d+ rot:\s+(\d+)", info)]
    return [(h, w) if r % 180 == 90 else (w, h) for (w, h), r in zip(sizes, rotations)]


def pdf_text(pdf, page=None):
    """The text of the PDF (or of one page), laid out as printed."""
    args = ["pdftotext", "-layout", "-enc", "UTF-8"]
    if page:
        args += ["-f", str(page), "-l", str(page)]
    return subprocess.run(args + [pdf, "-"], capture_output=True, text=True, check=True).stdout
