// The main form's state once it is made, before and after its OnCreate.
#include <windows.h>

#include <gtest/gtest.h>

#include "Main.h"
#include "SysUtils.h"

namespace {

// Keeps a settings file beside the test program out of the way for the
// length of a test, so that the defaults are what the form gets.
class NoSettingsFile {
 public:
  NoSettingsFile()
      : path_(ApplicationFolder() + "vorta.ini"), aside_(path_ + ".aside-mainform-test") {
    moved_ = MoveFileExA(path_.c_str(), aside_.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
  }
  ~NoSettingsFile() {
    if (moved_) {
      MoveFileExA(aside_.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
  }

 private:
  std::string path_;
  std::string aside_;
  bool moved_ = false;
};

}  // namespace

// Runs also without a display (test_mainform_without_display).
TEST(MainFormConstruction, ArmsThePollTimerAndMakesNoWindow) {
  TMainForm form(Application);
  EXPECT_FALSE(form.HandleAllocated()) << "the window comes when it is first needed";
  EXPECT_TRUE(form.Timer.Enabled());
  EXPECT_EQ(form.Timer.Interval(), 1000u);
  EXPECT_FALSE(form.SpeedButton1.Enabled());
  EXPECT_FALSE(form.IsActivated());
  EXPECT_EQ(form.Caption(), "-");
  EXPECT_EQ(form.GetInputPath(), "");
  EXPECT_EQ(form.GetInputFile(), "");
  EXPECT_EQ(form.ActiveControl(), &form.bbGoTray);
  EXPECT_EQ(form.frDBDataSet.DataSet(), &form.DbfTable) << "the report reads the scratch table";
}

TEST(MainFormCreation, StateWithoutSettingsFile) {
  NoSettingsFile no_settings;
  {
    TApplication application;
    application.CreateForm(MainForm);
    ASSERT_NE(MainForm, nullptr);
    EXPECT_EQ(application.MainForm(), MainForm);
    EXPECT_EQ(MainForm->GetInputPath(), "\\");
    EXPECT_EQ(MainForm->GetInputFile(), "");
    EXPECT_EQ(MainForm->GetPrintCopies(), 1);
    EXPECT_EQ(MainForm->Timer.Interval(), 1000u);
    EXPECT_TRUE(MainForm->Timer.Enabled());
    EXPECT_FALSE(MainForm->SpeedButton1.Enabled());
    EXPECT_FALSE(MainForm->IsActivated());
    EXPECT_EQ(MainForm->Caption(), KelmarCaption);
    EXPECT_EQ(MainWindowHandle, MainForm->Handle());
    EXPECT_FALSE(MainForm->Visible()) << "created, not yet shown";
  }
  MainForm = nullptr;
  MainWindowHandle = nullptr;
}
