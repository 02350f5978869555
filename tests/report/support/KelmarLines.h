// What the layout tests share: reports shaped like Kelmar's, of an exact
// width, and the text of a laid-out line.
#pragma once

#include <string>
#include <vector>

#include "Layout.h"

// A Kelmar-like line of exactly `width` bytes, Cyrillic included.
inline std::string KelmarLine(int width, int row) {
  std::string line = "|" + std::to_string(row) + " Мука пшеничная в/с ";
  while (static_cast<int>(line.size()) < width - 1) {
    line += static_cast<char>('0' + line.size() % 10);
  }
  return line.substr(0, static_cast<size_t>(width - 1)) + "|";
}

inline std::vector<std::string> KelmarReport(int width, int rows) {
  std::vector<std::string> lines;
  for (int i = 0; i < rows; ++i) {
    lines.push_back(KelmarLine(width, i));
  }
  return lines;
}

inline std::string LineText(const PreparedReport& r, size_t i) {
  return r.text.substr(r.lines[i].offset, r.lines[i].length);
}
