// LoadSettings and SaveSettings against a real vorta.ini beside the test
// program, read and written by Wine's profile functions.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "HeldFile.h"
#include "Main.h"
#include "MainFormAccess.h"
#include "SysUtils.h"
#include "TestFiles.h"
#include "TimerSeam.h"

namespace {

// The state that LoadSettings may change.
struct Settings {
  // Unsigned, so a negative TimeRange shows up here as a very large number.
  unsigned interval;
  std::string path;
  std::string file;
  int copies;
};

bool operator==(const Settings& a, const Settings& b) {
  return a.interval == b.interval && a.path == b.path && a.file == b.file && a.copies == b.copies;
}

// Google Test prints a failed comparison through this operator; without it a mismatch would appear
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const Settings& s) {
  return out << "{interval " << s.interval << ", path \"" << s.path << "\", file \"" << s.file
             << "\", copies " << s.copies << "}";
}

// The values must stand in the order of the fields of Settings, since they are assigned by
// position.
Settings StateOf(const TMainForm& form) {
  return {form.Timer.Interval(), form.GetInputPath(), form.GetInputFile(), form.GetPrintCopies()};
}

// Every key missing.
const Settings Defaults = {1000, "c:", "", 1};

// Two kinds of form are used. form_ carries recognisable marks, for tests that ask what a call
// left untouched, while LoadFresh builds a new form for tests that ask what a given file yields.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RemoveSettingsFile();
    form_ = std::make_unique<TMainForm>(nullptr);
    // LoadSettings runs after FormCreate has set PrintCopies to 1; the marks
    // show which fields a call left alone.
    TMainFormTestAccess::SetInputPath(*form_, "mark path");
    TMainFormTestAccess::SetInputFile(*form_, "mark file");
    TMainFormTestAccess::SetPrintCopies(*form_, 1);
  }
  void TearDown() override {
    form_.reset();
    RemoveSettingsFile();
  }

  static void RemoveSettingsFile() {
    // Some tests put a folder at this path instead of a file, so the removal has to work for both.
    RemovePath(path_);
    ASSERT_FALSE(PathExists(path_));
  }

  // Each fixture is read afresh, however quickly it follows the one before.
  static void WriteSettingsFile(const std::string& content) {
    WriteBytesStampedApart(path_, content);
  }

  // SetUp does not set the interval: 1000 is what a new form already has. It equals the default
  // for a missing TimeRange, so the path and file marks are what tell an untouched form from one
  // given the defaults.
  Settings Marks() const { return {1000, "mark path", "mark file", 1}; }

  // A fresh form, as each start of the program has.
  Settings LoadFresh(const std::string& content, bool* loaded = nullptr) {
    WriteSettingsFile(content);
    TMainForm form(nullptr);
    const bool result = form.LoadSettings();
    // The result is optional because tests of a single value have no use for it.
    if (loaded) {
      *loaded = result;
    }
    // StateOf returns copies, so the state outlives the local form, which is destroyed on return.
    return StateOf(form);
  }

  static const std::string path_;
  std::unique_ptr<TMainForm> form_;
};

const std::string SettingsTest::path_ = ApplicationFolder() + "vorta.ini";

// Zero is how SetTimer reports failure, so code that calls this in its place takes the ordinary
// error path.
UINT_PTR WINAPI NoTimerLeft(HWND, UINT_PTR, UINT, TIMERPROC) {
  return 0;
}

// While it lives, Windows has no timer left to give.
class TimersRunOut {
 public:
  // The replacement is global to the program and affects every form that starts a timer through
  // this pointer, so keep the object in the smallest possible scope. The destructor puts the saved
  // function back even when a test leaves early.
  TimersRunOut() : saved_(vcl::StartWindowsTimer) { vcl::StartWindowsTimer = NoTimerLeft; }
  ~TimersRunOut() { vcl::StartWindowsTimer = saved_; }
  // A copy would restore the saved function a second time, possibly while another object still
  // relies on the replacement.
  TimersRunOut(const TimersRunOut&) = delete;
  TimersRunOut& operator=(const TimersRunOut&) = delete;

 private:
  vcl::SetTimerFunction saved_;
};

struct IntervalCase {
  const char* time_range;
  unsigned interval;
};

struct FileCase {
  const char* what;
  const char* content;
  Settings expected;
};

}  // namespace

TEST_F(SettingsTest, WithoutASettingsFileNothingChanges) {
  // Not even the defaults are applied: the marks stay, unlike with an empty file, which sets the
  // default path and file name.
  EXPECT_FALSE(form_->LoadSettings()) << "no file";
  EXPECT_EQ(StateOf(*form_), Marks());

  ASSERT_TRUE(CreateDirectoryA(path_.c_str(), nullptr));
  EXPECT_FALSE(form_->LoadSettings()) << "a folder named vorta.ini";
  EXPECT_EQ(StateOf(*form_), Marks());
}

TEST_F(SettingsTest, WhatAFileGives) {
  // A missing key and an empty one differ for texts: without Path the result is "c:", with "Path="
  // it is "". For numbers both give the default. One pair of matching quotes is dropped, so ' 4'
  // becomes " 4", and the integer rule skips the blank to give 4. PrintCopy is not limited to
  // positive numbers: 0 and -2 arrive as written.
  const FileCase cases[] = {
      {"an empty file", "", Defaults},
      {"no section Parameters", "[Other]\r\nTimeRange=500\r\nPath=D:\\\r\n", Defaults},
      {"all four keys",
       "[Parameters]\r\nTimeRange=2500\r\nPath=D:\\Программы\\Kelmar\r\nFile=ОТЧЁТ.TXT\r\n"
       "PrintCopy=3\r\n",
       {2500, "D:\\Программы\\Kelmar", "ОТЧЁТ.TXT", 3}},
      {"other letter cases",
       "[PARAMETERS]\r\ntimerange=500\r\nPATH=D:\\Kelmar\r\nfile=r.txt\r\npRINTcOPY=2\r\n",
       {500, "D:\\Kelmar", "r.txt", 2}},
      {"keys present, values empty",
       "[Parameters]\r\nTimeRange=\r\nPath=\r\nFile=\r\nPrintCopy=\r\n",
       {1000, "", "", 1}},
      {"quoted values",
       "[Parameters]\r\nTimeRange=\"500\"\r\nPath=\"C:\\Kel mar\"\r\nFile='r.txt'\r\nPrintCopy=' "
       "4'\r\n",
       {500, "C:\\Kel mar", "r.txt", 4}},
      {"blanks around values",
       "[Parameters]\r\nTimeRange =  750  \r\nPath =  C:\\K  \r\n",
       {750, "C:\\K", "", 1}},
      {"PrintCopy 0", "[Parameters]\r\nPrintCopy=0\r\n", {1000, "c:", "", 0}},
      {"PrintCopy -2", "[Parameters]\r\nPrintCopy=-2\r\n", {1000, "c:", "", -2}},
      {"PrintCopy not a number", "[Parameters]\r\nPrintCopy=two\r\n", Defaults},
  };
  for (const auto& c : cases) {
    bool loaded = false;
    EXPECT_EQ(LoadFresh(c.content, &loaded), c.expected) << c.what;
    EXPECT_TRUE(loaded) << c.what;
  }
}

TEST_F(SettingsTest, AFileThatCannotBeReadGivesTheDefaults) {
  // Read first, so that a copy the profile functions kept could show.
  LoadFresh("[Parameters]\r\nTimeRange=500\r\nPath=D:\\\r\nFile=r.txt\r\nPrintCopy=3\r\n");
  // Share mode 0 denies even reading, while the file can still be seen to exist. That is why
  // loading reports true although no value can be read from it.
  HANDLE locked = CreateFileA(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);
  TMainForm form(nullptr);
  const bool loaded = form.LoadSettings();
  const Settings state = StateOf(form);
  // Released before the checks, because TearDown could not remove the file while it is held.
  CloseHandle(locked);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(state, Defaults);
}

TEST_F(SettingsTest, TimeRangeTextsAndTheIntervalTheyGive) {
  // The text is first read as a signed integer and then kept as unsigned: -1 becomes 4294967296 -
  // 1 = 4294967295, and $FFFFFFFF ends the same way because it is -1 as a signed number. Decimal
  // 2147483648 is one above the largest signed value, so it gives the default 1000, while
  // -2147483648 still fits and becomes 2147483648. Zero is passed on as zero.
  const IntervalCase cases[] = {
      {"500", 500},
      {"+500", 500},
      {"$1F4", 500},
      {"0x1F4", 500},
      {"0X1f4", 500},
      {"x1f4", 500},
      {"050", 50},
      {"", 1000},
      {"500ms", 1000},
      {"5.5", 1000},
      {"-", 1000},
      {"$", 1000},
      {"-$1F4", 1000},
      {"-0x1F4", 1000},
      {"2147483648", 1000},
      {"-2147483648", 2147483648u},
      {"-1", 4294967295u},
      {"$FFFFFFFF", 4294967295u},
      {"0", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadFresh(std::string("[Parameters]\r\nTimeRange=") + c.time_range + "\r\n").interval,
              c.interval)
        << "TimeRange=" << c.time_range;
  }
}

TEST_F(SettingsTest, LongPathIsCutTo2047Characters) {
  // 3 + 2997 = 3000 characters; after the cut "C:\" and 2044 letters remain.
  const std::string path = "C:\\" + std::string(2997, 'p');
  ASSERT_EQ(path.size(), 3000u);
  EXPECT_EQ(LoadFresh("[Parameters]\r\nPath=" + path + "\r\n").path, path.substr(0, 2047));
}

TEST_F(SettingsTest, NoTimerForTheNewIntervalStopsTheReading) {
  WriteSettingsFile("[Parameters]\r\nTimeRange=500\r\nPath=D:\\\r\nFile=r.txt\r\nPrintCopy=3\r\n");
  // Starts as true, so that the false checked below can come only from the call.
  bool loaded = true;
  {
    // The inner block ends the shortage before the checks, so later timers start normally again.
    TimersRunOut no_timers;
    loaded = form_->LoadSettings();
  }
  EXPECT_FALSE(loaded);
  // The outer parentheses keep the commas inside the braces from being taken as separators of the
  // macro's arguments.
  EXPECT_EQ(StateOf(*form_), (Settings{500, "mark path", "mark file", 1}))
      << "the interval is kept, the keys after it are not read";
  // The timer still counts as enabled although Windows gave it none for the new interval.
  EXPECT_TRUE(form_->Timer.Enabled());
}

TEST_F(SettingsTest, SaveWithoutAFileCreatesNone) {
  TMainFormTestAccess::SetInputPath(*form_, "D:\\Kelmar\\");
  // A plain profile write creates a missing file, so SaveSettings has to refuse by itself before
  // it writes.
  EXPECT_FALSE(form_->SaveSettings());
  EXPECT_FALSE(PathExists(path_));

  ASSERT_TRUE(CreateDirectoryA(path_.c_str(), nullptr));
  EXPECT_FALSE(form_->SaveSettings()) << "a folder named vorta.ini";
  EXPECT_EQ(GetFileAttributesA(path_.c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  // A failed save does not undo the choice: the form goes on with the new folder.
  EXPECT_EQ(form_->GetInputPath(), "D:\\Kelmar\\");
}

TEST_F(SettingsTest, SaveAddsWhatIsMissingAndKeepsEveryOtherLine) {
  struct SaveCase {
    const char* what;
    const char* before;
    const char* after;
  };
  // Wine rewrites the whole file from what it parsed: every line, comments
  // included, comes back in its place with CR LF ends.
  const SaveCase cases[] = {
      {"no section", "; Kelmar printing\r\n[Other]\r\nA=1\r\n",
       "; Kelmar printing\r\n[Other]\r\nA=1\r\n[Parameters]\r\nPath=E:\\Отчёты\\\r\n"},
      {"no key", "[Parameters]\r\nTimeRange=500\r\nFile=r.txt\r\n[Other]\r\nB=2\r\n",
       "[Parameters]\r\nTimeRange=500\r\nFile=r.txt\r\nPath=E:\\Отчёты\\\r\n[Other]\r\nB=2\r\n"},
      {"old path", "[Parameters]\r\nTimeRange=500\r\nPath=C:\\Old\r\nPrintCopy=2\r\n",
       "[Parameters]\r\nTimeRange=500\r\nPath=E:\\Отчёты\\\r\nPrintCopy=2\r\n"},
      {"an empty file", "", "[Parameters]\r\nPath=E:\\Отчёты\\\r\n"},
  };
  // A missing section is appended at the end of the file, a missing key at the end of its own
  // section and before the next one, and an existing Path is replaced where it stands. The whole
  // file is compared, so a lost, moved or doubled line fails the case.
  for (const auto& c : cases) {
    WriteSettingsFile(c.before);
    TMainFormTestAccess::SetInputPath(*form_, "E:\\Отчёты\\");
    EXPECT_TRUE(form_->SaveSettings()) << c.what;
    EXPECT_EQ(ReadBytes(path_), c.after) << c.what;
  }
}

TEST_F(SettingsTest, SavedPathReadsBackUnchanged) {
  WriteSettingsFile("[Parameters]\r\nFile=r.txt\r\n");
  TMainFormTestAccess::SetInputPath(*form_, "D:\\Программы\\Kelmar\\");
  ASSERT_TRUE(form_->SaveSettings());

  // A second form has nothing of the first one's memory, so the path can have come only from the
  // file.
  TMainForm next_start(nullptr);
  ASSERT_TRUE(next_start.LoadSettings());
  EXPECT_EQ(next_start.GetInputPath(), "D:\\Программы\\Kelmar\\");
  EXPECT_EQ(IncludeTrailingBackslash(next_start.GetInputPath()), "D:\\Программы\\Kelmar\\")
      << "the trailing backslash that start-up adds is already there";
}

TEST_F(SettingsTest, SaveToAFileHeldByAnotherProgramFails) {
  const std::string before = "[Parameters]\r\nPath=C:\\Old\\\r\n";
  WriteSettingsFile(before);
  TMainFormTestAccess::SetInputPath(*form_, "D:\\New\\");
  {
    HeldFile held(path_);
    EXPECT_FALSE(form_->SaveSettings());
  }
  // Read after the holder is gone; the refused save must not have emptied or partly rewritten the
  // file.
  EXPECT_EQ(ReadBytes(path_), before);
  EXPECT_EQ(form_->GetInputPath(), "D:\\New\\") << "the chosen folder holds for this run";
}
