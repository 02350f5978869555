// Runs the report component over lines read from a file, the way the print
// job runs it, for the script tests and the benchmark:
//   report_tool TEMPLATE LINES COPIES print|preview
// LINES: a text file in the ANSI code page, one record per line. Prints the
// prepared page count; a failure prints its message and exits with 2.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Layout.h"
#include "ReportRig.h"

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw Exception("Cannot open file " + path);
  }
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: report_tool TEMPLATE LINES COPIES print|preview\n");
    return 2;
  }
  try {
    ReportRig rig(ReadLines(argv[2]));
    rig.report.LoadFromFile(argv[1]);
    const std::string mode = argv[4];
    if (mode == "preview") {
      rig.report.ShowReport();
      std::printf("closed, pages %d\n", rig.report.PreparedPageCount());
      return 0;
    }
    if (!rig.report.PrepareReport()) {
      std::fprintf(stderr, "not prepared\n");
      return 2;
    }
    const PreparedReport& r = *rig.report.Prepared();
    std::printf("pages %d font-height %d dpi %d\n", r.PageCount(), r.font_height, r.metrics.dpi_y);
    std::fflush(stdout);
    rig.report.PrintPreparedReport(std::atoi(argv[3]));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
}
