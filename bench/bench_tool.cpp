// bench_tool FOLDER FILE: one print job on FOLDER\FILE split into its phases
// (FillTable; template load and prepare; print to the default printer; the
// table closed), each timed, with the process's peak memory after each.
// Output: one "phase seconds peak-working-set-MB peak-commit-MB" line per
// phase. The templates, vorta.dat and vorta.log lie beside this program.
#include <windows.h>
// psapi.h builds on windows.h.
#include <psapi.h>

#include <cstdio>
#include <string>

#include "Main.h"
#include "MainFormAccess.h"
#include "SysUtils.h"

namespace {

LARGE_INTEGER Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t;
}

void Report(const char* phase, LARGE_INTEGER start) {
  LARGE_INTEGER end = Now();
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  PROCESS_MEMORY_COUNTERS m = {};
  m.cb = sizeof(m);
  GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof(m));
  std::printf("%-8s %8.3f %8.1f %8.1f\n", phase,
              static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart,
              m.PeakWorkingSetSize / 1048576.0, m.PeakPagefileUsage / 1048576.0);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::puts("usage: bench_tool FOLDER FILE");
    return 3;
  }
  try {
    TMainForm form(nullptr);
    TMainFormTestAccess::PlaceJob(form, argv[1], argv[2]);
    // The phases run by hand here: no tick may start a job in between.
    form.Timer.SetEnabled(false);
    Report("start", Now());

    LARGE_INTEGER t = Now();
    int max_width = 0;
    if (!form.FillTable(max_width)) {
      std::puts("the scratch table did not open");
      return 2;
    }
    Report("fill", t);

    t = Now();
    form.frReport.LoadFromFile(ApplicationFolder() +
                               (max_width > 94 ? "vorta_h.frf" : "vorta_v.frf"));
    if (!form.frReport.PrepareReport()) {
      std::puts("not prepared");
      return 2;
    }
    Report("prepare", t);
    std::printf("pages %d widest %d\n", form.frReport.PreparedPageCount(), max_width);

    t = Now();
    form.frReport.PrintPreparedReport(1);
    Report("print", t);

    t = Now();
    form.DbfTable.Close();
    Report("close", t);
    return 0;
  } catch (const std::exception& e) {
    std::printf("failed: %s\n", e.what());
    return 2;
  }
}
