// The modal preview window over Win32: a frame with a button strip and a
// scrolling page view.
#include "PreviewWindow.h"

#include <windows.h>

#include <algorithm>
#include <exception>
#include <vector>

#include "GdiHandles.h"
#include "PageDraw.h"
#include "Printer.h"
#include "SysUtils.h"

// Shows a prepared report in a frame window and runs its own message loop until the preview is
// closed. The frame carries the buttons and a child view, which draws the pages through DrawPage,
// scaled from printer units to screen pixels. Both windows find their Preview object through their
// user data, and share its zoom step and scroll position. Anything a handler throws is stored,
// ends the loop and is raised again once the thread's other windows are enabled. The user data
// must be set before the window procedure is replaced.
const char* const kPreviewTitle = "Предварительный просмотр";
const char* const kPreviewClass = "VortaReportPreview";

namespace {

const char* const kViewClass = "VortaReportPreviewPages";
const int kStripHeight = 34;
const int kGap = 12;
enum { kZoomId = 101, kPrintId = 102, kCloseId = 103 };

struct ZoomStep {
  TfrPreviewZoom zoom;
  const char* caption;
};
// The zoom button walks through this table in order. The first entry is also what the view starts
// with when the requested zoom has no entry of its own.
const ZoomStep kZoomSteps[] = {{pzPageWidth, "Масштаб: по ширине"},
                               {pzOnePage, "Масштаб: страница"},
                               {pzTwoPages, "Масштаб: две страницы"},
                               {pz100, "Масштаб: 100 %"}};

class Preview {
 public:
  Preview(const PreparedReport& report,
          const PreviewOptions& options,
          const std::function<void()>& print)
      : report_(report), options_(options), print_(print) {
    // pzDefault is not in the table, so it is mapped to the page width before the search.
    const TfrPreviewZoom zoom = options.zoom == pzDefault ? pzPageWidth : options.zoom;
    for (size_t i = 0; i < std::size(kZoomSteps); ++i) {
      if (kZoomSteps[i].zoom == zoom) {
        zoom_step_ = i;
      }
    }
  }

  void Run();

 private:
  // The window procedure of the frame (OnFrame) and of the page view
  // (OnView). Whatever a handler throws ends the preview and is rethrown by
  // Run, never unwinding through Windows.
  template <LRESULT (Preview::*Handler)(HWND, UINT, WPARAM, LPARAM)>
  static LRESULT CALLBACK Procedure(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT OnFrame(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT OnView(HWND w, UINT msg, WPARAM wp, LPARAM lp);

  void CreateChildren();
  void PlaceChildren();
  void Command(int id);
  double Scale() const;
  void UpdateScrollBars();
  void Scroll(int bar, int request, int wheel_delta = 0);
  void Paint(HDC dc, const RECT& dirty);
  // Only asks the loop to end; the window itself is destroyed by the guard in Run.
  void Close() {
    done_ = true;
    // Wakes the loop, which looks at done_ after each message.
    PostMessageA(frame_, WM_NULL, 0, 0);
  }

  // The report and the print callback are held by reference and must outlive Run; the options are
  // copied.
  const PreparedReport& report_;
  PreviewOptions options_;
  const std::function<void()>& print_;
  size_t zoom_step_ = 0;
  HWND frame_ = nullptr;
  HWND view_ = nullptr;
  HWND zoom_button_ = nullptr;
  std::vector<HWND> buttons_;
  // In screen pixels, measured from the top left corner of the whole arrangement of pages.
  int scroll_x_ = 0, scroll_y_ = 0;
  bool done_ = false;
  // Blocks a second print command while print_ is running, since messages can be handled during
  // printing.
  bool printing_ = false;
  std::exception_ptr failure_;
  // Initialised from report_, which must therefore stay declared above it: members are initialised
  // in order of declaration.
  FontHandle font_ = CreateReportFont(report_.font_name, report_.font_height);
};

// The classes last as long as the process, so they are registered on the first preview only. They
// start with the default procedure, so messages sent during window creation never reach a Preview
// handler.
void RegisterClasses() {
  static bool registered = false;
  if (registered) {
    return;
  }
  WNDCLASSA frame = {};
  frame.lpfnWndProc = DefWindowProcA;
  frame.hInstance = GetModuleHandleA(nullptr);
  frame.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // Windows expects a system colour used as a class brush to be given as its index plus one.
  frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  frame.lpszClassName = kPreviewClass;
  WNDCLASSA view = frame;
  // The page scale can depend on the view's size, so a resize must repaint the whole view, not
  // just the uncovered strip.
  view.style = CS_HREDRAW | CS_VREDRAW;
  view.hbrBackground = nullptr;
  view.lpszClassName = kViewClass;
  if (!RegisterClassA(&frame) || !RegisterClassA(&view)) {
    throw Exception("Cannot register the preview window");
  }
  registered = true;
}

template <LRESULT (Preview::*Handler)(HWND, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK Preview::Procedure(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  // Null once FrameGuard has cleared it; the frame's messages during destruction then get default
  // handling.
  auto* self = reinterpret_cast<Preview*>(GetWindowLongPtrA(w, GWLP_USERDATA));
  if (!self) {
    return DefWindowProcA(w, msg, wp, lp);
  }
  try {
    return (self->*Handler)(w, msg, wp, lp);
  } catch (...) {
    // The first failure is the one reported; later ones, raised while the preview is ending, are
    // dropped.
    if (!self->failure_) {
      self->failure_ = std::current_exception();
    }
    self->Close();
    return 0;
  }
}

// The other windows of the thread take no input while the preview is open.
class ThreadWindowsDisabled {
 public:
  // Collects first and disables afterwards, so the enumeration does not run while window states
  // change.
  explicit ThreadWindowsDisabled(HWND except) : except_(except) {
    EnumThreadWindows(GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(this));
    for (HWND w : disabled_) {
      EnableWindow(w, FALSE);
    }
  }
  ~ThreadWindowsDisabled() {
    for (HWND w : disabled_) {
      // A window may have been destroyed while the preview was open.
      if (IsWindow(w)) {
        EnableWindow(w, TRUE);
      }
    }
  }
  ThreadWindowsDisabled(const ThreadWindowsDisabled&) = delete;
  ThreadWindowsDisabled& operator=(const ThreadWindowsDisabled&) = delete;

 private:
  static BOOL CALLBACK Collect(HWND w, LPARAM self_param) {
    auto* self = reinterpret_cast<ThreadWindowsDisabled*>(self_param);
    // Windows that were already disabled are left out, so the destructor does not enable something
    // that was disabled before the preview.
    if (w != self->except_ && IsWindowEnabled(w)) {
      self->disabled_.push_back(w);
    }
    return TRUE;
  }
  HWND except_;
  std::vector<HWND> disabled_;
};

// Destroys the frame window when the preview ends, on every path.
struct FrameGuard {
  // A reference to the preview's own frame handle, not a copy.
  HWND& frame;
  ~FrameGuard() {
    if (frame && IsWindow(frame)) {
      // Cut the link to the Preview first, because DestroyWindow sends messages to the frame
      // before it returns.
      SetWindowLongPtrA(frame, GWLP_USERDATA, 0);
      DestroyWindow(frame);
    }
  }
};

void Preview::Run() {
  RegisterClasses();
  // These values remain in use if the work area cannot be queried.
  RECT work = {0, 0, 1024, 768};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // The frame takes 80 % of the work area's width and 90 % of its height, centred: a 1920 by 1040
  // area gives 1536 by 936, with 192 pixels free on each side.
  const int width = (work.right - work.left) * 4 / 5;
  const int height = (work.bottom - work.top) * 9 / 10;
  frame_ = CreateWindowExA(0, kPreviewClass, kPreviewTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                           work.left + (work.right - work.left - width) / 2,
                           work.top + (work.bottom - work.top - height) / 2, width, height, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!frame_) {
    throw Exception("Cannot create the preview window");
  }
  FrameGuard guard{frame_};
  SetWindowLongPtrA(frame_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrA(frame_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure<&Preview::OnFrame>));
  CreateChildren();
  PlaceChildren();
  {
    // This scope ends before the guard destroys the frame. The other windows are thus enabled
    // again while the frame still exists, and Windows can activate one of them instead of a window
    // of another program.
    ThreadWindowsDisabled others(frame_);
    ShowWindow(frame_, SW_SHOW);
    UpdateWindow(frame_);
    SetFocus(view_);
    MSG msg;
    while (!done_) {
      const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
      if (got == 0) {
        // WM_QUIT is meant for the whole thread, so it is posted again for the message loop
        // outside the preview.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (got < 0) {
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // Raised only here, outside the window procedures; the guard still destroys the frame while the
  // exception unwinds.
  if (failure_) {
    std::rethrow_exception(failure_);
  }
}

void Preview::CreateChildren() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HFONT gui_font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  struct {
    int flag, id;
    const char* caption;
  } const kinds[] = {{pbZoom, kZoomId, kZoomSteps[zoom_step_].caption},
                     {pbPrint, kPrintId, "Печать"},
                     {pbExit, kCloseId, "Закрыть"}};
  // The table's order is the order in the strip. Without the close button, the preview can still
  // be ended by the frame's close box or by Escape in the view.
  for (const auto& s : kinds) {
    if (!(options_.buttons & s.flag)) {
      continue;
    }
    // For a child window the menu argument carries the control's id, which comes back in the low
    // word of WM_COMMAND. Size and position are left at 0 for PlaceChildren to set.
    HWND b = CreateWindowExA(0, "BUTTON", s.caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 0,
                             0, frame_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(s.id)),
                             instance, nullptr);
    if (!b) {
      throw Exception("Cannot create the preview window's buttons");
    }
    SendMessageA(b, WM_SETFONT, reinterpret_cast<WPARAM>(gui_font), FALSE);
    buttons_.push_back(b);
    if (s.id == kZoomId) {
      zoom_button_ = b;
    }
  }
  view_ = CreateWindowExA(WS_EX_CLIENTEDGE, kViewClass, "",
                          WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 0, 0, frame_,
                          nullptr, instance, nullptr);
  if (!view_) {
    throw Exception("Cannot create the preview window's page view");
  }
  SetWindowLongPtrA(view_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrA(view_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure<&Preview::OnView>));
}

// Lays the buttons out from the left, 6 pixels apart. With all three present they start at 6, 182
// and 288; a missing button leaves no hole.
void Preview::PlaceChildren() {
  RECT client;
  GetClientRect(frame_, &client);
  int x = 6;
  for (HWND b : buttons_) {
    const int w = b == zoom_button_ ? 170 : 100;
    MoveWindow(b, x, 5, w, kStripHeight - 10, TRUE);
    x += w + 6;
  }
  // A frame shorter than the strip would give a negative height, so it is held at 0.
  MoveWindow(view_, 0, kStripHeight, client.right, std::max(0L, client.bottom - kStripHeight),
             TRUE);
  UpdateScrollBars();
}

void Preview::Command(int id) {
  if (id == kCloseId) {
    Close();
  } else if (id == kZoomId) {
    // Wraps round after the last step. The scroll position belongs to the old scale, so the view
    // returns to the top left corner.
    zoom_step_ = (zoom_step_ + 1) % std::size(kZoomSteps);
    SetWindowTextA(zoom_button_, kZoomSteps[zoom_step_].caption);
    scroll_x_ = scroll_y_ = 0;
    UpdateScrollBars();
    InvalidateRect(view_, nullptr, TRUE);
  } else if (id == kPrintId && !printing_ && print_) {
    printing_ = true;
    for (HWND b : buttons_) {
      EnableWindow(b, FALSE);
    }
    try {
      print_();
    } catch (const std::exception& e) {
      MessageBoxA(frame_, e.what(), kPreviewTitle, MB_OK | MB_ICONERROR);
    }
    for (HWND b : buttons_) {
      EnableWindow(b, TRUE);
    }
    printing_ = false;
  }
}

LRESULT Preview::OnFrame(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      PlaceChildren();
      return 0;
    case WM_COMMAND:
      Command(LOWORD(wp));
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    // Hands the keyboard to the view, where the scrolling keys and Escape are handled.
    case WM_SETFOCUS:
      SetFocus(view_);
      return 0;
  }
  return DefWindowProcA(w, msg, wp, lp);
}

// Pixels of the screen per device unit of the printer.
double Preview::Scale() const {
  const PageMetrics& m = report_.metrics;
  RECT client;
  GetClientRect(view_, &client);
  const double w = std::max(1L, client.right), h = std::max(1L, client.bottom);
  switch (kZoomSteps[zoom_step_].zoom) {
    case pz100: {
      WindowDc screen(nullptr);
      return static_cast<double>(GetDeviceCaps(screen.get(), LOGPIXELSX)) / m.dpi_x;
    }
    case pzOnePage:
      // The smaller ratio wins, so that the page fits both ways.
      return std::min((w - 2 * kGap) / m.paper_width, (h - 2 * kGap) / m.paper_height);
    case pzTwoPages:
      return std::min((w - 3 * kGap) / (2.0 * m.paper_width), (h - 2 * kGap) / m.paper_height);
    default:
      return (w - 2 * kGap) / m.paper_width;
  }
}

void Preview::UpdateScrollBars() {
  // Guards against a call before the view exists.
  if (!view_) {
    return;
  }
  const double scale = std::max(0.01, Scale());
  const int columns = kZoomSteps[zoom_step_].zoom == pzTwoPages ? 2 : 1;
  // Rounded up: five pages in two columns take three rows.
  const int rows = (report_.PageCount() + columns - 1) / columns;
  const int page_w = static_cast<int>(report_.metrics.paper_width * scale);
  const int page_h = static_cast<int>(report_.metrics.paper_height * scale);
  RECT client;
  GetClientRect(view_, &client);
  SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  // The scroll range is inclusive, hence the -1. One page 992 pixels wide with a gap on either
  // side makes 1016 pixels, so the maximum is 1015.
  si.nMax = columns * (page_w + kGap) + kGap - 1;
  si.nPage = static_cast<UINT>(std::max(1L, client.right));
  scroll_x_ = std::max(0, std::min(scroll_x_, si.nMax - static_cast<int>(si.nPage)));
  si.nPos = scroll_x_;
  SetScrollInfo(view_, SB_HORZ, &si, TRUE);
  si.nMax = rows * (page_h + kGap) + kGap - 1;
  si.nPage = static_cast<UINT>(std::max(1L, client.bottom));
  scroll_y_ = std::max(0, std::min(scroll_y_, si.nMax - static_cast<int>(si.nPage)));
  si.nPos = scroll_y_;
  SetScrollInfo(view_, SB_VERT, &si, TRUE);
}

// Takes the scroll bar's request codes, plus -1 for the mouse wheel, the only case that uses
// wheel_delta. Unknown requests, such as the end-of-scroll notice, change nothing.
void Preview::Scroll(int bar, int request, int wheel_delta) {
  SCROLLINFO si = {sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(view_, bar, &si);
  int pos = si.nPos;
  const int line = 40;
  switch (request) {
    case SB_LINEUP:
      pos -= line;
      break;
    case SB_LINEDOWN:
      pos += line;
      break;
    case SB_PAGEUP:
      pos -= static_cast<int>(si.nPage);
      break;
    case SB_PAGEDOWN:
      pos += static_cast<int>(si.nPage);
      break;
    case SB_TOP:
      pos = si.nMin;
      break;
    case SB_BOTTOM:
      pos = si.nMax;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // Read from the scroll bar because the message itself carries just 16 bits of position, too
      // few for a long report.
      pos = si.nTrackPos;
      break;
    case -1:
      // One wheel notch (WHEEL_DELTA) moves three lines, 120 pixels; turning the wheel forward
      // gives a positive delta and moves towards the start.
      pos -= wheel_delta * line * 3 / WHEEL_DELTA;
      break;
    default:
      return;
  }
  // The last position shows the end of the range at the view's lower or right edge: a maximum of
  // 5000 and a page of 800 allow 4201.
  pos = std::max(si.nMin, std::min(pos, si.nMax - static_cast<int>(si.nPage) + 1));
  pos = std::max(0, pos);
  int& current = bar == SB_VERT ? scroll_y_ : scroll_x_;
  if (pos == current) {
    return;
  }
  // The content moves opposite to the scroll position. Windows shifts the pixels already drawn and
  // invalidates the uncovered part; Paint then uses the new position, so it must be stored first.
  const int delta = current - pos;
  current = pos;
  SetScrollPos(view_, bar, pos, TRUE);
  if (bar == SB_VERT) {
    ScrollWindowEx(view_, 0, delta, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
  } else {
    ScrollWindowEx(view_, delta, 0, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
  }
}

void Preview::Paint(HDC dc, const RECT& dirty) {
  FillRect(dc, &dirty, GetSysColorBrush(COLOR_APPWORKSPACE));
  const PageMetrics& m = report_.metrics;
  const double scale = std::max(0.01, Scale());
  const int columns = kZoomSteps[zoom_step_].zoom == pzTwoPages ? 2 : 1;
  const int page_w = std::max(1, static_cast<int>(m.paper_width * scale));
  const int page_h = std::max(1, static_cast<int>(m.paper_height * scale));
  for (int page = 0; page < report_.PageCount(); ++page) {
    // Pages fill the rows from left to right: with two columns, page index 3 stands in the second
    // column of the second row.
    const int x = kGap + (page % columns) * (page_w + kGap) - scroll_x_;
    const int y = kGap + (page / columns) * (page_h + kGap) - scroll_y_;
    RECT r = {x, y, x + page_w, y + page_h};
    RECT visible;
    // Pages outside the area to repaint are skipped, so the drawing cost follows what is visible
    // rather than the report's length.
    if (!IntersectRect(&visible, &r, &dirty)) {
      continue;
    }
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Clipping and mapping are changed for each page and must be undone, since the next page's
    // rectangles are again in plain pixels.
    const int saved = SaveDC(dc);
    // Done before the mapping changes, because the clip rectangle is given in logical units, which
    // are still pixels here.
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    // This mode must come before the extents, which Windows ignores in the fixed mapping modes.
    // The paper's size in printer units is then mapped onto the page's rectangle in pixels, so
    // DrawPage can work in the units it uses for the printer.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, m.paper_width, m.paper_height, nullptr);
    SetViewportExtEx(dc, page_w, page_h, nullptr);
    SetViewportOrgEx(dc, x, y, nullptr);
    DrawPage(dc, font_.get(), report_, page, 0, 0);
    RestoreDC(dc, saved);
  }
}

LRESULT Preview::OnView(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      UpdateScrollBars();
      return 0;
    case WM_VSCROLL:
      Scroll(SB_VERT, LOWORD(wp));
      return 0;
    case WM_HSCROLL:
      Scroll(SB_HORZ, LOWORD(wp));
      return 0;
    case WM_MOUSEWHEEL:
      Scroll(SB_VERT, -1, GET_WHEEL_DELTA_WPARAM(wp));
      return 0;
    // A click takes the focus back from a button, so that the keys scroll again.
    case WM_LBUTTONDOWN:
      SetFocus(w);
      return 0;
    case WM_KEYDOWN:
      switch (wp) {
        case VK_ESCAPE:
          Close();
          break;
        case VK_PRIOR:
          Scroll(SB_VERT, SB_PAGEUP);
          break;
        case VK_NEXT:
          Scroll(SB_VERT, SB_PAGEDOWN);
          break;
        case VK_UP:
          Scroll(SB_VERT, SB_LINEUP);
          break;
        case VK_DOWN:
          Scroll(SB_VERT, SB_LINEDOWN);
          break;
        case VK_HOME:
          Scroll(SB_VERT, SB_TOP);
          break;
        case VK_END:
          Scroll(SB_VERT, SB_BOTTOM);
          break;
      }
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased. Paint fills it itself, and erasing beforehand would make
      // the view flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      // BeginPaint needs its EndPaint even when drawing fails; the exception then goes on to
      // Procedure, which stores it.
      try {
        Paint(dc, ps.rcPaint);
      } catch (...) {
        EndPaint(w, &ps);
        throw;
      }
      EndPaint(w, &ps);
      return 0;
    }
  }
  return DefWindowProcA(w, msg, wp, lp);
}

}  // namespace

// Blocks until the preview ends. The Preview object lives just for this call, so the report and
// the callback need to stay valid only until it returns.
void ShowPreview(const PreparedReport& report,
                 const PreviewOptions& options,
                 const std::function<void()>& print) {
  Preview(report, options, print).Run();
}
