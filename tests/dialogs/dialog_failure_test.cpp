// "Настройка" and "Справка" when their dialog cannot be built or shown: the
// failure reaches the caller as it was raised, and the poll timer has its
// earlier state back. The program is built here without the settings
// dialog's description and runs without a display, on which the help dialog
// cannot be shown.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "Main.h"
#include "SysUtils.h"
#include "TimerSeam.h"

namespace {

struct FailingDialog {
  const char* what;
  void (TMainForm::*press)(TObject*);
  const char* failure;
};

const FailingDialog kDialogs[] = {
    {"the settings dialog, its description missing", &TMainForm::bbSetClick,
     "Resource SETSFORM not found"},
    {"the help dialog, no display to show it on", &TMainForm::bbHelpClick,
     "Cannot create the application window"},
};

UINT_PTR WINAPI NoTimerLeft(HWND, UINT_PTR, UINT, TIMERPROC) {
  return 0;
}

class DialogThatFails : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr),
              nullptr)
        << "windows can be made here: run without a display";
  }
  void TearDown() override { vcl::StartWindowsTimer = ::SetTimer; }

  // Presses the dialog's button; the message of what escaped, or "none".
  std::string Press(const FailingDialog& dialog) {
    try {
      (form_.*dialog.press)(&form_);
    } catch (const Exception& e) {
      return e.Message();
    }
    return "none";
  }

  TApplication application_;
  TMainForm form_{&application_};
};

}  // namespace

TEST_F(DialogThatFails, TheFailureReachesTheCallerAndThePollTimerIsAsBefore) {
  for (const FailingDialog& dialog : kDialogs) {
    for (const bool timer_before : {true, false}) {
      SCOPED_TRACE(std::string(dialog.what) + (timer_before ? ", timer on" : ", timer off"));
      form_.Timer.SetEnabled(timer_before);
      EXPECT_EQ(Press(dialog), dialog.failure);
      EXPECT_EQ(form_.Timer.Enabled(), timer_before);
    }
  }
}

TEST_F(DialogThatFails, WithNoTimerLeftToSwitchBackOnTheDialogsFailureStillReachesTheCaller) {
  for (const FailingDialog& dialog : kDialogs) {
    SCOPED_TRACE(dialog.what);
    form_.Timer.SetEnabled(true);
    vcl::StartWindowsTimer = NoTimerLeft;
    EXPECT_EQ(Press(dialog), dialog.failure);
    vcl::StartWindowsTimer = ::SetTimer;
    EXPECT_TRUE(form_.Timer.Enabled()) << "stored on, as a timer that cannot start keeps it";
  }
}
