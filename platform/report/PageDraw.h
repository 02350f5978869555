// Drawing a prepared page on a device context, for the printer and the
// preview alike.
#pragma once

#include <windows.h>

#include "Layout.h"

// Draws the lines of page `index` in `font` (the report's font, from
// CreateReportFont), in the logical units of `dc`, which must be the
// printer's device units; the paper's top left corner is at (origin_x,
// origin_y).
void DrawPage(HDC dc,
              HFONT font,
              const PreparedReport& report,
              int index,
              int origin_x,
              int origin_y);
