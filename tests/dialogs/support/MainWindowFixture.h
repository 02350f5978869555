// The main window shown as the user sees it before pressing "Настройка" or
// "Справка": kept out of the tray, its application titled as the program
// titles it, and no settings file beside the test program unless a test
// writes one.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "DialogDriver.h"
#include "GuiTestSupport.h"
#include "Help.h"
#include "Main.h"
#include "Sets.h"
#include "SysUtils.h"
#include "TestFiles.h"

class TMainFormTestAccess {
 public:
  static void SetInputPath(TMainForm& form, const std::string& path) { form.InputPath = path; }
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RemoveSettingsFile();
    application_.SetTitle("Vorta for Kelmar");
    form_ = new TMainForm(&application_);
    // The first activation would send the program to the tray.
    form_->OnActivate = [this](TObject*) { ++activations_; };
    form_->Show();
    ASSERT_TRUE(gui_test::PumpUntil([this] { return activations_ > 0; }))
        << "the main window was never activated";
  }
  void TearDown() override {
    delete form_;
    RemoveSettingsFile();
  }

  static std::string SettingsFile() { return ApplicationFolder() + "vorta.ini"; }

  static void RemoveSettingsFile() {
    SetFileAttributesA(SettingsFile().c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(SettingsFile().c_str());
    ASSERT_FALSE(PathExists(SettingsFile()));
  }

  // Wine's profile functions keep a parsed copy of a file for as long as its
  // last write time stays the same; each settings file written here gets a
  // last write time of its own, long past, so that no copy of an earlier one
  // is taken for it.
  static void WriteSettingsFile(const std::string& content) {
    WriteBytes(SettingsFile(), content);
    static ULONGLONG files = 0;
    ULARGE_INTEGER time;
    time.QuadPart = 126227808000000000ull + ++files * 10000000ull;  // 2001-01-01 + n s
    const FILETIME written = {time.LowPart, time.HighPart};
    HANDLE file = CreateFileA(SettingsFile().c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    CloseHandle(file);
  }

  void SetInputPath(const std::string& path) { TMainFormTestAccess::SetInputPath(*form_, path); }
  const std::string& InputPath() const { return form_->GetInputPath(); }

  // Presses "Настройка" with the steps running inside the dialog's loop;
  // returns once the dialog has been released.
  void PressSettings(dialog_test::Steps& steps) {
    steps.Start();
    form_->bbSet.Click();
  }
  void PressHelp(dialog_test::Steps& steps) {
    steps.Start();
    form_->bbHelp.Click();
  }

  static TSetsForm* SetsDialog() { return dialog_test::ShownForm<TSetsForm>("TSetsForm"); }
  static THelpForm* HelpDialog() { return dialog_test::ShownForm<THelpForm>("THelpForm"); }
  // The dialog is shown and has become the active window.
  static bool Active(TForm* dialog) {
    return dialog && GetActiveWindow() == dialog->Handle() &&
           GetForegroundWindow() == dialog->Handle();
  }

  TApplication application_;
  TMainForm* form_ = nullptr;
  int activations_ = 0;
};
