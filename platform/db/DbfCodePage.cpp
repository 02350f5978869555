// Code-page conversion of character fields through the system's tables.
#include "DbfCodePage.h"

#include <windows.h>

namespace {

bool CodePagesDiffer() {
  return GetOEMCP() != GetACP();
}

}  // namespace

std::string AnsiToOemText(const std::string& text) {
  std::string result = text;
  if (!text.empty() && CodePagesDiffer()) {
    CharToOemBuffA(text.data(), &result[0], static_cast<DWORD>(text.size()));
  }
  return result;
}

std::string OemToAnsiText(const std::string& text) {
  std::string result = text;
  if (!text.empty() && CodePagesDiffer()) {
    OemToCharBuffA(text.data(), &result[0], static_cast<DWORD>(text.size()));
  }
  return result;
}
