// Small drawing routines shared by the controls that paint themselves.
#pragma once

#include <windows.h>

#include <string>

namespace vcl {

// Fills a rectangle with a system colour (COLOR_...).
void FillSystemColor(HDC dc, const RECT& rect, int system_color);
// A text in the window-text colour, or embossed in grey when disabled; the
// background is left as it is. `format` takes DrawText's flags.
void DrawControlText(HDC dc, const std::string& text, RECT rect, UINT format, bool enabled);
// The width and height of a one-line text in the DC's font.
SIZE TextSize(HDC dc, const std::string& text);

}  // namespace vcl
