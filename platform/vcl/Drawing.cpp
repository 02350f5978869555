// Shared drawing routines.
#include "Drawing.h"

namespace vcl {

// GetSysColorBrush lends a brush that belongs to the system, so nothing is deleted here.
void FillSystemColor(HDC dc, const RECT& rect, int system_color) {
  FillRect(dc, &rect, GetSysColorBrush(system_color));
}

void DrawControlText(HDC dc, const std::string& text, RECT rect, UINT format, bool enabled) {
  const int old_mode = SetBkMode(dc, TRANSPARENT);
  if (enabled) {
    const COLORREF old_color = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    SetTextColor(dc, old_color);
  } else {
    // The highlight copy goes first, one pixel right and down (from 10,5 to 11,6), and the shadow
    // copy over it; in the other order the highlight would cover the grey text.
    RECT shifted = rect;
    OffsetRect(&shifted, 1, 1);
    const COLORREF old_color = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    SetTextColor(dc, old_color);
  }
  SetBkMode(dc, old_mode);
}

SIZE TextSize(HDC dc, const std::string& text) {
  SIZE size{0, 0};
  // An empty text measures 0 by 0, so its height is no line height either.
  if (!text.empty()) {
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  }
  return size;
}

}  // namespace vcl
