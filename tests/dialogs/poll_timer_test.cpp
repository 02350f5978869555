// The poll timer across the two dialogs: off while either is open, however
// it was before, and back to its earlier state once the dialog has gone,
// whether the settings dialog was accepted or cancelled.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DialogDriver.h"
#include "MainWindowFixture.h"

using dialog_test::Steps;

namespace {

struct TimerCase {
  const char* what;
  bool timer_before;
  // Closes the dialog that is open; true for the help dialog.
  bool help;
  std::function<void()> close;
};

}  // namespace

TEST_F(MainWindowTest, ThePollTimerIsOffWhileADialogIsOpenAndThenAsBefore) {
  TempFolder folder;
  const TimerCase cases[] = {
      {"help dialog, timer on", true, true,
       [] { PostMessageA(HelpDialog()->Handle(), WM_CLOSE, 0, 0); }},
      {"help dialog, timer off", false, true,
       [] { PostMessageA(HelpDialog()->Handle(), WM_CLOSE, 0, 0); }},
      {"settings accepted, timer on", true, false,
       [] { dialog_test::PressButton(SetsDialog()->bbSave); }},
      {"settings accepted, timer off", false, false,
       [] { dialog_test::PressButton(SetsDialog()->bbSave); }},
      {"settings cancelled, timer on", true, false,
       [] { dialog_test::PressButton(SetsDialog()->bbCancel); }},
      {"settings cancelled, timer off", false, false,
       [] { dialog_test::PressButton(SetsDialog()->bbCancel); }},
  };
  for (const TimerCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetInputPath(folder.Path());
    form_->Timer.SetEnabled(c.timer_before);
    bool timer_while_open = true;
    bool main_window_enabled_while_open = true;
    Steps steps;
    steps.When(
        "the dialog is active",
        [&c] { return c.help ? Active(HelpDialog()) : Active(SetsDialog()); },
        [&] {
          timer_while_open = form_->Timer.Enabled();
          main_window_enabled_while_open = IsWindowEnabled(form_->Handle()) != FALSE;
          c.close();
        });
    if (c.help) {
      PressHelp(steps);
    } else {
      PressSettings(steps);
    }
    EXPECT_FALSE(timer_while_open);
    EXPECT_FALSE(main_window_enabled_while_open);
    EXPECT_EQ(form_->Timer.Enabled(), c.timer_before) << "after";
    EXPECT_TRUE(IsWindowEnabled(form_->Handle()));
    EXPECT_EQ(InputPath(), folder.Path());
  }
}
