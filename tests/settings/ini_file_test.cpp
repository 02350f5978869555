// The ini-file class over Wine's real profile functions, and the integer rule
// that its ReadInteger applies.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>

#include "IniFiles.h"
#include "SysUtils.h"
#include "TestFiles.h"

namespace {

struct IntegerCase {
  const char* text;
  int expected;
};

// The default of every case, so that a wrong "default" result shows.
const int Def = 7;

// Every test starts and ends without the ini file, so what a test finds there is what it wrote
// itself.
class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteFileA(path_.c_str());
    // A fatal failure in SetUp keeps the test body from running, so a leftover file cannot pass
    // for the result of a write.
    ASSERT_FALSE(FileExists(path_));
  }
  void TearDown() override { DeleteFileA(path_.c_str()); }

  void WriteFixture(const std::string& content) { WriteBytes(path_, content); }

  // A full path matters here: the profile functions look for a bare file name in the Windows
  // folder.
  const std::string path_ = ApplicationFolder() + "ini_file_test.ini";
};

}  // namespace

TEST(StrToIntDef, TextsAndTheirValues) {
  // Leading blanks, a sign and leading zeros are accepted before decimal digits, but nothing may
  // follow the number. Hexadecimal needs "$", "x" or "0x" in front, takes no sign in these cases,
  // and fills 32 bits that are then read as signed: 0xFFFFFFFE is 4294967294 - 4294967296 = -2.
  // Decimal text does not wrap in this way, so 4294967295 gives the default.
  const IntegerCase cases[] = {
      {"0", 0},
      {"-0", 0},
      {"   42", 42},
      {"000000000000000000012", 12},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-2147483649", Def},
      {"4294967295", Def},
      {"- 5", Def},
      {"5 ", Def},
      {"+", Def},
      {"", Def},
      {"   ", Def},
      {"1e3", Def},
      {"X1f", 31},
      {"$7FFFFFFF", INT_MAX},
      {"$80000000", INT_MIN},
      {"0xFFFFFFFE", -2},
      {"$0000000000001", 1},
      {"$100000000", Def},
      {"0x", Def},
      {"x", Def},
      {"$-1", Def},
      {"+$1", Def},
      {"0x+1", Def},
      {"$1G", Def},
      {"00x1", Def},
      {"0b1", Def},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrToIntDef(c.text, Def), c.expected) << '"' << c.text << '"';
  }
}

TEST_F(IniFileTest, CreatingOnAPathOpensAndCreatesNothing) {
  const TIniFile ini(path_);
  EXPECT_EQ(ini.FileName(), path_);
  EXPECT_EQ(ini.ReadString("Parameters", "Path", "c:"), "c:");
  EXPECT_EQ(ini.ReadInteger("Parameters", "TimeRange", 1000), 1000);
  EXPECT_FALSE(FileExists(path_)) << "reading must not create the file";
}

TEST_F(IniFileTest, DefaultsOnlyForAMissingKeyOrSection) {
  // The blanks around $1F4 are gone before the integer rule sees the text; with the trailing one
  // left it would give the default. The value is 256 + 240 + 4 = 500.
  WriteFixture("[Parameters]\r\nEmpty=\r\nNumber= $1F4 \r\nWord=abc\r\n[Other]\r\nLost=1\r\n");
  const TIniFile ini(path_);
  EXPECT_EQ(ini.ReadString("Parameters", "Empty", "def"), "");
  EXPECT_EQ(ini.ReadString("Parameters", "Missing", "def"), "def");
  // Lost does exist, but under [Other], so the section name has to count in the search.
  EXPECT_EQ(ini.ReadString("Nowhere", "Lost", "def"), "def");
  EXPECT_EQ(ini.ReadInteger("Parameters", "Number", Def), 500);
  // The key is present, yet its empty text is no integer, so here the default does apply.
  EXPECT_EQ(ini.ReadInteger("Parameters", "Empty", Def), Def);
  EXPECT_EQ(ini.ReadInteger("Parameters", "Word", Def), Def);
  EXPECT_EQ(ini.ReadInteger("Parameters", "Missing", Def), Def);
}

TEST_F(IniFileTest, LongValuesAreCutTo2047Bytes) {
  const std::string value(3000, 'A');
  WriteFixture("[Parameters]\r\nPath=" + value + "\r\n");
  EXPECT_EQ(TIniFile(path_).ReadString("Parameters", "Path", ""), value.substr(0, 2047));
}

TEST_F(IniFileTest, WriteStringCreatesAMissingFile) {
  TIniFile ini(path_);
  ini.WriteString("Parameters", "Path", "D:\\Kelmar\\");
  ASSERT_TRUE(FileExists(path_));
  EXPECT_EQ(ini.ReadString("Parameters", "Path", ""), "D:\\Kelmar\\");
}

TEST_F(IniFileTest, WriteStringRaisesWhenTheFileCannotBeWritten) {
  const std::string content = "[Parameters]\r\nPath=C:\\Old\\\r\n";
  WriteFixture(content);
  // Held open without write sharing, here by the test itself.
  HANDLE holder = CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  // Without this handle the write would succeed and the test would prove nothing.
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  TIniFile ini(path_);
  try {
    ini.WriteString("Parameters", "Path", "D:\\New\\");
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Unable to write to " + path_);
  }
  // Windows refuses to delete a file held without delete sharing, so the handle must be closed
  // before TearDown.
  CloseHandle(holder);
  EXPECT_EQ(ReadBytes(path_), content);
}
