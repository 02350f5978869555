// The time stamp of the program's log lines: "dd.mm.yyyy hh:nn:ss", 24-hour
// clock, whole seconds, the regional time separator between the time's parts.
#pragma once

#include <windows.h>

#include <string>

// The stamp of `time` with `separator` between hours, minutes and seconds.
std::string FormatTimeStamp(const SYSTEMTIME& time, char separator);
// The first character of the user's regional time separator; ':' when the
// setting cannot be read or is empty.
char TimeSeparator();
// The stamp of the local time now, with the regional time separator.
std::string NowTimeStamp();
