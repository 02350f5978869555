// The push button with an image: drawn by the form on the button's request.
#include "Controls.h"
#include "Drawing.h"

bool TBitBtn::SetProperty(const std::string& name, const vcl::LayoutValue& value) {
  if (name == "Glyph") {
    glyph_.Load(value.AsText());
  } else if (name == "NumGlyphs") {
    glyph_.SetCount(value.AsInteger());
  } else {
    return TButton::SetProperty(name, value);
  }
  return true;
}

void TBitBtn::CreateHandle(HWND parent, HFONT font) {
  MakeWindow(parent, font, "BUTTON", BS_OWNERDRAW | BS_NOTIFY | WS_TABSTOP);
}

void TBitBtn::DrawItem(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT face = item.rcItem;
  const bool pushed = item.itemState & ODS_SELECTED;
  const bool focused = item.itemState & ODS_FOCUS;
  const bool enabled = !(item.itemState & ODS_DISABLED);
  if (focused) {
    // The focused button is the one that Enter presses: a dark outer frame.
    FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&face, -1, -1);
  }
  DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  RECT content = face;
  if (pushed) {
    OffsetRect(&content, 1, 1);
  }
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(handle_, WM_GETFONT, 0, 0));
  vcl::Selected selected(dc, font);
  vcl::DrawGlyphAndCaption(dc, content, glyph_, Caption(), enabled);
  if (focused) {
    RECT focus = face;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}
