// The time stamp that begins every log line.
#include <windows.h>

#include <gtest/gtest.h>

#include "TimeStamp.h"

namespace {

// Fields without a parameter, such as wDayOfWeek, stay zero through the empty initializer.
SYSTEMTIME
At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD milliseconds) {
  SYSTEMTIME t = {};
  t.wYear = year;
  t.wMonth = month;
  t.wDay = day;
  t.wHour = hour;
  t.wMinute = minute;
  t.wSecond = second;
  t.wMilliseconds = milliseconds;
  return t;
}

struct StampCase {
  SYSTEMTIME time;
  char separator;
  const char* expected;
};

}  // namespace

// The separator stands only between the parts of the time; the date keeps its dots. Milliseconds
// are dropped, not rounded: 59 seconds and 500 milliseconds must still read 59, or the stamp would
// move into the year 2000.
TEST(TimeStamp, DayMonthYearAndTwentyFourHourTime) {
  const StampCase cases[] = {
      {At(2001, 3, 5, 14, 7, 9, 0), ':', "05.03.2001 14:07:09"},
      {At(2024, 1, 1, 0, 0, 0, 999), ':', "01.01.2024 00:00:00"},
      {At(1999, 12, 31, 23, 59, 59, 500), ':', "31.12.1999 23:59:59"},
      {At(2010, 10, 20, 9, 5, 1, 0), '.', "20.10.2010 09.05.01"},
      {At(2010, 10, 20, 21, 5, 1, 0), '-', "20.10.2010 21-05-01"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatTimeStamp(c.time, c.separator), c.expected);
  }
}
