// The window class of a control that draws itself. The control is the
// window's creation parameter (MakeWindow passes it); every message goes to
// Handler, guarded so that nothing it throws unwinds through Windows. Also
// the answers that every such control gives alike.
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

// The messages that every control drawing itself answers alike: it paints
// its whole face in WM_PAINT, so no background is erased first; it keeps the
// font it is given, for its painting; a new text is painted at once. True
// when `msg` is one of those, with the answer in `result`.
inline bool AnswerAsDrawnControl(HWND window,
                                 HFONT& font,
                                 UINT msg,
                                 WPARAM wparam,
                                 LPARAM lparam,
                                 LRESULT& result) {
  switch (msg) {
    case WM_ERASEBKGND:
      result = 1;
      return true;
    case WM_SETFONT:
      font = reinterpret_cast<HFONT>(wparam);
      result = 0;
      return true;
    case WM_GETFONT:
      result = reinterpret_cast<LRESULT>(font);
      return true;
    case WM_SETTEXT:
      result = DefWindowProcA(window, msg, wparam, lparam);
      InvalidateRect(window, nullptr, TRUE);
      return true;
    default:
      return false;
  }
}

}  // namespace vcl
