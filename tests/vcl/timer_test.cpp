// The timer component's rules, through a real message loop under Wine. Ticks
// are counted over bounded waits; no test depends on how fast a tick comes,
// only on whether it comes within generous limits.
#include <windows.h>

#include <gtest/gtest.h>

#include "Controls.h"
#include "GuiTestSupport.h"
#include "SysUtils.h"
#include "Timer.h"
#include "TimerSeam.h"

using gui_test::PumpFor;
using gui_test::PumpUntil;

namespace {

class TimerTest : public ::testing::Test {
 protected:
  void TearDown() override { vcl::StartWindowsTimer = ::SetTimer; }

  // A timer that counts its ticks.
  void Count(TTimer& timer) {
    timer.SetOnTimer([this](TObject*) { ++ticks_; });
  }

  int ticks_ = 0;
};

UINT_PTR WINAPI NoTimerLeft(HWND, UINT_PTR, UINT, TIMERPROC) {
  return 0;
}

}  // namespace

TEST_F(TimerTest, RunsWithItsDefaultsOnceOnTimerIsSet) {
  TTimer timer(nullptr, "Timer");
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000u);
  PumpFor(1500);
  EXPECT_EQ(ticks_, 0) << "no OnTimer, no ticks";
  Count(timer);
  EXPECT_TRUE(PumpUntil([this] { return ticks_ >= 2; }, 10000));
}

TEST_F(TimerTest, DisabledOrIntervalZeroNeverTicks) {
  TTimer reference(nullptr, "Reference");
  int reference_ticks = 0;
  reference.SetInterval(20);
  reference.SetOnTimer([&reference_ticks](TObject*) { ++reference_ticks; });

  TTimer zero(nullptr, "Zero");
  zero.SetInterval(0);
  Count(zero);
  TTimer disabled(nullptr, "Disabled");
  disabled.SetInterval(20);
  disabled.SetEnabled(false);
  Count(disabled);

  ASSERT_TRUE(PumpUntil([&] { return reference_ticks >= 10; }, 10000)) << "the loop ran";
  EXPECT_EQ(ticks_, 0);
  EXPECT_TRUE(zero.Enabled()) << "Interval 0 leaves the timer enabled";
}

TEST_F(TimerTest, SwitchingOffStopsTicksAndOnAgainResumes) {
  TTimer timer(nullptr, "Timer");
  timer.SetInterval(20);
  Count(timer);
  ASSERT_TRUE(PumpUntil([this] { return ticks_ >= 2; }));
  timer.SetEnabled(false);
  const int ticks_when_off = ticks_;
  PumpFor(300);
  EXPECT_EQ(ticks_, ticks_when_off);
  timer.SetEnabled(true);
  EXPECT_TRUE(PumpUntil([&] { return ticks_ > ticks_when_off; }));
}

// Setting a property to the value it has must not restart the countdown: a
// 400 ms timer set to its own values every 20 ms still ticks.
TEST_F(TimerTest, SettingTheSameValueKeepsTheCountdownRunning) {
  TTimer timer(nullptr, "Timer");
  timer.SetInterval(400);
  Count(timer);
  const DWORD start = GetTickCount();
  while (ticks_ < 2 && GetTickCount() - start < 10000) {
    timer.SetEnabled(true);
    timer.SetInterval(400);
    PumpFor(20);
  }
  EXPECT_GE(ticks_, 2);
}

// A change restarts the countdown: a 1000 ms timer whose interval changes
// every 20 ms never gets to tick; once left alone, it does.
TEST_F(TimerTest, AChangeRestartsTheCountdown) {
  TTimer timer(nullptr, "Timer");
  Count(timer);
  const DWORD start = GetTickCount();
  for (unsigned i = 0; GetTickCount() - start < 2500; ++i) {
    timer.SetInterval(i % 2 ? 1000 : 1001);
    PumpFor(20);
  }
  EXPECT_EQ(ticks_, 0);

  for (int i = 0; i < 10; ++i) {
    timer.SetEnabled(false);
    timer.SetEnabled(true);
    PumpFor(20);
  }
  EXPECT_EQ(ticks_, 0) << "off and on again is a change as well";
  EXPECT_TRUE(PumpUntil([this] { return ticks_ >= 1; }));
}

TEST_F(TimerTest, NoWindowsTimerLeftRaisesAndKeepsTheNewValue) {
  TTimer timer(nullptr, "Timer");
  timer.SetEnabled(false);
  Count(timer);
  vcl::StartWindowsTimer = NoTimerLeft;
  try {
    timer.SetEnabled(true);
    FAIL() << "no exception";
  } catch (const EOutOfResources& e) {
    EXPECT_STREQ(e.what(), "Not enough timers available");
  }
  EXPECT_TRUE(timer.Enabled());
  vcl::StartWindowsTimer = ::SetTimer;
  PumpFor(1500);
  EXPECT_EQ(ticks_, 0) << "the timer did not start";
  timer.SetEnabled(true);
  PumpFor(1500);
  EXPECT_EQ(ticks_, 0) << "setting the value it has starts nothing";
  EXPECT_THROW((vcl::StartWindowsTimer = NoTimerLeft, timer.SetInterval(50)), EOutOfResources);
  EXPECT_EQ(timer.Interval(), 50u);
}

TEST_F(TimerTest, TicksArriveInsideAMessageBox) {
  TTimer timer(nullptr, "Timer");
  timer.SetInterval(20);
  bool closed_by_tick = false;
  timer.SetOnTimer([&](TObject*) {
    if (++ticks_ >= 3 && !closed_by_tick) {
      if (HWND box = gui_test::FindOwnWindow("#32770")) {
        closed_by_tick = PostMessageA(box, WM_COMMAND, IDOK, 0) != FALSE;
      }
    }
  });
  // The watcher closes the box if the ticks never come, so that a failure
  // does not hang.
  gui_test::BoxWatcher watcher(10000, 10000);
  MessageBoxA(nullptr, "waiting for ticks", "timer test", MB_OK);
  watcher.Cancel();
  EXPECT_TRUE(closed_by_tick);
}

TEST_F(TimerTest, TicksArriveInsideAPopupMenu) {
  TPopupMenu menu(nullptr, "Menu");
  TMenuItem item(&menu, "Item");
  item.SetCaption("Пункт");
  int chosen = 0;
  item.OnClick = [&chosen](TObject*) { ++chosen; };
  TTimer timer(nullptr, "Timer");
  timer.SetInterval(20);
  timer.SetOnTimer([this](TObject*) {
    if (++ticks_ == 3) {
      EndMenu();
    }
  });
  menu.Popup(100, 100);
  EXPECT_GE(ticks_, 3) << "the menu was closed by the third tick";
  EXPECT_EQ(chosen, 0) << "closed without a choice";
}

TEST_F(TimerTest, AFailureInOnTimerIsShownAndTheTimerGoesOn) {
  SetWindowTextA(Application->Handle(), "Vorta for Kelmar");
  TTimer timer(nullptr, "Timer");
  timer.SetInterval(20);
  timer.SetOnTimer([this](TObject*) {
    if (++ticks_ == 1) {
      throw Exception("Ошибка в обработчике");
    }
  });
  gui_test::BoxWatcher watcher;
  ASSERT_TRUE(PumpUntil([this] { return ticks_ >= 5; }, 15000));
  const gui_test::BoxSeen seen = watcher.Seen();
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.caption, "Vorta for Kelmar");
  EXPECT_EQ(seen.text, "Ошибка в обработчике");
  EXPECT_TRUE(timer.Enabled());
  const int ticks_after_box = ticks_;
  EXPECT_TRUE(PumpUntil([&] { return ticks_ > ticks_after_box; })) << "the timer goes on";
}
