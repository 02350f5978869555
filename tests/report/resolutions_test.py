#!/usr/bin/python3
"""The shipped templates laid out at every common printer resolution: adds to
the session's print queue a printer whose driver offers 180 to 1200 dpi
(resolutions.ppd), runs the GoogleTest program report_resolutions against it
and removes the printer again. The program prints its table of resolutions.

Run inside tests/harness/session.sh (CUPS_SERVER)."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "harness"))
from vortatest import TEST_BIN, WINE_RUN  # noqa: E402

PRINTER = "VortaResolutions"


class Resolutions(unittest.TestCase):
    def test_shipped_templates_at_every_resolution(self):
        if not os.environ.get("CUPS_SERVER"):
            raise AssertionError("needs the session's print queue: run inside tests/harness/session.sh")
        out = tempfile.mkdtemp(prefix="vorta-resolutions.")
        try:
            shutil.chown(out, "lp", "lp")
            subprocess.run(["lpadmin", "-p", PRINTER, "-v", "vortapdf:" + out, "-P",
                            os.path.join(HERE, "resolutions.ppd"), "-E"],
                           check=True, capture_output=True)
            run = subprocess.run([WINE_RUN, os.path.join(TEST_BIN, "report_resolutions.exe"),
                                  "--gtest_color=no"],
                                 env=dict(os.environ, VORTA_RESOLUTION_PRINTER=PRINTER),
                                 capture_output=True, timeout=600)
            output = run.stdout.decode("cp1251", "replace")
            print(output)
            self.assertEqual(run.returncode, 0, output + run.stderr.decode("cp1251", "replace"))
        finally:
            subprocess.run(["lpadmin", "-x", PRINTER], capture_output=True)
            shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
