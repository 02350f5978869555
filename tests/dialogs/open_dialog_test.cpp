// The class library's open-file dialog over the system's real one: what it
// shows, what it gives back, and the application's forms while it is open.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "Dialogs.h"
#include "GuiTestSupport.h"
#include "Help.h"
#include "TestFiles.h"

using dialog_test::Steps;

namespace {

// An application with a form shown and active, as when the settings dialog
// runs the open-file dialog.
class OpenDialogTest : public ::testing::Test {
 protected:
  // Leaves the form shown and active, because the last test compares the active window after the
  // dialog with this starting state. If the wait fails, the test body is skipped but TearDown
  // still runs and deletes the form.
  void SetUp() override {
    form_ = new THelpForm(&application_);
    form_->Show();
    ASSERT_TRUE(gui_test::PumpUntil([this] { return GetActiveWindow() == form_->Handle(); }));
    dialog_.SetInitialDir(folder_.Path());
  }
  // The form goes before the members are destroyed, while the application it was constructed with
  // still exists.
  void TearDown() override { delete form_; }

  // Runs the dialog; once it is shown, `in_dialog` runs on it and then
  // `name` is typed and confirmed (an empty name cancels).
  bool Execute(
      const std::string& name,
      std::function<void(HWND)> in_dialog = [](HWND) {}) {
    // The steps have to be started before Execute, which does not return until the dialog has
    // closed. `in_dialog` comes before the answer because the answer closes the dialog.
    Steps steps;
    steps.When(
        "the open-file dialog is shown",
        [] { return dialog_test::ShownOpenFileDialog() != nullptr; },
        [&] {
          HWND dialog = dialog_test::ShownOpenFileDialog();
          in_dialog(dialog);
          dialog_test::AnswerFileDialog(dialog, name);
        });
    steps.Start();
    return dialog_.Execute();
  }

  TApplication application_;
  THelpForm* form_ = nullptr;
  TempFolder folder_;
  TOpenDialog dialog_{nullptr, "OpenDialog"};
};

}  // namespace

TEST_F(OpenDialogTest, TheConfirmedNameComesBackAsAFullPath) {
  WriteBytes(folder_ / "kelmar.exe", "MZ");
  // Only "kelmar" needs the extension to become "kelmar.exe"; the other typed names already have
  // one.
  dialog_.SetDefaultExt("exe");
  const struct {
    const char* what;
    std::string typed;
    std::string file_name;
  } cases[] = {
      {"a name without extension, of a file that is there", "kelmar", folder_ / "kelmar.exe"},
      {"a new name in the initial folder", "new.txt", folder_ / "new.txt"},
      {"a full path into a folder that is not there", "C:\\no such folder\\kelmar.exe",
       "C:\\no such folder\\kelmar.exe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets the name afresh, since the run before left its result there. No case expects plain
    // "kelmar", so a FileName left untouched fails.
    dialog_.SetFileName("kelmar");
    EXPECT_TRUE(Execute(c.typed));
    EXPECT_EQ(dialog_.FileName(), c.file_name);
  }
}

TEST_F(OpenDialogTest, CancellingKeepsTheFileName) {
  dialog_.SetFileName("kelmar");
  EXPECT_FALSE(Execute(""));
  EXPECT_EQ(dialog_.FileName(), "kelmar");
}

TEST_F(OpenDialogTest, WhatTheDialogShowsAndTheFormsMeanwhile) {
  dialog_.SetFileName("start.txt");
  dialog_.SetFilter("Тексты|*.txt|Все файлы|*.*");
  std::string folder_shown, name_shown;
  std::vector<std::string> filters;
  // These start at values the checks below reject, so a callback that never ran cannot pass.
  LRESULT selected = -1;
  bool read_only_box_shown = true, resizable = false, form_enabled = true;
  HWND owner = nullptr;
  // Everything is read while the dialog is up; the empty name then cancels it, hence the expected
  // false.
  EXPECT_FALSE(Execute("", [&](HWND dialog) {
    folder_shown = dialog_test::FolderShown(dialog);
    name_shown = gui_test::TextOf(dialog_test::FileNameEdit(dialog));
    HWND types = GetDlgItem(dialog, cmb1);
    for (LRESULT i = 0; i < SendMessageA(types, CB_GETCOUNT, 0, 0); ++i) {
      char text[256] = "";
      SendMessageA(types, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      filters.push_back(text);
    }
    selected = SendMessageA(types, CB_GETCURSEL, 0, 0);
    HWND read_only = GetDlgItem(dialog, chx1);
    // A control that does not exist counts as not shown.
    read_only_box_shown = read_only && IsWindowVisible(read_only);
    resizable = (GetWindowLongA(dialog, GWL_STYLE) & WS_THICKFRAME) != 0;
    owner = GetWindow(dialog, GW_OWNER);
    form_enabled = IsWindowEnabled(form_->Handle()) != FALSE;
  }));
  // The path ends in a backslash, which the folder read from the dialog does not have.
  std::string folder = folder_.Path();
  folder.pop_back();
  EXPECT_EQ(folder_shown, folder);
  EXPECT_EQ(name_shown, "start.txt");
  // The filter string alternates names and masks, and only the names are listed.
  EXPECT_EQ(filters, (std::vector<std::string>{"Тексты", "Все файлы"}));
  EXPECT_EQ(selected, 0) << "the first filter";
  EXPECT_FALSE(read_only_box_shown);
  EXPECT_TRUE(resizable);
  EXPECT_EQ(owner, application_.Handle());
  EXPECT_FALSE(form_enabled) << "the application's forms take no input";
  // Execute has returned by now, so the form must already be enabled again.
  EXPECT_TRUE(IsWindowEnabled(form_->Handle()));
  EXPECT_TRUE(gui_test::PumpUntil([this] { return GetActiveWindow() == form_->Handle(); }))
      << "the form is active again";
}
