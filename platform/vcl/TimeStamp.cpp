// Log time stamps from the local clock and the regional settings.
#include "TimeStamp.h"

#include <cstdio>

std::string FormatTimeStamp(const SYSTEMTIME& time, char separator) {
  char text[32];
  const int length =
      std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d%c%02d%c%02d", time.wDay, time.wMonth,
                    time.wYear, time.wHour, separator, time.wMinute, separator, time.wSecond);
  return std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
}

char TimeSeparator() {
  // The setting may be up to four characters long; the stamp takes the first.
  char buffer[8] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, buffer, sizeof buffer) == 0 ||
      buffer[0] == '\0') {
    return ':';
  }
  return buffer[0];
}

std::string NowTimeStamp() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return FormatTimeStamp(now, TimeSeparator());
}
