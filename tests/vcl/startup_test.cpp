// How the application starts its main form, by the start-up information that
// the program was started with: shown and activated, or minimized without
// activation until the user restores the application.
#include <windows.h>

#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "SysUtils.h"

using gui_test::ClassOf;
using gui_test::TextOf;

namespace {

// Carries the search through EnumWindows' single parameter: process and class name go in, the
// window comes out.
struct Found {
  DWORD process;
  const char* class_name;
  HWND window;
};

BOOL CALLBACK MatchProcessWindow(HWND window, LPARAM param) {
  auto* found = reinterpret_cast<Found*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // Visibility is not tested, unlike in the search helpers for the test's own windows, so a hidden
  // main form can be found as well.
  if (process == found->process && ClassOf(window) == found->class_name) {
    found->window = window;
    // FALSE ends the enumeration at the first match.
    return FALSE;
  }
  return TRUE;
}

HWND WindowOf(DWORD process, const char* class_name) {
  Found found{process, class_name, nullptr};
  EnumWindows(MatchProcessWindow, reinterpret_cast<LPARAM>(&found));
  return found.window;
}

// Sleeps between checks and does not pump messages, since the windows watched belong to another
// process with its own loop.
bool WaitFor(const std::function<bool()>& done, DWORD limit_ms = 20000) {
  const DWORD start = GetTickCount();
  while (!done()) {
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it is
    // 32.
    if (GetTickCount() - start > limit_ms) {
      return false;
    }
    Sleep(50);
  }
  return true;
}

// The helper program, started with the given show command.
class StartedHelper {
 public:
  explicit StartedHelper(WORD show) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // Without this flag Windows ignores wShowWindow, and both tests would start the helper the
    // same way.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show;
    // Quoted because the folder may contain blanks. The string is not const, as CreateProcessA
    // takes a writable command line.
    std::string command = "\"" + ApplicationFolder() + "vcl_startup_helper.exe\"";
    started_ = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process_) != FALSE;
  }
  ~StartedHelper() {
    if (started_) {
      // A wait of zero only asks whether the process still runs. A test that stopped early thus
      // leaves no helper behind, while one that has ended is just released.
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
      }
      CloseHandle(process_.hThread);
      CloseHandle(process_.hProcess);
    }
  }
  bool Started() const { return started_; }
  DWORD Id() const { return process_.dwProcessId; }
  // Closes the main form and waits for the program to end; its exit code.
  DWORD CloseAndWait(HWND form) {
    PostMessageA(form, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.hProcess, 20000) != WAIT_OBJECT_0) {
      // Stands for "did not end in time" and can't be mistaken for the 0 that the tests expect.
      return 0xFFFFFFFF;
    }
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  bool started_ = false;
  PROCESS_INFORMATION process_{};
};

}  // namespace

TEST(ApplicationStart, NormallyShowsAndActivatesTheMainForm) {
  StartedHelper helper(SW_SHOWNORMAL);
  ASSERT_TRUE(helper.Started());
  HWND form = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    // Looked up again on every round, as the window may not exist yet. The caption must match
    // exactly, so a count that has already gone past 1 does not pass.
    form = WindowOf(helper.Id(), "TTestForm");
    return form && TextOf(form) == "activations=1";
  })) << "the main form was not activated";
  EXPECT_TRUE(IsWindowVisible(form));
  HWND application = WindowOf(helper.Id(), "TApplication");
  EXPECT_FALSE(IsIconic(application));
  EXPECT_EQ(helper.CloseAndWait(form), 0u);
}

TEST(ApplicationStart, MinimizedStartShowsTheMainFormOnlyWhenRestored) {
  StartedHelper helper(SW_SHOWMINNOACTIVE);
  ASSERT_TRUE(helper.Started());
  HWND application = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    application = WindowOf(helper.Id(), "TApplication");
    return application && IsIconic(application);
  })) << "the application was not minimized";
  // Gives a form that is wrongly shown time to appear before the check that it is not.
  Sleep(500);
  // The form gets its window when it is first shown.
  HWND form = WindowOf(helper.Id(), "TTestForm");
  // Two states are accepted: no window yet, or one that is hidden.
  EXPECT_TRUE(!form || !IsWindowVisible(form)) << "the main form is not shown";

  // Sent to the application's window, not the form's, since that is the one that was minimized.
  PostMessageA(application, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(WaitFor([&] {
    form = WindowOf(helper.Id(), "TTestForm");
    return form && TextOf(form) == "activations=1";
  })) << "restoring the application shows and activates the main form";
  EXPECT_TRUE(IsWindowVisible(form));
  EXPECT_EQ(helper.CloseAndWait(form), 0u);
}
