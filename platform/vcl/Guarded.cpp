// Escaped exceptions reach the default exception handler.
#include "Guarded.h"

#include "Forms.h"
#include "SysUtils.h"

namespace vcl {

void ShowEscapedException(const std::exception& e) noexcept {
  try {
    if (Application) {
      Application->ShowException(e);
    }
  } catch (...) {
    // Showing the box failed too (no memory, no window station): nothing is
    // left that could tell the user, and unwinding further would cross
    // Windows frames.
  }
}

void ShowUnknownException() noexcept {
  try {
    ShowEscapedException(Exception("Unknown exception"));
  } catch (...) {
    // As above: the message could not even be built.
  }
}

}  // namespace vcl
