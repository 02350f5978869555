// The panel: a window of its own class that paints its edge and caption.
#include "ControlWindow.h"
#include "Controls.h"
#include "Drawing.h"
#include "SysUtils.h"

namespace {

// Bevels and alignment set through SetProperty are only stored in the panel's fields, and Paint
// reads them again at every WM_PAINT. CreateHandle registers the window class with
// TPanelWindow::Handle as its message handler and then makes the window. Handle offers each
// message first to AnswerAsDrawnControl and deals only with what that leaves over.
const char kWindowClass[] = "TPanel";

// Names are compared with their exact case. An unknown one throws before SetProperty assigns, so
// the field keeps its former bevel.
TPanelBevel ReadBevel(const vcl::LayoutValue& value) {
  const std::string& bevel = value.AsIdentifier();
  if (bevel == "bvNone") {
    return bvNone;
  }
  if (bevel == "bvLowered") {
    return bvLowered;
  }
  if (bevel == "bvRaised") {
    return bvRaised;
  }
  throw Exception("unknown bevel " + bevel);
}

}  // namespace

class TPanelWindow {
 public:
  static LRESULT Handle(TPanel& panel, HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    LRESULT answer = 0;
    if (vcl::AnswerAsDrawnControl(window, panel.font_, msg, wparam, lparam, answer)) {
      return answer;
    }
    switch (msg) {
      case WM_PAINT:
        Paint(panel, window);
        return 0;
      default:
        return DefWindowProcA(window, msg, wparam, lparam);
    }
  }

  // Anything but bvLowered comes out raised, bvNone included, so the caller has to rule out bvNone
  // first.
  static UINT EdgeOf(TPanelBevel bevel, bool outer) {
    if (bevel == bvLowered) {
      return outer ? BDR_SUNKENOUTER : BDR_SUNKENINNER;
    }
    return outer ? BDR_RAISEDOUTER : BDR_RAISEDINNER;
  }

  static void Paint(TPanel& panel, HWND window) {
    vcl::PaintDc dc(window);
    RECT area;
    GetClientRect(window, &area);
    vcl::FillSystemColor(dc.get(), area, COLOR_BTNFACE);
    if (panel.bevel_outer_ != bvNone) {
      // BF_ADJUST shrinks the area by the edge just drawn, so the inner edge lies inside the outer
      // one and the caption gets what is left: with both one-pixel edges, 100 by 40 becomes 98 by
      // 38, then 96 by 36.
      DrawEdge(dc.get(), &area, EdgeOf(panel.bevel_outer_, true), BF_RECT | BF_ADJUST);
    }
    if (panel.bevel_inner_ != bvNone) {
      DrawEdge(dc.get(), &area, EdgeOf(panel.bevel_inner_, false), BF_RECT | BF_ADJUST);
    }
    const UINT align = panel.alignment_ == taCenter         ? DT_CENTER
                       : panel.alignment_ == taRightJustify ? DT_RIGHT
                                                            : DT_LEFT;
    vcl::Selected selected(dc.get(), panel.font_);
    // The caption is shown as it is (a path may hold '&'), cut off at the edge.
    vcl::DrawControlText(dc.get(), panel.Caption(), area,
                         DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align,
                         IsWindowEnabled(window) != FALSE);
  }
};

bool TPanel::SetProperty(const std::string& name, const vcl::LayoutValue& value) {
  if (name == "BevelOuter") {
    bevel_outer_ = ReadBevel(value);
  } else if (name == "BevelInner") {
    bevel_inner_ = ReadBevel(value);
  } else if (name == "Alignment") {
    alignment_ = vcl::ReadAlignment(value);
  } else {
    return TControl::SetProperty(name, value);
  }
  return true;
}

void TPanel::CreateHandle(HWND parent, HFONT font) {
  vcl::ControlWindowClass<TPanel, &TPanelWindow::Handle>::Register(kWindowClass);
  MakeWindow(parent, font, kWindowClass, 0);
}
