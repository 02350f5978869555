// The print job as the poll timer runs it: every row of its failure table
// (log line, input report file, poll timer), the timer across a job, the
// answer for DATA, and a job that neither overlaps another nor deletes a file
// it did not read. Printing goes to the session's default printer.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "HeldFile.h"
#include "Main.h"
#include "MainFormAccess.h"
#include "SysUtils.h"
#include "TestFiles.h"

namespace {

// The log, the scratch table and the template are looked for here. File names are appended
// directly, so the value has to end with a separator.
const std::string kFolder = TestProgramFolder();

// Report files hold OEM text, while the literals here and the printed lines are ANSI. The
// conversion is byte for byte, so the length stays the same, and tests that compare reports of
// equal size depend on that.
std::string ToOem(const std::string& ansi) {
  std::string oem(ansi.size(), '\0');
  if (!ansi.empty()) {
    CharToOemBuffA(ansi.data(), &oem[0], static_cast<DWORD>(ansi.size()));
  }
  return oem;
}

// The messages of vorta.log beside the program, without their time stamps.
std::vector<std::string> LogMessages() {
  // A missing log counts as no messages, since a job with nothing to report need not create one.
  const std::string path = kFolder + "vorta.log";
  if (!PathExists(path)) {
    return {};
  }
  const std::string log = ReadBytes(path);
  std::vector<std::string> messages;
  size_t at = 0;
  while (at < log.size()) {
    size_t end = log.find("\r\n", at);
    // A last line without a line break is taken up to the end of the text; at then lands beyond
    // the size and the loop ends.
    if (end == std::string::npos) {
      end = log.size();
    }
    const std::string line = log.substr(at, end - at);
    // A stamp such as 05.03.2001 14:07:09 takes 19 characters and the " - " after it 3, so the
    // message starts at 22.
    EXPECT_GE(line.size(), 22u) << line;
    EXPECT_EQ(line.substr(19, 3), " - ") << line;
    messages.push_back(line.size() >= 22 ? line.substr(22) : line);
    at = end + 2;
  }
  return messages;
}

// Puts a file aside (or replaces it) for the length of a test.
class FileAside {
 public:
  // If there is no such file the move fails, nothing is put aside, and the path is simply free for
  // the test.
  explicit FileAside(std::string path) : path_(std::move(path)), aside_(path_ + ".aside") {
    MoveFileExA(path_.c_str(), aside_.c_str(), MOVEFILE_REPLACE_EXISTING);
  }
  // Delegating first moves the real file away, so the replacement is never written over it. Once
  // the delegated constructor has finished, the destructor runs even if WriteBytes throws, and the
  // file still comes back.
  FileAside(std::string path, const std::string& replacement) : FileAside(std::move(path)) {
    WriteBytes(path_, replacement);
  }
  // Whatever the test left at the path is removed first. With nothing put aside, the second call
  // fails and the path stays empty, as it was before.
  ~FileAside() {
    DeleteFileA(path_.c_str());
    MoveFileExA(aside_.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING);
  }

 private:
  std::string path_, aside_;
};

// Each test gets a form of its own with its input set to REPORT.PRN in a fresh folder. Tests
// either call ProcessReportFile for a single job or TimerTimer for a tick, then look at the
// printed lines, the log, the report file and the timer.
class PrintJobTest : public ::testing::Test {
 protected:
  PrintJobTest() : form(nullptr) {
    // The log lies beside the program and outlives a test, so lines from an earlier run have to go
    // before any are counted.
    DeleteFileA((kFolder + "vorta.log").c_str());
    TMainFormTestAccess::PlaceScratchTable(form);
    TMainFormTestAccess::SetInput(form, input.Path(), "REPORT.PRN");
    TMainFormTestAccess::SetPrintCopies(form, 1);
    report = input.Path() + "REPORT.PRN";
    RecordPrintedLines();
  }
  // Some tests end with the report still read-only; the attribute is cleared so that the temporary
  // folder can be emptied.
  ~PrintJobTest() override {
    SetFileAttributesA(report.c_str(), FILE_ATTRIBUTE_NORMAL);
    form.DbfTable.Close();
    DeleteFileA((kFolder + "vorta.log").c_str());
  }

  void WriteReport(const std::string& ansi_text = "Ведомость остатков\r\n  Мука   10 кг\r\n") {
    WriteBytes(report, ToOem(ansi_text));
  }

  // The lines that the report component printed since the last call, as the
  // program answered them for DATA.
  std::vector<std::string> Printed() { return std::exchange(printed_, {}); }
  // The form's own handler answers first and the answer is then noted, so the printout is
  // unchanged. A test that installs another handler loses the recording until it calls this again.
  void RecordPrintedLines() {
    form.frReport.OnGetValue = [this](const std::string& name, Variant& value) {
      form.frReportGetValue(name, value);
      if (name == "DATA") {
        printed_.push_back(value.AsString());
      }
    };
  }

  // Declared before form, so the folder is destroyed after it and is still there while the form
  // shuts down.
  TempFolder input;
  TMainForm form;
  std::string report;
  std::vector<std::string> printed_;
};

struct FailureRow {
  const char* name;
  // Sets up the obstacle and returns a guard whose release removes it. A shared_ptr made from
  // nullptr and a deleter still runs that deleter, which is how rows with no object to hold clean
  // up; an empty shared_ptr does nothing.
  std::function<std::shared_ptr<void>(const std::string& report)> arrange;
  bool preview;
  std::string log;  // "" : no line; "@" stands for the report's full path
  bool file_gone;
  bool timer_on;
  // True when ProcessReportFile must let an exception out instead of logging a line and returning.
  bool escapes;
};

// Only the first @ is replaced, and a text without one comes back unchanged.
std::string WithPath(std::string text, const std::string& path) {
  const size_t at = text.find('@');
  return at == std::string::npos ? text : text.replace(at, 1, path);
}

}  // namespace

TEST_F(PrintJobTest, FailureTable) {
  // Two bad templates that fail at different stages: the first makes an exception leave the job,
  // while the second gets as far as the show and ends in a log line.
  const std::string unreadable_template = "[page]\npaper = A4\n[font]\nsize = huge\n";
  const std::string unpreparable_template =
      "[page]\nmargins = 10 140 10 140\n[font]\nsize = 72\n"
      "[master-data]\ndataset = frDBDataSet\nline = [DATA]\n";
  const FailureRow rows[] = {
      {"printed", [](const std::string&) { return std::shared_ptr<void>(); }, false, "", true, true,
       false},
      {"scratch table not opened",
       [](const std::string&) {
         // A folder where the scratch table belongs: it is neither written nor opened.
         const std::string dat = kFolder + "vorta.dat";
         // A folder cannot be created while a file of that name exists, so an earlier table is
         // deleted first.
         DeleteFileA(dat.c_str());
         CreateDirectoryA(dat.c_str(), nullptr);
         return std::shared_ptr<void>(nullptr, [dat](void*) { RemoveDirectoryA(dat.c_str()); });
       },
       false, "Попытка открыть <@> не удалась !", true, true, false},
      {"template file missing",
       [](const std::string&) { return std::make_shared<FileAside>(kFolder + "vorta_v.frf"); },
       false, "Файл не найден !", true, true, false},
      {"the show raises (preview)",
       [&](const std::string&) {
         return std::make_shared<FileAside>(kFolder + "vorta_v.frf", unpreparable_template);
       },
       true, "Не могу показать отчет !", true, true, false},
      {"input report file cannot be deleted",
       [](const std::string& path) {
         // Nothing undoes this when the row ends; the loop clears the attribute before the next
         // row, and the fixture's destructor after the last.
         SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
         return std::shared_ptr<void>();
       },
       false, "Попытка удалить <@> не удалась !", false, true, false},
      {"escapes: input report file held open for writing",
       [](const std::string& path) { return std::make_shared<HeldFile>(path); }, false, "", false,
       false, true},
      {"escapes: template that cannot be read as one",
       [&](const std::string&) {
         return std::make_shared<FileAside>(kFolder + "vorta_v.frf", unreadable_template);
       },
       false, "", false, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DeleteFileA((kFolder + "vorta.log").c_str());
    // Has to come before WriteReport, which could not overwrite a report left read-only by the row
    // before.
    SetFileAttributesA(report.c_str(), FILE_ATTRIBUTE_NORMAL);
    WriteReport();
    // On before each job, so a timer found off afterwards was switched off by the job itself. That
    // is what the escaping rows expect: the exception leaves before the timer is on again.
    form.Timer.SetEnabled(true);
    {
      // The guard lives only in this block, so a held file is released and a moved template is
      // back before the results are read.
      auto arranged = row.arrange(report);
      if (row.escapes) {
        EXPECT_THROW(form.ProcessReportFile(row.preview), Exception);
      } else {
        EXPECT_NO_THROW(form.ProcessReportFile(row.preview));
      }
    }
    const auto log = LogMessages();
    if (row.log.empty()) {
      // The message is evaluated only when the check fails, and then the log has a first line.
      EXPECT_TRUE(log.empty()) << log.front();
    } else {
      EXPECT_EQ(log, std::vector<std::string>{WithPath(row.log, report)});
    }
    EXPECT_EQ(!PathExists(report), row.file_gone);
    EXPECT_EQ(form.Timer.Enabled(), row.timer_on);
  }
}

TEST_F(PrintJobTest, AReportThatCannotBeDeletedIsPrintedOnceWithOneLogLine) {
  const std::string line = "Попытка удалить <" + report + "> не удалась !";
  // Both ways let the report be read but not deleted. Each returns a guard, so the obstacle can
  // last for several ticks and then be lifted.
  const std::pair<const char*, std::function<std::shared_ptr<void>(const std::string&)>> ways[] = {
      {"read-only",
       [](const std::string& path) {
         SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
         return std::shared_ptr<void>(
             nullptr, [path](void*) { SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL); });
       }},
      {"held by a program that lets others read and write it, not delete it",
       [](const std::string& path) { return std::make_shared<HeldFile>(path, HeldFile::Reader); }},
  };
  for (const auto& [what, hold] : ways) {
    SCOPED_TRACE(what);
    DeleteFileA((kFolder + "vorta.log").c_str());
    WriteReport("Ведомость остатков\r\n  Мука   10 кг\r\n");
    {
      // Held over all three ticks: the first prints, fails to delete and logs, and the other two
      // must recognise the same report and do neither.
      auto held = hold(report);
      for (int tick = 1; tick <= 3; ++tick) {
        form.TimerTimer(nullptr);
        EXPECT_TRUE(PathExists(report));
        EXPECT_TRUE(form.Timer.Enabled());
      }
      EXPECT_EQ(Printed(), (std::vector<std::string>{"Ведомость остатков", "  Мука   10 кг"}))
          << "printed at the first tick only";
      // The log is checked while the report is still held, so a repeated line from the second or
      // third tick would show here.
      EXPECT_EQ(LogMessages(), std::vector<std::string>{line});
    }
    // Once nothing stands in the way, the next tick deletes it, silently.
    form.TimerTimer(nullptr);
    EXPECT_FALSE(PathExists(report));
    EXPECT_TRUE(Printed().empty());
    EXPECT_EQ(LogMessages(), std::vector<std::string>{line});
  }
}

TEST_F(PrintJobTest, AnUndeletableReportWrittenAnewIsANewReport) {
  const std::string line = "Попытка удалить <" + report + "> не удалась !";
  WriteReport("first report\r\n");
  SetFileAttributesA(report.c_str(), FILE_ATTRIBUTE_READONLY);
  form.TimerTimer(nullptr);
  // A second tick after each writing shows that the report just printed is not taken up again.
  form.TimerTimer(nullptr);
  EXPECT_EQ(Printed(), std::vector<std::string>{"first report"});

  // The attribute has to come off for the rewrite and go back on after it, so that the second
  // report cannot be deleted either. Its text differs in length from the first.
  SetFileAttributesA(report.c_str(), FILE_ATTRIBUTE_NORMAL);
  WriteReport("second report, a longer one\r\n");
  SetFileAttributesA(report.c_str(), FILE_ATTRIBUTE_READONLY);
  form.TimerTimer(nullptr);
  form.TimerTimer(nullptr);
  EXPECT_EQ(Printed(), std::vector<std::string>{"second report, a longer one"});
  EXPECT_EQ(LogMessages(), (std::vector<std::string>{line, line})) << "one line per report";
  EXPECT_TRUE(PathExists(report));
}

TEST_F(PrintJobTest, AReportWaitingAtStartUpThatCannotBeDeletedIsNeverPrinted) {
  WriteReport();
  SetFileAttributesA(report.c_str(), FILE_ATTRIBUTE_READONLY);
  // The delete fails and is logged here, before any tick. From then on the report counts as dealt
  // with: the ticks neither print it nor log again, but they keep trying to delete it, as the last
  // part of the test shows.
  form.DeleteInputFile();  // as the form's creation does
  for (int tick = 1; tick <= 3; ++tick) {
    form.TimerTimer(nullptr);
  }
  EXPECT_TRUE(Printed().empty());
  EXPECT_FALSE(form.DbfTable.Active()) << "no job ran";
  EXPECT_EQ(LogMessages(),
            std::vector<std::string>{"Попытка удалить <" + report + "> не удалась !"});
  SetFileAttributesA(report.c_str(), FILE_ATTRIBUTE_NORMAL);
  form.TimerTimer(nullptr);
  EXPECT_FALSE(PathExists(report)) << "deleted as soon as it can be";
  EXPECT_TRUE(Printed().empty());
}

TEST_F(PrintJobTest, AReportWrittenAnewDuringTheJobIsLeftForTheNextTick) {
  // Both texts have 12 characters and a line break, so in the rows that use the second one the
  // size alone cannot tell the reports apart; the time or the file itself has to.
  const std::string first = "первый отчёт\r\n";
  const std::string next = "второй отчёт\r\n";  // as long as the first
  struct Rewrite {
    const char* what;
    std::function<void(const std::string& path)> rewrite;
    bool next_report;  // a report of the next text is there afterwards
  };
  const Rewrite rewrites[] = {
      {"not touched", [](const std::string&) {}, false},
      {"written again in place, longer",
       [&](const std::string& path) { WriteBytes(path, ToOem("второй отчёт, длиннее\r\n")); },
       true},
      {"written again in place, as long, at another time",
       [&](const std::string& path) { WriteBytesStampedApart(path, ToOem(next)); }, true},
      {"replaced by another file",
       [&](const std::string& path) {
         WriteBytes(path + ".new", ToOem(next));
         MoveFileExA((path + ".new").c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
       },
       true},
      {"removed", [](const std::string& path) { DeleteFileA(path.c_str()); }, false},
  };
  for (const Rewrite& row : rewrites) {
    SCOPED_TRACE(row.what);
    WriteReport(first);
    std::string written;
    bool rewritten = false;
    // A value is asked for while the report prints, when the job has read the input file but not
    // yet deleted it. That is the moment at which a new report could be lost. The flag limits the
    // rewrite to the first question, however many follow.
    form.frReport.OnGetValue = [&](const std::string& name, Variant& value) {
      if (!rewritten) {
        // Kelmar writes its next report while this one is being printed.
        row.rewrite(report);
        // Kept so that the file found after the job can be compared byte for byte with what was
        // put there.
        written = PathExists(report) ? ReadBytes(report) : "";
        rewritten = true;
      }
      form.frReportGetValue(name, value);
    };
    form.ProcessReportFile(false);
    EXPECT_TRUE(LogMessages().empty()) << "nothing to report";
    if (row.next_report) {
      ASSERT_TRUE(PathExists(report)) << "the next report is not deleted unread";
      EXPECT_EQ(ReadBytes(report), written);
      // The handler above does not record, so the recorder goes back in before the tick whose
      // printout is checked.
      RecordPrintedLines();
      form.TimerTimer(nullptr);
      // The last two bytes are the line break, which is not part of a printed line; the rest is
      // turned back from OEM to ANSI for the comparison.
      EXPECT_EQ(Printed(),
                std::vector<std::string>{OemToAnsiString(written.substr(0, written.size() - 2))})
          << "the next tick prints it";
    }
    // Holds for each row: the job deletes a report that was not touched, the tick one that was
    // rewritten, and a removed one was gone already.
    EXPECT_FALSE(PathExists(report));
  }
}

TEST_F(PrintJobTest, AnEarlierScratchTableNeverComesBackIntoAPrintout) {
  const std::string dat = kFolder + "vorta.dat";
  // Replaced means that the new report is printed and nothing logged, NotOpened that nothing is
  // printed and one line logged. Either accepts both, but not a mixture.
  enum Outcome { Replaced, NotOpened, Either };
  struct EarlierTable {
    const char* what;
    std::function<std::shared_ptr<void>()> arrange;
    Outcome outcome;
  };
  auto attribute = [&](DWORD attributes) {
    // attributes is copied because this function outlives the call that made it; dat can be held
    // by reference, as it lives until the test ends. The same goes for how in held.
    return [&, attributes] {
      SetFileAttributesA(dat.c_str(), attributes);
      return std::shared_ptr<void>(
          nullptr, [&](void*) { SetFileAttributesA(dat.c_str(), FILE_ATTRIBUTE_NORMAL); });
    };
  };
  auto held = [&](const char* how) {
    return
        [&, how] { return std::static_pointer_cast<void>(std::make_shared<HeldFile>(dat, how)); };
  };
  const EarlierTable tables[] = {
      {"hidden", attribute(FILE_ATTRIBUTE_HIDDEN), Replaced},
      {"system", attribute(FILE_ATTRIBUTE_SYSTEM), Replaced},
      {"hidden and system", attribute(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), Replaced},
      // Wine writes a read-only file for root all the same.
      {"read-only", attribute(FILE_ATTRIBUTE_READONLY), Either},
      {"held by a program that lets others read and write it", held(HeldFile::Reader), Replaced},
      // It opens, but it cannot be cut to length 0, so it is not written anew.
      {"mapped into memory by another program", held(HeldFile::Mapped), NotOpened},
      {"held by a program that lets nobody else open it", held(HeldFile::Exclusive), NotOpened},
  };
  for (const EarlierTable& row : tables) {
    SCOPED_TRACE(row.what);
    RemovePath(dat);
    DeleteFileA((kFolder + "vorta.log").c_str());
    // Fills the scratch table from an old report and closes it, so that vorta.dat holds a line
    // that must not appear in the next printout. The obstacle is set up only afterwards, or this
    // step would already meet it.
    WriteReport("прошлый отчёт\r\n");
    int max_width = 0;
    ASSERT_TRUE(form.FillTable(max_width));
    form.DbfTable.Close();

    WriteReport("новый отчёт\r\n");
    // The result is dropped on purpose: the call empties the recorder before the job under test.
    Printed();
    {
      auto arranged = row.arrange();
      EXPECT_NO_THROW(form.ProcessReportFile(false));
    }
    const std::vector<std::string> printed = Printed();
    const std::vector<std::string> log = LogMessages();
    // Printout and log are judged together, so an old line in the printout fails the row whatever
    // was logged. The line for a table that did not open names the report, not vorta.dat.
    const bool replaced = printed == std::vector<std::string>{"новый отчёт"} && log.empty();
    const bool not_opened =
        printed.empty() &&
        log == std::vector<std::string>{"Попытка открыть <" + report + "> не удалась !"};
    EXPECT_TRUE(replaced || not_opened)
        << "printed " << printed.size() << " lines, logged " << log.size() << " lines";
    if (row.outcome != Either) {
      EXPECT_EQ(replaced, row.outcome == Replaced);
    }
    // The report is gone in both outcomes, also when the table could not be opened and nothing was
    // printed.
    EXPECT_FALSE(PathExists(report));
  }
  SetFileAttributesA(dat.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(PrintJobTest, NoJobWhenThereIsNoInputReportFile) {
  CreateDirectoryA((input.Path() + "FOLDER").c_str(), nullptr);
  const std::pair<const char*, const char*> inputs[] = {{"REPORT.PRN", "no file"},
                                                        {"", "empty file name: the folder itself"},
                                                        {"FOLDER", "a folder"}};
  for (const auto& [file, what] : inputs) {
    // The tick is called directly, so it runs with the timer off too. Both states are tried
    // because a tick that finds no report must not switch the timer either way.
    for (bool timer : {true, false}) {
      SCOPED_TRACE(what);
      TMainFormTestAccess::SetInput(form, input.Path(), file);
      form.Timer.SetEnabled(timer);
      form.TimerTimer(nullptr);
      EXPECT_EQ(form.Timer.Enabled(), timer) << "the timer keeps its state";
      EXPECT_FALSE(form.DbfTable.Active()) << "no job ran";
    }
  }
  EXPECT_TRUE(PathExists(input.Path() + "FOLDER"));
  EXPECT_TRUE(LogMessages().empty());
}

TEST_F(PrintJobTest, NormalJobEndsWithTheTimerOnWhateverItWasAndTheTableClosed) {
  WriteReport();
  // Off beforehand, so finding it on afterwards shows that the job switches it on and does not
  // merely restore the earlier state.
  form.Timer.SetEnabled(false);
  form.ProcessReportFile(false);
  EXPECT_TRUE(form.Timer.Enabled());
  EXPECT_FALSE(form.DbfTable.Active());
  EXPECT_FALSE(PathExists(report));
  EXPECT_TRUE(LogMessages().empty());
}

TEST_F(PrintJobTest, DeleteAtStartUpWithoutAFileLogsNothing) {
  form.DeleteInputFile();
  // Checks for the file itself, as LogMessages would give the same answer for an empty log as for
  // none.
  EXPECT_FALSE(PathExists(kFolder + "vorta.log"));
}

TEST_F(PrintJobTest, OnlyDataIsAnswered) {
  WriteReport("first line\r\n");
  int max_width = 0;
  ASSERT_TRUE(form.FillTable(max_width));
  // The answer for DATA comes from the table's current record, so the table is put on its first
  // one.
  form.DbfTable.First();
  Variant value;
  form.frReportGetValue("DATA", value);
  EXPECT_FALSE(value.IsEmpty());
  EXPECT_EQ(value.AsString(), "first line");
  // The name has to match exactly, including case and spaces. For any of these the variant is left
  // empty.
  for (const char* name : {"data", "Data", "DATA ", " DATA", "DATA1", "S", ""}) {
    Variant other;
    form.frReportGetValue(name, other);
    EXPECT_TRUE(other.IsEmpty()) << "\"" << name << "\"";
  }
}

TEST_F(PrintJobTest, ATickDuringAJobStartsNoSecondJob) {
  WriteReport("one\r\ntwo\r\n");
  int questions = 0;
  bool file_there = false;
  bool table_open = false;
  std::string value_after;
  form.frReport.OnGetValue = [&](const std::string& name, Variant& value) {
    // Only the first question runs the nested tick. The count goes up before the handler answers,
    // so it is 1 further down during that same question.
    if (questions++ == 0) {
      // The program was sent to the tray meanwhile: the timer is on and ticks.
      form.Timer.SetEnabled(true);
      form.TimerTimer(nullptr);
      file_there = PathExists(report);
      table_open = form.DbfTable.Active();
    }
    form.frReportGetValue(name, value);
    // The answer is taken after the nested tick: had the tick moved or refilled the table, the
    // first record would no longer read "one".
    if (questions == 1) {
      value_after = value.AsString();
    }
  };
  form.ProcessReportFile(false);
  EXPECT_TRUE(file_there) << "the tick deleted nothing";
  EXPECT_TRUE(table_open) << "the tick did not refill the table under the running job";
  EXPECT_EQ(value_after, "one");
  // Two lines make two records with one question each; a second job or a restarted walk would
  // raise the count.
  EXPECT_EQ(questions, 2) << "one question per record: the records were walked once";
  EXPECT_FALSE(PathExists(report));
  EXPECT_TRUE(LogMessages().empty());
}

TEST_F(PrintJobTest, TheJobDeletesOnlyTheFileItRead) {
  WriteReport("one\r\n");
  TempFolder other;
  const std::string other_report = other.Path() + "REPORT.PRN";
  WriteBytes(other_report, "unread\r\n");
  bool moved = false;
  // Changes the input folder after the job has read its report. The job has to delete by the path
  // it read from, since the current setting now names a file that was never printed.
  form.frReport.OnGetValue = [&](const std::string& name, Variant& value) {
    if (!moved) {
      // The settings dialog chose another folder while the job waits.
      TMainFormTestAccess::SetInput(form, other.Path(), "REPORT.PRN");
      moved = true;
    }
    form.frReportGetValue(name, value);
  };
  form.ProcessReportFile(false);
  EXPECT_FALSE(PathExists(report)) << "the file the job read is gone";
  EXPECT_TRUE(PathExists(other_report)) << "the file it never read stays";
  EXPECT_TRUE(LogMessages().empty());
  form.frReport.OnGetValue = [&](const std::string& name, Variant& value) {
    form.frReportGetValue(name, value);
  };
  form.TimerTimer(nullptr);
  EXPECT_FALSE(PathExists(other_report)) << "the next tick takes up the new folder's file";
}
