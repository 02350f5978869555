// Code-page conversion of character fields through the system's tables.
#include "DbfCodePage.h"

#include <windows.h>

namespace {

bool CodePagesDiffer() {
  return GetOEMCP() != GetACP();
}

}  // namespace

// The ANSI forms of both calls convert in place when source and target are
// the same buffer.
void AnsiToOemInPlace(char* text, std::size_t length) {
  if (length > 0 && CodePagesDiffer()) {
    CharToOemBuffA(text, text, static_cast<DWORD>(length));
  }
}

void OemToAnsiInPlace(char* text, std::size_t length) {
  if (length > 0 && CodePagesDiffer()) {
    OemToCharBuffA(text, text, static_cast<DWORD>(length));
  }
}
