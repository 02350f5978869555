// Page drawing.
#include "PageDraw.h"

#include "GdiHandles.h"

// Selects the font for the duration of the call and writes each non-empty line of the page with
// one TextOutA, at the position the layout computed; transparent mode and top-left alignment make
// that position the text's upper left corner.
void DrawPage(HDC dc,
              HFONT font,
              const PreparedReport& report,
              int index,
              int origin_x,
              int origin_y) {
  SelectGuard select(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  size_t first = 0;
  size_t last = 0;
  report.PageLines(index, first, last);
  for (size_t i = first; i < last; ++i) {
    const auto& line = report.lines[i];
    if (line.length > 0) {
      TextOutA(dc, origin_x + report.left, origin_y + line.top, report.text.data() + line.offset,
               static_cast<int>(line.length));
    }
  }
}
