// The control base: placement, caption, state and font of a control.
#include <algorithm>

#include "Controls.h"
#include "Drawing.h"
#include "SysUtils.h"

namespace {

std::string WindowText(HWND window) {
  // The reported length leaves out the closing NUL that GetWindowTextA also writes, hence one more
  // byte; the resize then cuts the text to the count really copied.
  std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(window, &text[0], static_cast<int>(text.size()))));
  return text;
}

// The system's own procedure of the memo's edit window.
WNDPROC edit_procedure = nullptr;

// A multi-line edit that the dialog keys reach closes its window on Escape;
// a memo closes nothing, so the key never gets to the edit.
LRESULT CALLBACK MemoProcedure(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_KEYDOWN && wparam == VK_ESCAPE) {
    return 0;
  }
  return CallWindowProcA(edit_procedure, window, msg, wparam, lparam);
}

}  // namespace

// A control enters two lists, its owner's components and the form's controls; without an owner it
// enters neither.
TControl::TControl(TForm* owner, std::string name)
    : TComponent(owner, std::move(name)), form_(owner) {
  if (form_) {
    form_->AddControl(this);
  }
}

// The window goes first, while `own_font_` still exists: members are destroyed after this body, so
// the window never outlives the bold font it was given.
TControl::~TControl() {
  if (handle_) {
    DestroyWindow(handle_);
  }
  if (form_) {
    form_->RemoveControl(this);
  }
}

// The flag is kept even without a window, since MakeWindow reads it to choose the starting style.
// A control without a window has its place on the form repainted instead.
void TControl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (handle_) {
    EnableWindow(handle_, enabled ? TRUE : FALSE);
  } else {
    Invalidate();
  }
}

// Once there is a window its own text counts, so a change made directly in the window is seen
// here; `caption_` may then be out of date.
std::string TControl::Caption() const {
  return handle_ ? WindowText(handle_) : caption_;
}

void TControl::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (handle_) {
    SetWindowTextA(handle_, caption.c_str());
  } else {
    Invalidate();
  }
}

// These values only fill fields that MakeWindow reads, so they must be set before the window is
// created; later they neither move nor rename it. Derived classes try their own names first and
// end here, where false means that no class knew the name.
bool TControl::SetProperty(const std::string& name, const vcl::LayoutValue& value) {
  if (name == "Left") {
    left_ = value.AsInteger();
  } else if (name == "Top") {
    top_ = value.AsInteger();
  } else if (name == "Width") {
    width_ = value.AsInteger();
  } else if (name == "Height") {
    height_ = value.AsInteger();
  } else if (name == "Caption") {
    caption_ = value.AsText();
  } else if (name == "Enabled") {
    enabled_ = value.AsBoolean();
  } else if (name == "TabOrder") {
    tab_order_ = value.AsInteger();
  } else if (name == "Font.Style") {
    // Every style is checked before `bold_` changes, so an unknown one raises with the old value
    // still in place.
    for (const std::string& style : value.AsSet()) {
      if (style != "fsBold") {
        throw Exception("unknown font style " + style);
      }
    }
    bold_ = value.Contains("fsBold");
  } else {
    return false;
  }
  return true;
}

void TControl::CreateHandle(HWND, HFONT) {}

void TControl::Paint(HDC) {}

void TControl::Notify(WORD) {}

void TControl::DrawItem(const DRAWITEMSTRUCT&) {}

// Without this the destructor would destroy a window that is already gone, and Caption would ask
// it for its text.
void TControl::HandleDestroyed() {
  handle_ = nullptr;
}

// Needs a form, whose list gives the identifier. Placement, caption and enabled state are taken
// from the fields as they stand now. `handle_` is still null during the messages sent while the
// window is being created.
HWND TControl::MakeWindow(HWND parent,
                          HFONT font,
                          const char* window_class,
                          DWORD style,
                          DWORD ex_style) {
  const auto& siblings = form_->Controls();
  // The place in the form's list makes the identifier: the control at index 2 gets 102.
  const auto index = std::find(siblings.begin(), siblings.end(), this) - siblings.begin();
  // Identifiers from 100 on: 1 and 2 are what Enter and Escape send.
  const auto id = static_cast<UINT_PTR>(100 + index);
  style |= WS_CHILD | WS_VISIBLE | (enabled_ ? 0 : WS_DISABLED);
  handle_ =
      CreateWindowExA(ex_style, window_class, caption_.c_str(), style, left_, top_, width_, height_,
                      parent, reinterpret_cast<HMENU>(id), GetModuleHandleA(nullptr), this);
  if (!handle_) {
    throw Exception("Cannot create the window of " + Name());
  }
  SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(ControlFont(font)), FALSE);
  return handle_;
}

// The result is either the form's font, which the control does not own, or its own bold copy. The
// copy is made from the first font passed in and kept, so a different form font later does not
// change it.
HFONT TControl::ControlFont(HFONT form_font) {
  if (!bold_) {
    return form_font;
  }
  if (!own_font_) {
    LOGFONTA face{};
    GetObjectA(form_font, sizeof face, &face);
    face.lfWeight = FW_BOLD;
    own_font_.reset(CreateFontIndirectA(&face));
  }
  return own_font_.get();
}

// Marks the control's rectangle on the form for repainting, background included, so that an old
// caption does not show through. Before the form has a window there is nothing to repaint.
void TControl::Invalidate() {
  if (form_ && form_->HandleAllocated()) {
    const RECT bounds = BoundsRect();
    InvalidateRect(form_->Handle(), &bounds, TRUE);
  }
}

RECT TControl::BoundsRect() const {
  return RECT{left_, top_, left_ + width_, top_ + height_};
}

void TButton::Click() {
  if (OnClick) {
    // The handler runs from a copy, so it may replace or clear OnClick without destroying the
    // function that is still running.
    TNotifyEvent handler = OnClick;
    handler(this);
  }
}

void TButton::CreateHandle(HWND parent, HFONT font) {
  MakeWindow(parent, font, "BUTTON", BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP);
}

void TButton::Notify(WORD code) {
  // The type is read from the window because focus switches it between the two push-button kinds.
  // Other kinds, such as the owner-drawn TBitBtn, must not get BM_SETSTYLE here, which would
  // replace their type; their clicks still arrive.
  const auto type = GetWindowLongPtrA(handle_, GWL_STYLE) & BS_TYPEMASK;
  const bool push_button = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
  switch (code) {
    case BN_CLICKED:
      Click();
      break;
    case BN_SETFOCUS:
      // The focused button shows as the one that Enter presses.
      if (push_button) {
        SendMessageA(handle_, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      }
      break;
    case BN_KILLFOCUS:
      if (push_button) {
        SendMessageA(handle_, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
      }
      break;
    default:
      break;
  }
}

// Names are compared exactly, case included, and an unknown one raises instead of falling back to
// the left.
TAlignment vcl::ReadAlignment(const LayoutValue& value) {
  const std::string& alignment = value.AsIdentifier();
  if (alignment == "taLeftJustify") {
    return taLeftJustify;
  }
  if (alignment == "taCenter") {
    return taCenter;
  }
  if (alignment == "taRightJustify") {
    return taRightJustify;
  }
  throw Exception("unknown alignment " + alignment);
}

bool TLabel::SetProperty(const std::string& name, const vcl::LayoutValue& value) {
  if (name == "AutoSize") {
    auto_size_ = value.AsBoolean();
    return true;
  }
  if (name != "Alignment") {
    return TControl::SetProperty(name, value);
  }
  alignment_ = vcl::ReadAlignment(value);
  return true;
}

void TLabel::CreateHandle(HWND parent, HFONT font) {
  const DWORD align = alignment_ == taCenter         ? SS_CENTER
                      : alignment_ == taRightJustify ? SS_RIGHT
                                                     : SS_LEFT;
  // The size must be settled before MakeWindow uses it, so the caption is measured in a memory
  // context with the font the label will get. The height is one text line, and `left_` stays, so
  // the label grows or shrinks at its right edge.
  if (auto_size_) {
    vcl::UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    vcl::Selected selected(dc.get(), ControlFont(font));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc.get(), &metrics);
    width_ = vcl::TextSize(dc.get(), caption_).cx;
    height_ = metrics.tmHeight;
  }
  MakeWindow(parent, font, "STATIC", align);
}

bool TMemo::SetProperty(const std::string& name, const vcl::LayoutValue& value) {
  if (name == "Align") {
    const std::string& align = value.AsIdentifier();
    if (align != "alClient" && align != "alNone") {
      throw Exception("unknown alignment " + align);
    }
    align_client_ = align == "alClient";
  } else if (name == "ScrollBars") {
    const std::string& bars = value.AsIdentifier();
    if (bars != "ssVertical" && bars != "ssNone") {
      throw Exception("unsupported scroll bars " + bars);
    }
    vertical_scroll_bar_ = bars == "ssVertical";
  } else if (name == "WordWrap") {
    word_wrap_ = value.AsBoolean();
  } else if (name == "Lines.Strings") {
    SetLines(value.AsList());
  } else {
    return TControl::SetProperty(name, value);
  }
  return true;
}

std::string TMemo::Text() const {
  return handle_ ? WindowText(handle_) : text_;
}

// Every line gets CR LF, the last one too: "a" and "b" become "a\r\nb\r\n", and an empty list
// gives empty text.
void TMemo::SetLines(const std::vector<std::string>& lines) {
  text_.clear();
  for (const std::string& line : lines) {
    text_ += line;
    text_ += "\r\n";
  }
  if (handle_) {
    SetWindowTextA(handle_, text_.c_str());
  }
}

void TMemo::CreateHandle(HWND parent, HFONT font) {
  // The parent's client area starts at 0, 0, so its right and bottom are the width and height.
  // This replaces any placement read earlier, and is measured once, at creation.
  if (align_client_) {
    RECT client;
    GetClientRect(parent, &client);
    left_ = 0;
    top_ = 0;
    width_ = client.right;
    height_ = client.bottom;
  }
  DWORD style = ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_TABSTOP;
  if (vertical_scroll_bar_) {
    style |= WS_VSCROLL;
  }
  // A multi-line edit wraps its lines unless it may scroll sideways, so this style is what turns
  // wrapping off.
  if (!word_wrap_) {
    style |= ES_AUTOHSCROLL;
  }
  MakeWindow(parent, font, "EDIT", style, WS_EX_CLIENTEDGE);
  // Every edit window has the same procedure, so one stored copy serves all.
  edit_procedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MemoProcedure)));
  // MakeWindow created the window with `caption_` as its text; the memo's lines replace it here.
  SetWindowTextA(handle_, text_.c_str());
}
