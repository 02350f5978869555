// Disabling the other windows during a modal window.
#include "TaskWindows.h"

namespace vcl {

namespace {

// Carries the constructor's arguments through EnumThreadWindows to Collect. Only windows that were
// enabled are listed, and the destructor enables just those, so windows disabled earlier, as by an
// outer modal window, stay disabled.
struct Collected {
  HWND except;
  std::vector<HWND>* windows;
};

BOOL CALLBACK Collect(HWND window, LPARAM param) {
  auto* collected = reinterpret_cast<Collected*>(param);
  if (window != collected->except && IsWindowVisible(window) && IsWindowEnabled(window)) {
    collected->windows->push_back(window);
  }
  return TRUE;
}

}  // namespace

DisabledTaskWindows::DisabledTaskWindows(HWND except) {
  Collected collected{except, &disabled_};
  EnumThreadWindows(GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(&collected));
  for (HWND window : disabled_) {
    EnableWindow(window, FALSE);
  }
}

DisabledTaskWindows::~DisabledTaskWindows() {
  for (HWND window : disabled_) {
    // A listed window may have been destroyed in the meantime.
    if (IsWindow(window)) {
      EnableWindow(window, TRUE);
    }
  }
}

}  // namespace vcl
