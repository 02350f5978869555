// The class library's rule for code that Windows calls back (window
// procedures, menu and timer messages): a C++ exception must never unwind
// through the Windows frames between the message loop and the handler, so
// whatever a handler throws is caught here and shown by the application's
// default exception handler, and the message loop goes on.
#pragma once

#include <exception>

namespace vcl {

// Hands an exception that escaped a handler to Application->ShowException.
void ShowEscapedException(const std::exception& e) noexcept;
void ShowUnknownException() noexcept;

template <class Handler>
void RunGuarded(Handler&& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& e) {
    ShowEscapedException(e);
  } catch (...) {
    ShowUnknownException();
  }
}

}  // namespace vcl
