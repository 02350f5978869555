// The timer component over a Windows timer of a hidden window.
#include "Timer.h"

#include <windows.h>

#include "Guarded.h"
#include "SysUtils.h"
#include "TimerSeam.h"

namespace vcl {
// The setters all lead to UpdateTimer, which stops a running timer and starts it again if the
// settings allow. WM_TIMER then reaches TimerWindow::Procedure, which finds the TTimer in the
// window's user data and calls Tick under RunGuarded. Starting goes through this replaceable
// function pointer, while stopping calls KillTimer directly.
SetTimerFunction StartWindowsTimer = ::SetTimer;
}  // namespace vcl

namespace {

constexpr UINT_PTR kTimerId = 1;
const char kWindowClass[] = "TTimerWindow";

HWND AsWindow(void* window) {
  return static_cast<HWND>(window);
}

}  // namespace

struct TimerWindow {
  static LRESULT CALLBACK Procedure(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_TIMER && wparam == kTimerId) {
      auto* timer = reinterpret_cast<TTimer*>(GetWindowLongPtrA(window, GWLP_USERDATA));
      // The user data is null until Create has stored the pointer.
      if (timer) {
        vcl::RunGuarded([timer] { timer->Tick(); });
      }
      return 0;
    }
    return DefWindowProcA(window, msg, wparam, lparam);
  }

  static HWND Create(TTimer* timer) {
    // The static initializer registers the class once, when the first window is made.
    static const ATOM atom = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = Procedure;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = kWindowClass;
      return RegisterClassA(&wc);
    }();
    (void)atom;  // a failed registration shows in CreateWindowExA's result
    HWND window = CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window) {
      throw EOutOfResources("Not enough timers available");
    }
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(timer));
    return window;
  }
};

TTimer::TTimer(TComponent* owner, std::string name) : TComponent(owner, std::move(name)) {}

// A timer that never started has no window. Destroying the window ensures that no later tick
// reaches the deleted object.
TTimer::~TTimer() {
  if (window_) {
    if (running_) {
      KillTimer(AsWindow(window_), kTimerId);
    }
    DestroyWindow(AsWindow(window_));
  }
}

void TTimer::SetEnabled(bool value) {
  if (value != enabled_) {
    enabled_ = value;
    UpdateTimer();
  }
}

void TTimer::SetInterval(unsigned value) {
  if (value != interval_) {
    interval_ = value;
    UpdateTimer();
  }
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  on_timer_ = std::move(handler);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  if (running_) {
    KillTimer(AsWindow(window_), kTimerId);
    // Cleared before the restart, so that if starting throws, the object does not count as
    // running.
    running_ = false;
  }
  if (!enabled_ || interval_ == 0 || !on_timer_) {
    return;
  }
  // The window outlives a stop and is reused by later starts.
  if (!window_) {
    window_ = TimerWindow::Create(this);
  }
  // With no callback given, Windows delivers ticks as WM_TIMER messages to the window.
  if (vcl::StartWindowsTimer(AsWindow(window_), kTimerId, interval_, nullptr) == 0) {
    throw EOutOfResources("Not enough timers available");
  }
  running_ = true;
}

void TTimer::Tick() {
  if (on_timer_) {
    // A copy: the handler may replace OnTimer or switch the timer.
    TNotifyEvent handler = on_timer_;
    handler(this);
  }
}
