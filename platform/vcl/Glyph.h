// A button image: a bitmap resource of the program that holds one image, or
// two side by side (the second is the disabled look). The colour of its
// bottom-left pixel is transparent.
#pragma once

#include <windows.h>

#include <string>

#include "WindowHandles.h"

namespace vcl {

class Glyph {
 public:
  // Raises Exception("Resource <name> not found") when the program has no
  // such bitmap.
  void Load(const std::string& resource_name);
  // 1 or 2; takes effect with the bitmap already loaded or loaded later.
  void SetCount(int count);
  bool Empty() const { return !bitmap_; }
  int Width() const;
  int Height() const;
  // Draws the image at (x, y); a disabled look is the second image when
  // there is one, else the first one embossed in grey.
  void Draw(HDC dc, int x, int y, bool disabled) const;

 private:
  UniqueBitmap bitmap_;
  int count_ = 1;
  int bitmap_width_ = 0;
  int bitmap_height_ = 0;
};

// A button's content: the image left of the caption, the two centred
// together in `rect` with 4 pixels between them; greyed when disabled.
void DrawGlyphAndCaption(HDC dc,
                         const RECT& rect,
                         const Glyph& glyph,
                         const std::string& caption,
                         bool enabled);

}  // namespace vcl
