// The dBase III table component over real table files, written the way the
// scratch table is written.
#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "Dbf.h"
#include "DbfHeaderBytes.h"
#include "HeldFile.h"
#include "MakeDBF.h"
#include "SysUtils.h"
#include "TestFiles.h"

namespace {

// A folder with the empty scratch table (field S, 254) and a closed TDbf on it.
class DbfTest : public ::testing::Test {
 protected:
  DbfTest() : table(nullptr, "DbfTable") {
    path = folder / "vorta.dat";
    tCreateDBF definition;
    definition.AddField("S", 'c', 254, 0);
    definition.FileName = path;
    EXPECT_TRUE(definition.WriteFile());
    empty_header = ReadBytes(path);
    table.SetFilePath(folder.Path());
    table.SetTableName("vorta.dat");
  }

  void AppendLines(const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
      table.Append();
      table.FieldByName("S").SetAsString(line);
      table.Post();
    }
  }

  std::vector<std::string> ReadAll() {
    std::vector<std::string> values;
    for (table.First(); !table.Eof(); table.Next()) {
      values.push_back(table.FieldByName("S").AsString());
    }
    return values;
  }

  TempFolder folder;
  std::string path;
  std::string empty_header;
  TDbf table;
};

}  // namespace

TEST_F(DbfTest, ClosedTableHoldsHeaderRecordsAndEndOfFileByte) {
  table.Open();
  ASSERT_TRUE(table.Active());
  EXPECT_EQ(table.RecordCount(), 0);
  const std::string before = TodayBytes();
  AppendLines({"first", "second", "third"});
  EXPECT_EQ(table.RecordCount(), 3);

  const std::string open_bytes = ReadBytes(path);
  EXPECT_EQ(open_bytes.size(), 65u + 3 * 255) << "no end-of-file byte before the close";
  EXPECT_EQ(Le32At(open_bytes, 4), 3u) << "each post counts its record in the header";

  table.Close();
  const std::string after = TodayBytes();
  EXPECT_FALSE(table.Active());
  const std::string bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 831u);
  const size_t starts[] = {65, 320, 575};
  const char* const texts[] = {"first", "second", "third"};
  for (int k = 0; k < 3; ++k) {
    std::string expected = std::string(" ") + texts[k];
    expected.resize(255, ' ');
    EXPECT_EQ(bytes.substr(starts[k], 255), expected) << "record " << k + 1;
  }
  EXPECT_EQ(bytes[830], '\x1A');
  EXPECT_EQ(Le32At(bytes, 4), 3u);
  const std::string date = bytes.substr(1, 3);
  EXPECT_TRUE(date == before || date == after) << "header date is today";
  std::string header = bytes.substr(0, 65);
  header.replace(1, 7, empty_header.substr(1, 7));
  EXPECT_EQ(header, empty_header) << "only the date and the count change in the header";
}

TEST_F(DbfTest, RecordsAreWalkedInOrderAndKeptAcrossOpens) {
  table.Open();
  EXPECT_TRUE(table.Eof()) << "an empty table";
  EXPECT_EQ(table.FieldByName("S").AsString(), "");
  AppendLines({"one", "two", "three"});
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(table.FieldByName("S").AsString(), "three") << "Eof stays on the last record";
  table.Close();

  // An earlier table that still opens keeps its records; new ones follow.
  table.Open();
  EXPECT_EQ(table.RecordCount(), 3);
  EXPECT_FALSE(table.Eof());
  EXPECT_EQ(table.FieldByName("S").AsString(), "one") << "Open stands on the first record";
  AppendLines({"four"});
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"one", "two", "three", "four"}));
  table.Close();
  const std::string bytes = ReadBytes(path);
  EXPECT_EQ(bytes.size(), 65u + 4 * 255 + 1);
  EXPECT_EQ(bytes.back(), '\x1A');
  EXPECT_EQ(Le32At(bytes, 4), 4u);
}

struct FieldCase {
  const char* what;
  std::string value;   // ANSI, as the program sets it
  std::string stored;  // OEM, before the blank padding
  std::string read;    // ANSI, as read back
};

TEST_F(DbfTest, CharacterFieldsAreOemInTheFileAndAnsiInTheProgram) {
  const std::string long_line = std::string(250, 'x') + "ABCDEFGHIJ" + std::string(40, 'y');
  const FieldCase cases[] = {
      {"Cyrillic", "Привет, мир", "\x8F\xE0\xA8\xA2\xA5\xE2\x2C\x20\xAC\xA8\xE0", "Привет, мир"},
      {"Ё, ё and №", "Ёё №", "\xF0\xF1 \xFC", "Ёё №"},
      {"leading blanks stay, trailing go", "  x  ", "  x  ", "  x"},
      {"blanks only read empty", "     ", "", ""},
      {"empty", "", "", ""},
      {"cut at 254", long_line, long_line.substr(0, 254), long_line.substr(0, 254)},
      {"text ends at NUL", std::string("ab\0cd", 5), "ab", "ab"},
  };
  table.Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    table.Append();
    table.FieldByName("S").SetAsString(c.value);
    EXPECT_EQ(table.FieldByName("s").AsString(), c.read) << "before the post";
    table.Post();
    EXPECT_EQ(table.FieldByName("S").AsString(), c.read) << "after the post";
  }
  table.Close();

  const std::string bytes = ReadBytes(path);
  table.Open();
  size_t k = 0;
  for (table.First(); !table.Eof(); table.Next(), ++k) {
    ASSERT_LT(k, std::size(cases));
    SCOPED_TRACE(cases[k].what);
    std::string record = " " + cases[k].stored;
    record.resize(255, ' ');
    EXPECT_EQ(bytes.substr(65 + 255 * k, 255), record);
    EXPECT_EQ(table.FieldByName("S").AsString(), cases[k].read) << "read from the file";
  }
  EXPECT_EQ(k, std::size(cases));
}

TEST_F(DbfTest, FieldsAreFoundByNameInAnyCase) {
  table.Open();
  EXPECT_EQ(&table.FieldByName("s"), &table.FieldByName("S"));
  EXPECT_EQ(table.FieldByName("s").FieldName(), "S");
  try {
    table.FieldByName("T");
    ADD_FAILURE() << "no such field";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Field 'T' not found in table " + path);
  }
}

TEST_F(DbfTest, UseOutsideItsStatesRaises) {
  EXPECT_THROW(table.Append(), EDatabaseError) << "closed";
  EXPECT_THROW(table.FieldByName("S"), EDatabaseError) << "closed";
  EXPECT_THROW(table.Post(), EDatabaseError) << "closed";
  EXPECT_TRUE(table.Eof());
  EXPECT_EQ(table.RecordCount(), 0);
  EXPECT_NO_THROW(table.Close()) << "closing a closed table does nothing";
  EXPECT_EQ(ReadBytes(path), empty_header);

  table.Open();
  EXPECT_THROW(table.Post(), EDatabaseError) << "nothing appended";
  EXPECT_THROW(table.FieldByName("S").SetAsString("x"), EDatabaseError) << "nothing appended";
  EXPECT_EQ(table.RecordCount(), 0);
}

TEST_F(DbfTest, PendingRecordIsPostedByTheNextAppendAndDroppedByClose) {
  table.Open();
  table.Append();
  table.FieldByName("S").SetAsString("posted by the next append");
  table.Append();
  table.FieldByName("S").SetAsString("never posted");
  table.Close();
  table.Open();
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"posted by the next append"}));
}

TEST_F(DbfTest, OpenSharesTheFileForReadingAndWriting) {
  table.Open();
  HANDLE other =
      CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(other, INVALID_HANDLE_VALUE) << "the table is not opened exclusively";
  CloseHandle(other);
  table.Close();

  HeldFile held(path);
  try {
    table.Open();
    ADD_FAILURE() << "opened a table that another process holds without sharing writes";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
  }
  EXPECT_FALSE(table.Active());
}

struct DamageCase {
  const char* what;
  size_t at;
  std::string bytes;  // replaces the header's bytes from `at` on
};

TEST_F(DbfTest, FilesThatAreNotATableRaiseAndLeaveItClosed) {
  const DamageCase cases[] = {
      {"version 0x83 (memo file)", 0, "\x83"},
      {"version 0x30", 0, "\x30"},
      {"index file flag", 28, "\x01"},
      {"a code page of its own", 29, "\x65"},
      {"header length 0", 8, std::string("\0\0", 2)},
      {"record length 0", 10, std::string("\0\0", 2)},
      {"header length without descriptors", 8, std::string("\x21\0", 2)},
      {"header length leaving no room for the terminator", 8, std::string("\x40\0", 2)},
      {"header length past the end of the file", 8, std::string("\x61\0", 2)},
      {"record length too short for the field", 10, std::string("\xFE\0", 2)},
      {"empty field name", 32, std::string("\0", 1)},
      {"type M", 43, "M"},
      {"type in lower case", 43, "c"},
      {"no terminator", 64, " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged = empty_header;
    damaged.replace(c.at, c.bytes.size(), c.bytes);
    WriteBytes(path, damaged);
    try {
      table.Open();
      ADD_FAILURE() << "opened";
    } catch (const EDatabaseError& e) {
      EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
    }
    EXPECT_FALSE(table.Active());
  }

  const std::string shapes[] = {"", empty_header.substr(0, 31), empty_header.substr(0, 64)};
  for (const auto& bytes : shapes) {
    SCOPED_TRACE("a file of " + std::to_string(bytes.size()) + " bytes");
    WriteBytes(path, bytes);
    EXPECT_THROW(table.Open(), EDatabaseError);
    EXPECT_FALSE(table.Active());
  }

  DeleteFileA(path.c_str());
  try {
    table.Open();
    ADD_FAILURE() << "opened a missing file";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
  }
  EXPECT_FALSE(PathExists(path)) << "a missing table is not created";

  WriteBytes(path, empty_header);
  table.Open();
  EXPECT_TRUE(table.Active()) << "the same component opens a sound table afterwards";
}

TEST_F(DbfTest, FolderIsJoinedWithOrWithoutItsBackslash) {
  std::string folder_path = folder.Path();
  folder_path.pop_back();
  table.SetFilePath(folder_path);
  table.Open();
  EXPECT_TRUE(table.Active());
}
