// fill_scratch REPORT: fills vorta.dat beside this program from the report
// file REPORT as a print job does (FillTable, then the table closed) and
// prints the widest line. Exit 0 when the table was filled, 1 when it did
// not open, 2 when FillTable raised (its message is printed).
#include <cstdio>
#include <string>

#include "Main.h"
#include "MainFormAccess.h"
#include "SysUtils.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::puts("usage: fill_scratch REPORT");
    return 3;
  }
  try {
    TMainForm form(nullptr);
    TMainFormTestAccess::PlaceScratchTable(form);
    const std::string report = argv[1];
    const std::string folder = ExtractFilePath(report);
    TMainFormTestAccess::SetInput(form, folder, report.substr(folder.size()));
    int max_width = 0;
    const bool open = form.FillTable(max_width);
    form.DbfTable.Close();
    std::printf("MaxWidth %d\n", max_width);
    return open ? 0 : 1;
  } catch (const std::exception& e) {
    std::printf("%s\n", e.what());
    return 2;
  }
}
