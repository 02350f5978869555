// TTimer: a Windows timer delivered as window messages of the creating thread,
// so ticks arrive through every message loop (the main loop, modal dialogs,
// message boxes, menus, ProcessMessages). A failure that escapes OnTimer is
// shown by the application's default exception handler; the timer keeps its
// state and goes on ticking.
#pragma once

#include "Classes.h"

class TTimer : public TComponent {
 public:
  // Enabled, Interval 1000, no OnTimer: the timer runs once OnTimer is set.
  TTimer(TComponent* owner, std::string name);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  unsigned Interval() const { return interval_; }
  // Setting a property to the value it has does nothing and the countdown goes
  // on. A change stops the Windows timer and, when the timer is then enabled,
  // its Interval is not 0 and OnTimer is set, starts it with a fresh
  // countdown. Interval 0 never ticks. When Windows has no timer left the
  // new value stays stored and EOutOfResources("Not enough timers available")
  // is raised.
  void SetEnabled(bool value);
  void SetInterval(unsigned value);
  // Always counts as a change.
  void SetOnTimer(TNotifyEvent handler);

 private:
  friend struct TimerWindow;
  void UpdateTimer();
  void Tick();

  bool enabled_ = true;
  unsigned interval_ = 1000;
  TNotifyEvent on_timer_;
  bool running_ = false;
  // The hidden message-only window that receives WM_TIMER, made when the
  // timer first starts; such a window needs no display.
  void* window_ = nullptr;
};
