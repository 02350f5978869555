// The Windows call that starts a timer, replaceable so that a test can make
// Windows run out of timers. Nothing but the timer and tests use it.
#pragma once

#include <windows.h>

namespace vcl {

using SetTimerFunction = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC);
extern SetTimerFunction StartWindowsTimer;

}  // namespace vcl
