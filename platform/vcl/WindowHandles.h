// Owners of the window-system handles the class library uses: each releases
// its handle exactly once, on every path, exceptions included.
#pragma once

#include <windows.h>

#include <utility>

namespace vcl {

// Holds one handle, with the default value H() standing for "nothing owned"; Traits::Close says
// how this kind is released.
template <class H, class Traits>
class Unique {
 public:
  Unique() = default;
  explicit Unique(H h) : h_(h) {}
  ~Unique() { reset(); }
  // The source is left holding H(), so its destructor closes nothing and the handle has one owner.
  Unique(Unique&& other) noexcept : h_(std::exchange(other.h_, H())) {}
  Unique& operator=(Unique&& other) noexcept {
    if (this != &other) {
      reset(std::exchange(other.h_, H()));
    }
    return *this;
  }
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;

  H get() const { return h_; }
  explicit operator bool() const { return h_ != H(); }
  // Gives the handle up without closing it; closing becomes the caller's duty.
  H release() { return std::exchange(h_, H()); }
  // Closes what is held, then takes over h. With no argument it just empties the owner; h must not
  // be the handle already held, which would be closed and then kept.
  void reset(H h = H()) {
    if (h_ != H()) {
      Traits::Close(h_);
    }
    h_ = h;
  }

 private:
  H h_ = H();
};

struct GdiObjectTraits {
  // Windows refuses to delete a font, bitmap or brush still selected into a DC, so a Selected
  // using it has to end first.
  static void Close(HGDIOBJ object) { DeleteObject(object); }
};
struct MemoryDcTraits {
  static void Close(HDC dc) { DeleteDC(dc); }
};
struct WindowTraits {
  static void Close(HWND window) {
    // Destroying a parent or owner window destroys this one too, so the handle may be dead by now.
    if (IsWindow(window)) {
      DestroyWindow(window);
    }
  }
};
struct MenuTraits {
  static void Close(HMENU menu) { DestroyMenu(menu); }
};
struct IconTraits {
  static void Close(HICON icon) { DestroyIcon(icon); }
};

using UniqueFont = Unique<HFONT, GdiObjectTraits>;
using UniqueBitmap = Unique<HBITMAP, GdiObjectTraits>;
using UniqueBrush = Unique<HBRUSH, GdiObjectTraits>;
using UniqueMemoryDc = Unique<HDC, MemoryDcTraits>;
using UniqueWindow = Unique<HWND, WindowTraits>;
using UniqueMenu = Unique<HMENU, MenuTraits>;
using UniqueIcon = Unique<HICON, IconTraits>;

// BeginPaint .. EndPaint.
class PaintDc {
 public:
  explicit PaintDc(HWND window) : window_(window) { dc_ = BeginPaint(window, &ps_); }
  ~PaintDc() { EndPaint(window_, &ps_); }
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

// An object selected into a DC until the end of the scope.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~Selected() {
    // SelectObject reports failure as null or HGDI_ERROR; then nothing was replaced and there is
    // nothing to put back.
    if (old_ && old_ != HGDI_ERROR) {
      SelectObject(dc_, old_);
    }
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace vcl
