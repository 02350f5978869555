// WriteLog against a real vorta.log beside the test program.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "HeldFile.h"
#include "Main.h"
#include "SysUtils.h"
#include "TestFiles.h"

namespace {

// Ten characters of date, a blank and eight of time, as in "01.01.2001 10:00:00"; every field
// keeps its leading zero.
const size_t StampLength = 19;

// Seconds since the year 1601 of a local time, whole seconds.
ULONGLONG SecondsOf(const SYSTEMTIME& time) {
  SYSTEMTIME whole = time;
  // A stamp has no milliseconds. Left in, a call begun at 10:00:00.700 would seem later than its
  // own stamp of 10:00:00.
  whole.wMilliseconds = 0;
  FILETIME file_time;
  EXPECT_TRUE(SystemTimeToFileTime(&whole, &file_time));
  ULARGE_INTEGER value;
  value.LowPart = file_time.dwLowDateTime;
  value.HighPart = file_time.dwHighDateTime;
  // A FILETIME counts units of 100 nanoseconds, ten million to the second.
  return value.QuadPart / 10000000;
}

// The local time a "dd.mm.yyyy hh:nn:ss" stamp stands for, with `separator`
// between the parts of the time; false when the text is no such stamp.
bool ParseStamp(const std::string& text, char separator, SYSTEMTIME& time) {
  // sscanf ignores what follows the last field, so only this check refuses trailing text.
  if (text.size() != StampLength) {
    return false;
  }
  unsigned day, month, year, hour, minute, second;
  char dot1, dot2, blank, sep1, sep2;
  if (std::sscanf(text.c_str(), "%2u%c%2u%c%4u%c%2u%c%2u%c%2u", &day, &dot1, &month, &dot2, &year,
                  &blank, &hour, &sep1, &minute, &sep2, &second) != 11 ||
      dot1 != '.' || dot2 != '.' || blank != ' ' || sep1 != separator || sep2 != separator ||
      hour > 23) {
    return false;
  }
  time = {};
  time.wDay = static_cast<WORD>(day);
  time.wMonth = static_cast<WORD>(month);
  time.wYear = static_cast<WORD>(year);
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  time.wSecond = static_cast<WORD>(second);
  FILETIME unused;
  // The conversion fails for a date or time that does not exist, such as 31.02, so its result
  // completes the check.
  return SystemTimeToFileTime(&time, &unused) != 0;
}

char RegionalTimeSeparator() {
  char buffer[8] = {};
  // The returned length includes the closing null, so more than 1 means that there is at least one
  // character.
  EXPECT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, buffer, sizeof buffer), 1);
  return buffer[0];
}

// Each test starts with no log and a fresh form that has no owner, so the fixture itself releases
// it. Tests put content in place with WriteBytes, then let WriteAndSplit add a line and compare
// what stood before it.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RemoveLog();
    form_ = std::make_unique<TMainForm>(nullptr);
  }
  void TearDown() override {
    form_.reset();
    RemoveLog();
  }

  static void RemoveLog() {
    RemovePath(path_);
    ASSERT_FALSE(PathExists(path_));
  }

  // Writes one line and checks its form: a stamp of the local time of the
  // call, " - ", the message, CR LF. Gives the file's content before it.
  std::string WriteAndSplit(const std::string& message) {
    SYSTEMTIME before;
    SYSTEMTIME after;
    // The clock is read on both sides of the call because the second may change during it: between
    // 10:00:00.900 and 10:00:01.050, a stamp of either second is right.
    GetLocalTime(&before);
    EXPECT_TRUE(form_->WriteLog(message)) << message;
    GetLocalTime(&after);

    const std::string content = ReadBytes(path_);
    const std::string tail = " - " + message + "\r\n";
    const size_t line_length = StampLength + tail.size();
    // The length is compared first, so that the subtractions below cannot wrap around. An ASSERT
    // cannot be used here, because the function returns a value.
    if (content.size() < line_length ||
        content.compare(content.size() - tail.size(), tail.size(), tail) != 0) {
      ADD_FAILURE() << "the file does not end with the message's line: " << content;
      return content;
    }
    const size_t line_start = content.size() - line_length;
    const std::string stamp = content.substr(line_start, StampLength);
    SYSTEMTIME stamped;
    if (!ParseStamp(stamp, RegionalTimeSeparator(), stamped)) {
      ADD_FAILURE() << "not a time stamp: \"" << stamp << '"';
    } else {
      EXPECT_LE(SecondsOf(before), SecondsOf(stamped)) << stamp;
      EXPECT_LE(SecondsOf(stamped), SecondsOf(after)) << stamp;
    }
    return content.substr(0, line_start);
  }

  static const std::string path_;
  std::unique_ptr<TMainForm> form_;
};

const std::string LogTest::path_ = ApplicationFolder() + "vorta.log";

}  // namespace

TEST_F(LogTest, FirstCallCreatesTheFileWithOneLine) {
  EXPECT_EQ(WriteAndSplit("Не найден шаблон отчёта"), "");
}

TEST_F(LogTest, LinesAreAppendedAfterTheContent) {
  WriteBytes(path_, "01.01.2001 10:00:00 - first\r\nno line end");
  // No line end is supplied for an unfinished last line: the new stamp follows "no line end"
  // directly.
  EXPECT_EQ(WriteAndSplit("second"), "01.01.2001 10:00:00 - first\r\nno line end");
  const std::string two_lines = ReadBytes(path_);
  EXPECT_EQ(WriteAndSplit("third"), two_lines);
}

TEST_F(LogTest, MessagesAreWrittenAsPassed) {
  const char* const messages[] = {"", "two\r\nlines", "  blanks kept  ", "Путь C:\\Отчёт.txt"};
  for (const char* message : messages) {
    // The file grows from message to message; before the first one it does not exist, which counts
    // as empty content.
    const std::string before = PathExists(path_) ? ReadBytes(path_) : "";
    EXPECT_EQ(WriteAndSplit(message), before) << '"' << message << '"';
  }
}

TEST_F(LogTest, EndOfFileMarkNearTheEndIsCutAway) {
  struct CutCase {
    const char* what;
    std::string content;
    std::string kept;
  };
  const std::string a100(100, 'a');
  const std::string b200(200, 'b');
  // The boundary cases turn on the last 128 bytes. With 200 + 1 + 127 bytes they start at offset
  // 200, on the mark, and the file is cut there; one more byte moves the start to 201 and the mark
  // stays. In the last case they start at 177 of 305, past the mark at 100, so the cut falls at
  // 301.
  const CutCase cases[] = {
      {"mark at the end", "line\r\n\x1A", "line\r\n"},
      {"cut at the first of two marks", "one\x1Atwo\x1Athree", "one"},
      {"a file of only the mark", "\x1A", ""},
      {"an empty file", "", ""},
      {"128 bytes searched whole", "\x1A" + std::string(127, 'c'), ""},
      {"mark 128 bytes from the end", b200 + "\x1A" + std::string(127, 'c'), b200},
      {"mark 129 bytes from the end stays", b200 + "\x1A" + std::string(128, 'c'),
       b200 + "\x1A" + std::string(128, 'c')},
      {"first mark within the last 128", a100 + "\x1A" + b200 + "\x1A" + "x\x1A" + "y",
       a100 + "\x1A" + b200},
  };
  for (const auto& c : cases) {
    WriteBytes(path_, c.content);
    EXPECT_EQ(WriteAndSplit("after the cut"), c.kept) << c.what;
  }
}

TEST_F(LogTest, FailedOpenReturnsFalseAndALaterCallWrites) {
  // A folder of that name cannot be opened as a file. It has to go before the ordinary file below
  // can take its place.
  ASSERT_TRUE(CreateDirectoryA(path_.c_str(), nullptr));
  EXPECT_FALSE(form_->WriteLog("lost")) << "a folder named vorta.log";
  ASSERT_TRUE(RemoveDirectoryA(path_.c_str()));

  const std::string before = "01.01.2001 10:00:00 - kept\r\n";
  WriteBytes(path_, before);
  {
    // The block ends the hold before the content is compared and the log written again.
    HeldFile held(path_);
    EXPECT_FALSE(form_->WriteLog("lost")) << "held open for writing by another program";
  }
  EXPECT_EQ(ReadBytes(path_), before);
  EXPECT_EQ(WriteAndSplit("written again"), before);
}

TEST_F(LogTest, ReadersMayKeepTheLogOpenButNotWriters) {
  WriteBytes(path_, "old\r\n");
  {
    // The reader must share writing, or its own handle would make the log's open for writing fail.
    HANDLE reader = CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(WriteAndSplit("while read"), "old\r\n");
    CloseHandle(reader);
  }
  {
    // This handle shares both reading and writing, so the refusal comes from WriteLog's own open,
    // which does not tolerate another writer.
    HANDLE writer = CreateFileA(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    const std::string content = ReadBytes(path_);
    EXPECT_FALSE(form_->WriteLog("lost")) << "another writer, even one that shares writing";
    CloseHandle(writer);
    EXPECT_EQ(ReadBytes(path_), content);
  }
}
