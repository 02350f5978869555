// Reading a dBase III table file's header back in tests: the date of the
// last update as the header stores today's, and its little-endian counts.
#pragma once

#include <windows.h>

#include <string>

// Year since 1900, month, day, as the header stores them.
inline std::string TodayBytes() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {static_cast<char>(now.wYear - 1900), static_cast<char>(now.wMonth),
          static_cast<char>(now.wDay)};
}

// The unsigned 32-bit little-endian number at that offset.
inline unsigned Le32At(const std::string& bytes, size_t at) {
  unsigned value = 0;
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}
