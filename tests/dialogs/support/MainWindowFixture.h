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
#include "MainFormAccess.h"
#include "Sets.h"
#include "SysUtils.h"
#include "TestFiles.h"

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
    RemovePath(SettingsFile());
    ASSERT_FALSE(PathExists(SettingsFile()));
  }

  // Each settings file is read afresh, however quickly it follows the one
  // before.
  static void WriteSettingsFile(const std::string& content) {
    WriteBytesStampedApart(SettingsFile(), content);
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
