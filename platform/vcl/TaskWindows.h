// While a modal window is open, the program's other windows take no input:
// this disables every visible, enabled top-level window of the thread but
// one, and enables them again when it goes out of scope.
#pragma once

#include <windows.h>

#include <vector>

namespace vcl {

class DisabledTaskWindows {
 public:
  explicit DisabledTaskWindows(HWND except);
  ~DisabledTaskWindows();
  DisabledTaskWindows(const DisabledTaskWindows&) = delete;
  DisabledTaskWindows& operator=(const DisabledTaskWindows&) = delete;

 private:
  std::vector<HWND> disabled_;
};

}  // namespace vcl
