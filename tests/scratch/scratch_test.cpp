// The scratch table filled from Kelmar's report file, as the print job does
// it: the lines read back, the widest line, the closed file, the failures.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbfHeaderBytes.h"
#include "HeldFile.h"
#include "Main.h"
#include "MainFormAccess.h"
#include "SysUtils.h"
#include "TestFiles.h"

namespace {

// What a character that may have no counterpart in the ANSI code page looks
// like after the program's OEM-to-ANSI conversion, the table's conversion to
// OEM for the file and its conversion back to ANSI for the reader.
std::string ThroughTheTable(const std::string& oem) {
  std::string ansi(oem.size(), '\0');
  std::string stored(oem.size(), '\0');
  std::string read(oem.size(), '\0');
  OemToCharBuffA(oem.data(), &ansi[0], static_cast<DWORD>(oem.size()));
  CharToOemBuffA(ansi.data(), &stored[0], static_cast<DWORD>(oem.size()));
  OemToCharBuffA(stored.data(), &read[0], static_cast<DWORD>(oem.size()));
  return read;
}

// A main form whose table points at vorta.dat beside the test program, as
// FormCreate points it, and whose input report file lies in a temp folder.
class FillTableTest : public ::testing::Test {
 protected:
  FillTableTest() : form(nullptr) {
    RemoveScratch();
    TMainFormTestAccess::PlaceScratchTable(form);
    TMainFormTestAccess::SetInput(form, input.Path(), "report.txt");
  }
  ~FillTableTest() override {
    form.DbfTable.Close();
    RemoveScratch();
  }

  static void RemoveScratch() { RemovePath(scratch); }

  // Runs FillTable on a report of these bytes; the records as the report
  // component reads them.
  std::vector<std::string> Fill(const std::string& report, int& max_width) {
    WriteBytes(report_path, report);
    EXPECT_TRUE(form.FillTable(max_width));
    std::vector<std::string> records;
    for (form.DbfTable.First(); !form.DbfTable.Eof(); form.DbfTable.Next()) {
      records.push_back(form.DbfTable.FieldByName("S").AsString());
    }
    EXPECT_EQ(form.DbfTable.RecordCount(), static_cast<int>(records.size()));
    return records;
  }

  static const std::string scratch;
  TempFolder input;
  const std::string report_path = input / "report.txt";
  TMainForm form;
};

const std::string FillTableTest::scratch = ApplicationFolder() + "vorta.dat";

struct ReportCase {
  const char* what;
  std::string bytes;  // as Kelmar writes them, OEM 866
  std::vector<std::string> records;
  int max_width;
};

}  // namespace

TEST_F(FillTableTest, ReportLinesBecomeRecordsAndTheWidestLineIsMeasured) {
  const std::string box_top = "\xC9\xCD\xCD\xCD\xBB";
  const std::string box_row = "\xBA \x8C\xA8\xE0 \xBA";
  const std::string long_line = std::string(150, 'a') + std::string(150, 'b');
  const ReportCase cases[] = {
      {"OEM 866 Cyrillic",
       "\x8F\xE0\xA8\xA2\xA5\xE2\r\n\x8C\xA8\xE0, \xF0\xF1 \xFC 5\r\n",
       {"Привет", "Мир, Ёё № 5"},
       11},
      {"box-drawing characters",
       box_top + "\r\n" + box_row + "\r\n",
       {ThroughTheTable(box_top), ThroughTheTable(box_row)},
       7},
      {"CR-only line ends", "A\rBB\rC", {"A", "BB", "C"}, 2},
      {"LF CR line ends: an empty line between", "AB\n\rCD\n\r", {"AB", "CD"}, 2},
      {"NUL in the middle ends the text",
       std::string("first\r\nsec") + '\0' + "ond line, long and not counted\r\nthird\r\n",
       {"first", "sec"},
       5},
      {"form feed alone", "A\r\n\x0C\r\nB", {"A", "B"}, 1},
      {"form feed beside text",
       "\x0C" + std::string(120, 'H') + "\r\nend\x0C\r\nok\r\n",
       {"ok"},
       2},
      {"line of 100 blanks", std::string(100, ' ') + "\r\nx\r\n", {"x"}, 100},
      {"300-character line", long_line + "\r\n", {long_line.substr(0, 254)}, 300},
      {"line of 0x1A", "\x1A\r\nz\r\n", {"z"}, 1},
      {"leading and trailing blanks", "   indented   \r\n\tTab \r\n", {"   indented", "\tTab"}, 14},
      {"empty file", "", {}, 0},
      {"only blank lines", "\r\n \t \r\n\x1A\x01", {}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int max_width = -1;
    EXPECT_EQ(Fill(c.bytes, max_width), c.records);
    EXPECT_EQ(max_width, c.max_width);
    form.DbfTable.Close();
  }
}

TEST_F(FillTableTest, ClosedTableAfterThreePrintableLines) {
  WriteBytes(report_path, "\x8F\xA5\xE0\xA2\xA0\xEF\r\n\x0C\r\n   \r\nsecond\r\nthird");
  const std::string before = TodayBytes();
  int max_width = 0;
  ASSERT_TRUE(form.FillTable(max_width));
  form.DbfTable.Close();
  const std::string after = TodayBytes();

  const std::string bytes = ReadBytes(scratch);
  ASSERT_EQ(bytes.size(), 831u);
  const char* const stored[] = {"\x8F\xA5\xE0\xA2\xA0\xEF", "second", "third"};
  for (int k = 0; k < 3; ++k) {
    std::string record = std::string(" ") + stored[k];
    record.resize(255, ' ');
    EXPECT_EQ(bytes.substr(65 + 255 * k, 255), record) << "record " << k + 1 << " in OEM";
  }
  EXPECT_EQ(bytes[830], '\x1A');
  EXPECT_EQ(Le32At(bytes, 4), 3u) << "RecordCount";
  const std::string date = bytes.substr(1, 3);
  EXPECT_TRUE(date == before || date == after) << "Date is the day of the job";
  EXPECT_EQ(bytes.substr(8, 4), std::string("\x41\x00\xFF\x00", 4));
  EXPECT_EQ(bytes.substr(32, 12), std::string("S\0\0\0\0\0\0\0\0\0\0C", 12));
}

TEST_F(FillTableTest, EarlierRecordsAreReplacedByTheNextJob) {
  int max_width = 0;
  EXPECT_EQ(Fill("one\r\ntwo\r\nthree\r\n", max_width).size(), 3u);
  form.DbfTable.Close();
  EXPECT_EQ(Fill("four\r\n", max_width), std::vector<std::string>{"four"});
  form.DbfTable.Close();
  EXPECT_EQ(ReadBytes(scratch).size(), 65u + 255 + 1);
}

TEST_F(FillTableTest, ReportThatCannotBeOpenedRaisesAndLeavesTheTableAlone) {
  int max_width = 0;
  Fill("earlier job\r\n", max_width);
  form.DbfTable.Close();
  const std::string earlier = ReadBytes(scratch);

  WriteBytes(report_path, "a much wider line than before\r\n");
  {
    HeldFile kelmar(report_path);
    // Left open, as after a job that ended by an exception: not even closed.
    form.DbfTable.Open();
    max_width = -1;
    try {
      form.FillTable(max_width);
      ADD_FAILURE() << "a report held open for writing was read";
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message(), "Cannot open file " + report_path);
    }
    EXPECT_EQ(max_width, 0);
    EXPECT_TRUE(form.DbfTable.Active());
    form.DbfTable.Close();
  }
  std::string closed_again = earlier;
  closed_again.replace(1, 3, ReadBytes(scratch).substr(1, 3));  // the close sets today's date
  EXPECT_EQ(ReadBytes(scratch), closed_again) << "the records are those of the earlier job";

  const std::string missing = input / "gone.txt";
  TMainFormTestAccess::SetInput(form, input.Path(), "gone.txt");
  try {
    form.FillTable(max_width);
    ADD_FAILURE() << "a missing report was read";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file " + missing);
  }
  EXPECT_FALSE(form.DbfTable.Active());
  EXPECT_EQ(ReadBytes(scratch), closed_again);
}

TEST_F(FillTableTest, ScratchTableThatCannotBeWrittenOrOpenedGivesFalse) {
  const std::string report = "line one\r\nline two\r\n";
  int max_width = 0;

  // A folder where the table should be: neither written nor opened.
  ASSERT_TRUE(CreateDirectoryA(scratch.c_str(), nullptr));
  WriteBytes(report_path, report);
  max_width = -1;
  bool open = true;
  EXPECT_NO_THROW(open = form.FillTable(max_width));
  EXPECT_FALSE(open);
  EXPECT_FALSE(form.DbfTable.Active());
  EXPECT_EQ(max_width, 0) << "no line is measured";
  EXPECT_EQ(ReadBytes(report_path), report) << "the report is left as it was";
  ASSERT_TRUE(RemoveDirectoryA(scratch.c_str()));

  // A sound earlier table held by another program that lets others only
  // read it: only the sharing stands in the way.
  Fill("earlier job\r\n", max_width);
  form.DbfTable.Close();
  const std::string earlier = ReadBytes(scratch);
  WriteBytes(report_path, report);
  {
    HeldFile other(scratch);
    max_width = -1;
    EXPECT_NO_THROW(open = form.FillTable(max_width));
    EXPECT_FALSE(open);
    EXPECT_FALSE(form.DbfTable.Active());
    EXPECT_EQ(max_width, 0);
  }
  EXPECT_EQ(ReadBytes(scratch), earlier);
  EXPECT_EQ(ReadBytes(report_path), report);
}

TEST(OemToAnsiString, ConvertsByteForByteAndKeepsTheLength) {
  EXPECT_EQ(OemToAnsiString(""), "");
  EXPECT_EQ(OemToAnsiString("\x8F\xE0\xA8\xA2\xA5\xE2 ok \xF0\xFC"), "Привет ok Ё№");
  const std::string with_nul("\x80\0\x81", 3);
  EXPECT_EQ(OemToAnsiString(with_nul), std::string("А\0Б", 3));
  std::string all;
  for (int b = 1; b < 256; ++b) {
    all += static_cast<char>(b);
  }
  EXPECT_EQ(OemToAnsiString(all).size(), all.size());
}
