// A string list loaded from a text file, split into lines as Kelmar's report
// files need it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes.h"
#include "HeldFile.h"
#include "SysUtils.h"
#include "TestFiles.h"

namespace {

// Copies the list into a vector, which the test macros can compare and print in full.
std::vector<std::string> Lines(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) {
    lines.push_back(list[i]);
  }
  return lines;
}

// Writes the bytes to the same file name each time and loads them into a new list, so no lines
// carry over between cases.
std::vector<std::string> LoadLines(const TempFolder& folder, const std::string& bytes) {
  const std::string path = folder / "report.txt";
  WriteBytes(path, bytes);
  TStringList list;
  list.LoadFromFile(path);
  return Lines(list);
}

struct SplitCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

// The explicit length keeps bytes after a NUL; a string made from the bare literal would stop at
// the first one and the NUL cases would test nothing.
std::string Bytes(const char* data, size_t size) {
  return std::string(data, size);
}

}  // namespace

TEST(StringList, FileIsSplitIntoLines) {
  // A CR followed directly by LF is one line end, any other CR or LF is one by itself. In
  // "A\r\r\nB" the first CR ends "A" and the pair after it ends an empty line. A line end closes a
  // line and does not open one, so "A\r\nB\r\n" has two lines.
  const SplitCase cases[] = {
      {"CR LF, CR and LF each end a line", "A\r\nB\rC\nD", {"A", "B", "C", "D"}},
      {"LF CR: two line ends", "A\n\rB", {"A", "", "B"}},
      {"CR CR LF: two line ends", "A\r\r\nB", {"A", "", "B"}},
      {"final line end adds no line", "A\r\nB\r\n", {"A", "B"}},
      {"final CR", "A\r", {"A"}},
      {"final LF CR", "A\n\r", {"A", ""}},
      {"empty file", "", {}},
      {"only a line end", "\r\n", {""}},
      {"empty lines", "\n\n\r\n", {"", "", ""}},
      {"NUL ends the text", Bytes("ab\0c\nd", 6), {"ab"}},
      {"NUL first", Bytes("\0abc\r\n", 6), {}},
      {"NUL right after a line end", Bytes("ab\r\n\0cd", 7), {"ab"}},
      {"other bytes are text", "\x1A\x0C\t \xC4\xB3\xFF", {"\x1A\x0C\t \xC4\xB3\xFF"}},
      {"blanks kept at both ends", "  x  \r\n", {"  x  "}},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadLines(folder, c.bytes), c.lines);
    TStringList list;
    // The same bytes go through SetText, so loading from a file and setting the text must split
    // alike.
    list.SetText(c.bytes);
    EXPECT_EQ(Lines(list), c.lines) << "SetText";
  }
}

TEST(StringList, LoadingReplacesTheLinesAndReadsLargeFilesWhole) {
  TempFolder folder;
  // Several read buffers' worth, with a line end straddling the buffers.
  std::string bytes;
  std::vector<std::string> expected;
  for (int i = 0; i < 20000; ++i) {
    expected.push_back(std::string(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26)));
    bytes += expected.back() + "\r\n";
  }
  // One long line with no line end after it. With it the file comes to 1299289 bytes.
  expected.push_back(std::string(300000, 'z'));
  bytes += expected.back();
  const std::string path = folder / "big.txt";
  WriteBytes(path, bytes);
  TStringList list;
  // Must be gone after loading; otherwise it would stand before the expected lines.
  list.Add("earlier line");
  list.LoadFromFile(path);
  EXPECT_EQ(Lines(list), expected);
}

TEST(StringList, FileThatCannotBeOpenedRaisesEFOpenErrorWithThePath) {
  TempFolder folder;
  // The folder in this path does not exist either, which is a different error for Windows than a
  // missing file in an existing folder.
  const std::string missing = folder / "нет\\report.txt";
  const std::string held = folder / "held.txt";
  WriteBytes(held, "line\r\n");

  // Three ways to fail: a missing folder, a missing file, and a path that is a folder itself. The
  // message has the same form for each.
  const std::string paths[] = {missing, folder / "gone.txt", folder.Path()};
  for (const auto& path : paths) {
    TStringList list;
    try {
      list.LoadFromFile(path);
      ADD_FAILURE() << "no exception for " << path;
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message(), "Cannot open file " + path);
    }
  }

  // Declared after the loop and kept until the test ends, so the file is still held during the
  // load below.
  HeldFile writer(held);
  TStringList list;
  try {
    list.LoadFromFile(held);
    ADD_FAILURE() << "a file held open for writing by another process was loaded";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file " + held);
  }
  // The list was new, so a count of zero shows that the failed load left no lines in it.
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, OthersMayReadButNotWriteAlongside) {
  TempFolder folder;
  const std::string path = folder / "report.txt";
  WriteBytes(path, "A\r\nB");
  // A reader that lets others read and write does not stand in the way.
  HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  TStringList list;
  EXPECT_NO_THROW(list.LoadFromFile(path));
  EXPECT_EQ(list.Count(), 2);
  // Closed before the next part, so that only the writer's handle can cause the refusal there.
  CloseHandle(reader);

  // A writer within this process that shares everything is refused as well:
  // the load does not share write access.
  HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  // Windows checks sharing in both directions: the writer allows the reading, but the load does
  // not allow the write access already in use.
  EXPECT_THROW(list.LoadFromFile(path), EFOpenError);
  CloseHandle(writer);
}
