// The string and file routines the monitor builds its paths and texts with.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

#include "Classes.h"
#include "FileIdentity.h"
#include "SysUtils.h"

TEST(StringRoutines, PosIsOneBasedAndZeroWhenAbsent) {
  EXPECT_EQ(Pos("\x0C", "ab\x0C"), 3);
  EXPECT_EQ(Pos("x", "abc"), 0);
  // Differs from std::string::find, which finds an empty text at the start. Here 0 means "absent",
  // so an empty text counts as not found.
  EXPECT_EQ(Pos("", "abc"), 0);
}

TEST(StringRoutines, TrimRemovesControlBytesAndBlanksOnly) {
  // Bytes up to and including the blank go from both ends; the blank between A and b stays.
  EXPECT_EQ(Trim(std::string("\x01\t  A b \x1F\x20", 9)), "A b");
  EXPECT_EQ(Trim("\x1A"), "") << "0x1A is a control byte below 0x20";
}

TEST(StringRoutines, UpperCaseTouchesOnlyLatinLetters) {
  EXPECT_EQ(UpperCase("s_1Фя"), "S_1Фя");
}

// A path with its two expected parts: the first keeps the final separator, the second drops it
// except where that would change the meaning.
struct PathCase {
  const char* path;
  const char* file_path;
  const char* file_dir;
};

TEST(StringRoutines, FolderPartsOfPaths) {
  // At a drive's root both parts are "C:\", because "C:" alone would mean the drive's current
  // folder. A path with only a colon is cut after the colon.
  const PathCase cases[] = {
      {"C:\\Work\\kelmar.exe", "C:\\Work\\", "C:\\Work"},
      {"C:\\kelmar.exe", "C:\\", "C:\\"},
      {"C:kelmar.exe", "C:", "C:"},
      {"\\\\srv\\share\\a.exe", "\\\\srv\\share\\", "\\\\srv\\share"},
      {"kelmar.exe", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.path), c.file_path) << c.path;
    EXPECT_EQ(ExtractFileDir(c.path), c.file_dir) << c.path;
  }
  EXPECT_EQ(IncludeTrailingBackslash(""), "\\");
  EXPECT_EQ(IncludeTrailingBackslash("c:"), "c:\\");
  EXPECT_EQ(IncludeTrailingBackslash("c:\\"), "c:\\");
}

TEST(FileRoutines, ExistenceIsForFilesOnly) {
  const std::string folder = ApplicationFolder();
  ASSERT_FALSE(folder.empty());
  // The other tests append file names directly to this folder, so they depend on the final
  // backslash.
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_TRUE(FileExists(ApplicationExeName()));
  EXPECT_FALSE(FileExists(folder));
  EXPECT_FALSE(FileExists(folder + "no such file.txt"));

  const std::string file = folder + "routines_probe.txt";
  // The stream is a temporary, closed at the end of the statement, so the file is written and free
  // before the next call.
  std::ofstream(file) << "x";
  EXPECT_TRUE(FileExists(file));
  DeleteFileA(file.c_str());
}

TEST(FileRoutines, DeletesOnlyTheFileThatWasMeant) {
  const std::string file = ApplicationFolder() + "routines_delete.txt";
  std::ofstream(file) << "x";
  FileIdentity read;
  ASSERT_TRUE(FileIdentityOf(file, read));
  // Same path, new contents: the identity read earlier no longer fits, so the deletion must be
  // refused.
  std::ofstream(file) << "written anew";
  FileIdentity found;
  EXPECT_EQ(DeleteFileIfSame(file, &read, found), TDeleteResult::OtherFile);
  EXPECT_TRUE(FileExists(file));
  EXPECT_NE(found, read);

  // A copy is needed because `found` is passed as the output of the calls that follow.
  const FileIdentity anew = found;
  // Windows does not delete a read-only file. This gives a failure with the right identity, and
  // `found` must still be filled in.
  SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(DeleteFileIfSame(file, &anew, found), TDeleteResult::Failed);
  EXPECT_TRUE(FileExists(file));
  EXPECT_EQ(found, anew);
  SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);

  EXPECT_EQ(DeleteFileIfSame(file, &anew, found), TDeleteResult::Deleted);
  EXPECT_FALSE(FileExists(file));
  EXPECT_EQ(DeleteFileIfSame(file, nullptr, found), TDeleteResult::NoFile);
  EXPECT_FALSE(FileIdentityOf(file, found));
  EXPECT_FALSE(FileIdentityOf(ApplicationFolder(), found)) << "a folder is no file";
}

TEST(Components, OwnerFindsItsComponentsByNameWithoutCase) {
  TComponent form(nullptr, "MainForm");
  {
    // Both components end with this block, and their owner must no longer list them afterwards.
    TComponent timer(&form, "Timer");
    TComponent table(&form, "DbfTable");
    EXPECT_EQ(form.FindComponent("dbftable"), &table);
    EXPECT_EQ(form.Components().size(), 2u);
  }
  EXPECT_TRUE(form.Components().empty());
  EXPECT_EQ(form.FindComponent("Timer"), nullptr);
}
