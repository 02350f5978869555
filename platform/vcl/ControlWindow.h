// The window class of a control that draws itself. The control is the
// window's creation parameter (MakeWindow passes it); every message goes to
// Handler, guarded so that nothing it throws unwinds through Windows.
#pragma once

#include <windows.h>

#include "Controls.h"
#include "Guarded.h"

namespace vcl {

template <class Control, LRESULT (*Handler)(Control&, HWND, UINT, WPARAM, LPARAM)>
class ControlWindowClass {
 public:
  // Registers the class once per process under `name`.
  static void Register(const char* name) {
    static const ATOM atom = [name] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = Procedure;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
      wc.lpszClassName = name;
      return RegisterClassA(&wc);
    }();
    (void)atom;  // a failed registration shows in CreateWindowExA's result
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_NCCREATE) {
      SetWindowLongPtrA(
          window, GWLP_USERDATA,
          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams));
    }
    auto* control = reinterpret_cast<TControl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!control || msg == WM_NCDESTROY) {
      return DefWindowProcA(window, msg, wparam, lparam);
    }
    LRESULT result = 0;
    RunGuarded(
        [&] { result = Handler(*static_cast<Control*>(control), window, msg, wparam, lparam); });
    return result;
  }
};

}  // namespace vcl
