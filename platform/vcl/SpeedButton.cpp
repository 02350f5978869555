// The tool button: a window of its own class that never takes the focus and
// is pressed by the mouse alone.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "ControlWindow.h"
#include "Controls.h"
#include "Drawing.h"

namespace {
// Two flags drive the button: hot_ while the mouse is over it, and pressed_ from the left button
// going down until it is released or the capture is lost. Handle turns mouse messages into calls
// of SetState, which stores the flags and asks for a repaint, and Paint derives the look from
// them. A release inside the button ends in Click, which runs OnClick. CreateHandle makes the
// window and, where a hint is wanted, a tip window for it.
const char kWindowClass[] = "TSpeedButton";
}  // namespace

class TSpeedButtonWindow {
 public:
  static bool MouseInside(HWND window, LPARAM lparam) {
    RECT client;
    GetClientRect(window, &client);
    // While the mouse is captured the position can be left of or above the window, so each half is
    // read as signed: 0xFFFB has to mean -5, not 65531.
    const POINT point{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    return PtInRect(&client, point);
  }

  static void SetState(TSpeedButton& button, HWND window, bool hot, bool pressed) {
    // Mouse moves arrive in great numbers; repainting only on a change avoids needless work and
    // flicker.
    if (button.hot_ != hot || button.pressed_ != pressed) {
      button.hot_ = hot;
      button.pressed_ = pressed;
      InvalidateRect(window, nullptr, TRUE);
    }
  }

  static LRESULT Handle(TSpeedButton& button, HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    LRESULT answer = 0;
    if (vcl::AnswerAsDrawnControl(window, button.font_, msg, wparam, lparam, answer)) {
      return answer;
    }
    switch (msg) {
      case WM_PAINT:
        Paint(button, window);
        return 0;
      case WM_MOUSEMOVE: {
        // Windows reports the mouse leaving only once per request, so tracking is asked for again
        // whenever the mouse comes back to a button that is not hot.
        if (!button.hot_) {
          TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
          TrackMouseEvent(&track);
        }
        const bool inside = MouseInside(window, lparam);
        SetState(button, window, inside, button.pressed_);
        return 0;
      }
      case WM_MOUSELEAVE:
        SetState(button, window, false, button.pressed_);
        return 0;
      case WM_LBUTTONDOWN:
        // With the capture, the release is reported here even when the mouse has left the button
        // by then.
        SetCapture(window);
        SetState(button, window, true, true);
        return 0;
      case WM_LBUTTONUP:
        // A release without a press that began here is ignored. pressed_ must be tested before
        // ReleaseCapture, which sends WM_CAPTURECHANGED at once and so clears it.
        if (button.pressed_) {
          const bool inside = MouseInside(window, lparam);
          ReleaseCapture();
          SetState(button, window, inside, false);
          if (inside) {
            // Click comes last, when the capture is released and the flags are settled, so a
            // handler that opens a dialog does not leave the button looking pressed.
            button.Click();
          }
        }
        return 0;
      case WM_CAPTURECHANGED:
        // Losing the capture cancels the press, so a later release does not click.
        SetState(button, window, button.hot_, false);
        return 0;
      case WM_ENABLE:
        SetState(button, window, false, false);
        // SetState repaints only when a flag changes, but the enabled look changes even if both
        // flags were already false.
        InvalidateRect(window, nullptr, TRUE);
        return 0;
      default:
        return DefWindowProcA(window, msg, wparam, lparam);
    }
  }

  static void Paint(TSpeedButton& button, HWND window) {
    vcl::PaintDc dc(window);
    RECT face;
    GetClientRect(window, &face);
    vcl::FillSystemColor(dc.get(), face, COLOR_BTNFACE);
    const bool enabled = IsWindowEnabled(window);
    // Dragging off a held button shows it raised and dragging back shows it sunken again, since
    // pressed_ stays set while hot_ follows the mouse.
    const bool down = enabled && button.pressed_ && button.hot_;
    if (button.flat_) {
      if (down) {
        DrawEdge(dc.get(), &face, BDR_SUNKENOUTER, BF_RECT);
      } else if (enabled && button.hot_) {
        DrawEdge(dc.get(), &face, BDR_RAISEDINNER, BF_RECT);
      }
    } else {
      DrawEdge(dc.get(), &face, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }
    if (down) {
      OffsetRect(&face, 1, 1);
    }
    vcl::Selected selected(dc.get(), button.font_);
    vcl::DrawGlyphAndCaption(dc.get(), face, button.glyph_, button.Caption(), enabled);
  }
};

bool TSpeedButton::SetProperty(const std::string& name, const vcl::LayoutValue& value) {
  if (name == "Flat") {
    flat_ = value.AsBoolean();
  } else if (name == "Glyph") {
    glyph_.Load(value.AsText());
  } else if (name == "NumGlyphs") {
    glyph_.SetCount(value.AsInteger());
  } else if (name == "Hint") {
    hint_ = value.AsText();
  } else if (name == "ShowHint") {
    show_hint_ = value.AsBoolean();
  } else {
    return TControl::SetProperty(name, value);
  }
  return true;
}

void TSpeedButton::Click() {
  if (OnClick) {
    // The copy keeps the running function alive if the handler assigns a new OnClick.
    TNotifyEvent handler = OnClick;
    handler(this);
  }
}

void TSpeedButton::CreateHandle(HWND parent, HFONT font) {
  vcl::ControlWindowClass<TSpeedButton, &TSpeedButtonWindow::Handle>::Register(kWindowClass);
  MakeWindow(parent, font, kWindowClass, 0);
  // Hint and ShowHint must be set before the window is made for a tip to be created here.
  if (!show_hint_ || hint_.empty()) {
    return;
  }
  static const bool common_controls = [] {
    INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES};
    return InitCommonControlsEx(&init) != FALSE;
  }();
  (void)common_controls;  // without them there is no tip window, and no tip
  // The tip window belongs to the form and goes with it.
  HWND tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!tip) {
    return;
  }
  TOOLINFOA tool{};
  // The V1 size leaves out the structure's later members, so versions of the common controls that
  // do not know them accept it too.
  tool.cbSize = TTTOOLINFOA_V1_SIZE;
  // TTF_IDISHWND makes uId a window handle instead of a number, and TTF_SUBCLASS lets the tip
  // watch the button's mouse messages itself, so Handle need not relay them.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = parent;
  tool.uId = reinterpret_cast<UINT_PTR>(handle_);
  tool.lpszText = const_cast<char*>(hint_.c_str());
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}
