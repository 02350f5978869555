// Owners of the Windows handles the report component uses, on top of the
// class library's: each releases its handle exactly once, on every path.
#pragma once

#include <windows.h>

#include <winspool.h>

#include "WindowHandles.h"

struct PrinterTraits {
  static void Close(HANDLE printer) { ClosePrinter(printer); }
};

using DcHandle = vcl::UniqueMemoryDc;
using FontHandle = vcl::UniqueFont;
using BitmapHandle = vcl::UniqueBitmap;
using BrushHandle = vcl::UniqueBrush;
using PrinterHandle = vcl::Unique<HANDLE, PrinterTraits>;
using SelectGuard = vcl::Selected;

// The DC of a window, from GetDC, released with ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() {
    if (dc_) {
      ReleaseDC(window_, dc_);
    }
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};
