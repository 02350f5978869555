// The dBase III table component over real table files, written the way the
// scratch table is written.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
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
  // One field makes a header of 32 * 1 + 33 = 65 bytes, and with no records that is the whole
  // file. empty_header keeps those bytes as the reference that later checks compare with and
  // damage. The table is given its folder and name but stays closed, so each test decides when to
  // open it.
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

  // Posts every line as its own record. The table must be open; the records may still wait in
  // memory when this returns.
  void AppendLines(const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
      table.Append();
      table.FieldByName("S").SetAsString(line);
      table.Post();
    }
  }

  // First also writes out records still waiting, so the walk covers everything posted so far. It
  // leaves the table at Eof, standing on the last record.
  std::vector<std::string> ReadAll() {
    std::vector<std::string> values;
    for (table.First(); !table.Eof(); table.Next()) {
      values.push_back(table.FieldByName("S").AsString());
    }
    return values;
  }

  // Members are destroyed in reverse order, so the table goes before the folder that holds its
  // file.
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
  // The date is taken before and after the writing, so a run that passes midnight still matches
  // one of the two.
  const std::string before = TodayBytes();
  AppendLines({"first", "second", "third"});
  EXPECT_EQ(table.RecordCount(), 3);

  // Posted records reach the file in blocks; a flush writes them.
  table.Flush();
  const std::string open_bytes = ReadBytes(path);
  // A record is 1 flag byte plus 254 bytes of text, 255 in all, so three records end at 65 + 765 =
  // 830.
  EXPECT_EQ(open_bytes.size(), 65u + 3 * 255) << "no end-of-file byte before the close";
  EXPECT_EQ(Le32At(open_bytes, 4), 3u) << "the flush counts the posted records in the header";

  table.Close();
  const std::string after = TodayBytes();
  EXPECT_FALSE(table.Active());
  const std::string bytes = ReadBytes(path);
  // The 830 bytes seen after the flush plus the end-of-file byte that Close adds, which therefore
  // stands at offset 830.
  ASSERT_EQ(bytes.size(), 831u);
  // Record k, counted from 0, starts at 65 + 255 * k: 65, 320, 575.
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
  // Bytes 1 to 7 are the three date bytes and the four bytes of the record count. Putting the old
  // ones back leaves every other header byte to be compared.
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
  // The table stands on the first record here, yet the new record must go behind the third and not
  // over the first.
  AppendLines({"four"});
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"one", "two", "three", "four"}));
  table.Close();
  const std::string bytes = ReadBytes(path);
  // 65 + 1020 + 1 = 1086: there is one end-of-file byte, so the one left by the first close was
  // overwritten by the fourth record.
  EXPECT_EQ(bytes.size(), 65u + 4 * 255 + 1);
  EXPECT_EQ(bytes.back(), '\x1A');
  EXPECT_EQ(Le32At(bytes, 4), 4u);
}

namespace {

// "record 1", "record 2", ...: lines that tell where they stood.
std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int k = 1; k <= count; ++k) {
    lines.push_back("record " + std::to_string(k));
  }
  return lines;
}

// The record as the file holds it: the live flag, the text, blanks.
std::string RecordBytes(const std::string& text) {
  // The leading blank is the flag of a live record; resize then pads to the full 255 bytes, so
  // "one" becomes a blank, the text and 251 blanks.
  std::string record = " " + text;
  record.resize(255, ' ');
  return record;
}

// The records that the file's header counts are all in the file, right
// after the header, in order, and nothing follows them; a header that counts
// records bears today's date.
void ExpectHeaderCountsTheFile(const std::string& bytes, const std::vector<std::string>& lines) {
  // For use while the table is open: after Close the file has one byte more and the size check
  // would fail. An ASSERT that fails here ends this helper but not the test that called it.
  ASSERT_GE(bytes.size(), 65u);
  const unsigned count = Le32At(bytes, 4);
  EXPECT_EQ(bytes.size(), 65u + 255 * count) << "the header counts what the file holds";
  // Keeps lines[k] below within the vector when the header counts more records than were posted.
  ASSERT_LE(count, lines.size());
  for (unsigned k = 0; k < count; ++k) {
    ASSERT_EQ(bytes.substr(65 + 255 * k, 255), RecordBytes(lines[k])) << "record " << k + 1;
  }
  // With a count of 0 the header may still bear the date it was created with, 95-12-28, so the
  // date is not checked then.
  if (count > 0) {
    EXPECT_EQ(bytes.substr(1, 3), TodayBytes()) << "the header's date, set with the count";
  }
}

}  // namespace

TEST_F(DbfTest, PostedRecordsReachTheFileWithTheHeaderAtEachFlush) {
  // A way to make the table write out its waiting records, run twice per round: after two posts
  // and again after three more.
  struct Trigger {
    const char* what;
    std::function<void(TDbf&)> run;
  };
  const Trigger triggers[] = {
      {"Flush", [](TDbf& t) { t.Flush(); }},
      {"First, before it reads", [](TDbf& t) { t.First(); }},
      {"Next, before it reads",
       [](TDbf& t) {
         t.First();
         t.Next();
       }},
  };
  for (const auto& trigger : triggers) {
    SCOPED_TRACE(trigger.what);
    // Each round starts from an empty table. The round before has closed its table, so the file
    // can be replaced.
    WriteBytes(path, empty_header);
    table.Open();
    const std::vector<std::string> lines = NumberedLines(5);
    AppendLines({lines[0], lines[1]});
    trigger.run(table);
    std::string bytes = ReadBytes(path);
    EXPECT_EQ(Le32At(bytes, 4), 2u);
    ExpectHeaderCountsTheFile(bytes, lines);

    // Appended after the reads: the next flush adds them and counts them.
    AppendLines({lines[2], lines[3], lines[4]});
    // RecordCount includes posted records that may still wait in memory, whatever the header in
    // the file says at this point.
    EXPECT_EQ(table.RecordCount(), 5);
    trigger.run(table);
    bytes = ReadBytes(path);
    EXPECT_EQ(Le32At(bytes, 4), 5u);
    ExpectHeaderCountsTheFile(bytes, lines);
    table.Close();
  }
}

TEST_F(DbfTest, AFullBufferIsWrittenWithoutAFlush) {
  // Several buffers' worth: the file grows while records are posted, and
  // whatever it holds at any moment is counted by its header.
  const std::vector<std::string> lines = NumberedLines(5000);
  table.Open();
  unsigned seen = 0;
  // 5000 is a multiple of 500, so the last batch starts at 4500 and ends exactly at lines.end().
  for (size_t k = 0; k < lines.size(); k += 500) {
    AppendLines(std::vector<std::string>(lines.begin() + k, lines.begin() + k + 500));
    const std::string bytes = ReadBytes(path);
    ExpectHeaderCountsTheFile(bytes, lines);
    // The count in the file may stand still between batches but must not fall. How many records a
    // buffer takes is left open; the test requires just that some were written before the first
    // flush.
    EXPECT_GE(Le32At(bytes, 4), seen) << "after " << k + 500 << " posts";
    seen = Le32At(bytes, 4);
  }
  EXPECT_GT(seen, 0u) << "5000 records do not all wait in memory";
  // ReadAll begins with First, which writes the rest. That is why the header must count all 5000
  // afterwards.
  EXPECT_EQ(ReadAll(), lines) << "the records that waited follow those written";
  const std::string bytes = ReadBytes(path);
  ExpectHeaderCountsTheFile(bytes, lines);
  EXPECT_EQ(Le32At(bytes, 4), 5000u);
}

// 3000 records are 765,000 bytes, meant to be more than one read-ahead block holds. The table
// stays open while the file is changed behind it, so a walk that reused old blocks would return
// the old text.
TEST_F(DbfTest, WalkReadsAheadAcrossBlocksAndFirstSeesTheFileAnew) {
  const std::vector<std::string> lines = NumberedLines(3000);
  table.Open();
  AppendLines(lines);
  table.Close();
  table.Open();
  EXPECT_EQ(ReadAll(), lines) << "a walk over many read-ahead blocks";

  // Another program changes a record in a block already read; the next walk
  // starts with First and reads it as the file has it now.
  const size_t changed = 1500;
  // The table still has the file open for reading and writing, so this open must share both or
  // Windows refuses it.
  HANDLE other =
      CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  const std::string record = RecordBytes("changed");
  // On a handle opened without FILE_FLAG_OVERLAPPED, the structure just gives the position for a
  // write that still completes before the call returns. Index 1500 is the 1501st record, at 65 +
  // 255 * 1500 = 382565.
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(65 + 255 * changed);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(other, record.data(), 255, &written, &at));
  CloseHandle(other);
  std::vector<std::string> expected = lines;
  expected[changed] = "changed";
  EXPECT_EQ(ReadAll(), expected);

  // Walking from the start to near the end, then appending and walking on
  // past the records that were read ahead.
  table.First();
  // First stands on record 1, so 2990 steps lead to record 2991, with nine more behind it that may
  // already have been read ahead.
  for (int k = 0; k < 2990; ++k) {
    table.Next();
  }
  EXPECT_EQ(table.FieldByName("S").AsString(), "record 2991");
  AppendLines({"appended after reads"});
  expected.push_back("appended after reads");
  EXPECT_EQ(ReadAll(), expected);
  table.Close();
  const std::string bytes = ReadBytes(path);
  EXPECT_EQ(bytes.size(), 65u + 3001 * 255 + 1);
  EXPECT_EQ(Le32At(bytes, 4), 3001u);
}

// One text in its three forms. stored and read can differ from value because of the code page, the
// cut at the field's length and the loss of trailing blanks.
struct FieldCase {
  const char* what;
  std::string value;   // ANSI, as the program sets it
  std::string stored;  // OEM, before the blank padding
  std::string read;    // ANSI, as read back
};

TEST_F(DbfTest, CharacterFieldsAreOemInTheFileAndAnsiInTheProgram) {
  // 300 characters: the cut at 254 falls after "ABCD", so a cut one place off ends in another
  // letter and is noticed. In the table below, the text with a NUL needs its explicit length of 5,
  // or the string would already end at "ab".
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
    // Read from the record being built, which must already be cut, converted and trimmed like one
    // from the file.
    EXPECT_EQ(table.FieldByName("s").AsString(), c.read) << "before the post";
    table.Post();
    EXPECT_EQ(table.FieldByName("S").AsString(), c.read) << "after the post";
  }
  table.Close();

  // Taken after Close, when every record is in the file, and compared below with what the reopened
  // table reads.
  const std::string bytes = ReadBytes(path);
  table.Open();
  size_t k = 0;
  for (table.First(); !table.Eof(); table.Next(), ++k) {
    // Stops at a surplus record before cases[k] would run past the array; the check after the loop
    // catches missing ones.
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
  // Compares addresses: both spellings must give the same field object, not two equal ones.
  EXPECT_EQ(&table.FieldByName("s"), &table.FieldByName("S"));
  EXPECT_EQ(table.FieldByName("s").FieldName(), "S");
  try {
    table.FieldByName("T");
    ADD_FAILURE() << "no such field";
  } catch (const EDatabaseError& e) {
    // The message quotes the name as the caller wrote it and the full path of the table.
    EXPECT_EQ(e.Message(), "Field 'T' not found in table " + path);
  }
}

TEST_F(DbfTest, UseOutsideItsStatesRaises) {
  EXPECT_THROW(table.Append(), EDatabaseError) << "closed";
  EXPECT_THROW(table.FieldByName("S"), EDatabaseError) << "closed";
  EXPECT_THROW(table.Post(), EDatabaseError) << "closed";
  // Eof holds on a closed table, so a loop of the form "until Eof" does not run on one.
  EXPECT_TRUE(table.Eof());
  EXPECT_EQ(table.RecordCount(), 0);
  EXPECT_NO_THROW(table.Close()) << "closing a closed table does nothing";
  // None of the refused calls, nor Close, has changed a byte of the file.
  EXPECT_EQ(ReadBytes(path), empty_header);

  table.Open();
  EXPECT_THROW(table.Post(), EDatabaseError) << "nothing appended";
  // A field can be set only between Append and Post; on an open table without a pending record it
  // raises.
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
  // Reopening drops whatever the component held in memory, so the records read next come from the
  // file.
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

  // Holds the file until the end of the test, so the open below must fail and name the path.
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

// Offsets follow the header layout: 8 is the header length, 10 the record length, 32 the
// descriptor's name, 43 (32 + 11) its type and 64 the terminator. For example, 0x61 is 97, more
// than the 65 bytes in the file, and 0xFE is 254 where the field needs 254 + 1. Strings with zero
// bytes are built with a length, or they would end at the first zero.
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
    // Every case starts from the sound header, so its one change is the sole reason for the
    // failure.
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

  // An empty file, one that ends a byte short of the 32-byte file header, and one that lacks just
  // the terminator.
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

  // Puts a sound file back to show that the failed opens left nothing behind in the component.
  WriteBytes(path, empty_header);
  table.Open();
  EXPECT_TRUE(table.Active()) << "the same component opens a sound table afterwards";
}

TEST_F(DbfTest, FolderIsJoinedWithOrWithoutItsBackslash) {
  std::string folder_path = folder.Path();
  // The fixture passes the folder with its final backslash; here that last character is taken off.
  folder_path.pop_back();
  table.SetFilePath(folder_path);
  table.Open();
  EXPECT_TRUE(table.Active());
}
