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


def run_with_file_size_limit(args, limit, timeout=300):
    """Runs a Wine program for which every write past `limit` bytes of a file
    fails, as on a full disk: the process's file size limit, with SIGXFSZ
    ignored so that the write reports an error instead of ending the
    process. The Wine server must not inherit the limit, so a program
    without it (hold_file, on a file of its own) keeps the server running
    meanwhile. Returns the CompletedProcess, output as text (Windows-1251)."""
    import resource
    import signal
    import tempfile

    def limited():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    with tempfile.TemporaryDirectory(prefix="vorta-limit.") as folder:
        anchor = os.path.join(folder, "server-anchor")
        open(anchor, "wb").close()
        holder = subprocess.Popen([WINE_RUN, os.path.join(TEST_BIN, "hold_file.exe"), wine_path(anchor)],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        try:
            if holder.stdout.readline().strip() != b"held":
                raise AssertionError("hold_file did not start")
            return subprocess.run(args, preexec_fn=limited, capture_output=True, timeout=timeout,
                                  encoding="cp1251", errors="replace")
        finally:
            holder.stdin.close()
            holder.wait(timeout=60)
