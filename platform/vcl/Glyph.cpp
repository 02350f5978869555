// Button images with a transparent colour.
#include "Glyph.h"

#include "Drawing.h"
#include "SysUtils.h"

namespace vcl {

namespace {

// A monochrome mask: 1 where the image shows the transparent colour.
UniqueBitmap MakeMask(HDC source, int x, int y, int width, int height, COLORREF transparent) {
  UniqueBitmap mask(CreateBitmap(width, height, 1, 1, nullptr));
  UniqueMemoryDc mask_dc(CreateCompatibleDC(source));
  Selected selected(mask_dc.get(), mask.get());
  const COLORREF old_background = SetBkColor(source, transparent);
  BitBlt(mask_dc.get(), 0, 0, width, height, source, x, y, SRCCOPY);
  SetBkColor(source, old_background);
  return mask;
}

}  // namespace

void Glyph::Load(const std::string& resource_name) {
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), resource_name.c_str(), IMAGE_BITMAP, 0, 0, 0));
  if (!bitmap) {
    throw Exception("Resource " + resource_name + " not found");
  }
  bitmap_.reset(bitmap);
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  bitmap_width_ = info.bmWidth;
  bitmap_height_ = info.bmHeight;
}

void Glyph::SetCount(int count) {
  count_ = count < 1 ? 1 : (count > 2 ? 2 : count);
}

int Glyph::Width() const {
  return bitmap_width_ / count_;
}

int Glyph::Height() const {
  return bitmap_height_;
}

void Glyph::Draw(HDC dc, int x, int y, bool disabled) const {
  if (!bitmap_) {
    return;
  }
  const int width = Width();
  const int height = Height();
  UniqueMemoryDc image_dc(CreateCompatibleDC(dc));
  Selected selected(image_dc.get(), bitmap_.get());
  const COLORREF transparent = GetPixel(image_dc.get(), 0, bitmap_height_ - 1);
  const int source_x = disabled && count_ > 1 ? width : 0;
  UniqueBitmap mask = MakeMask(image_dc.get(), source_x, 0, width, height, transparent);

  if (disabled && count_ == 1) {
    UniqueMemoryDc mask_dc(CreateCompatibleDC(dc));
    Selected mask_selected(mask_dc.get(), mask.get());
    // Embossed: the shape in highlight colour, shifted, under the shape in
    // shadow colour; the mask's 0 bits are the shape.
    const COLORREF old_text = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF old_back = SetBkColor(dc, RGB(255, 255, 255));
    const int colours[2] = {COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
    for (int pass = 0; pass < 2; ++pass) {
      UniqueBrush brush(CreateSolidBrush(GetSysColor(colours[pass])));
      Selected brush_selected(dc, brush.get());
      const int offset = pass == 0 ? 1 : 0;
      // Where the mask is 0 (the shape) paint the brush; elsewhere keep dc.
      constexpr DWORD kBrushWhereMaskIsZero = 0x00B8074A;
      BitBlt(dc, x + offset, y + offset, width, height, mask_dc.get(), 0, 0, kBrushWhereMaskIsZero);
    }
    SetTextColor(dc, old_text);
    SetBkColor(dc, old_back);
    return;
  }
  // The image where the mask is 0; the background where it is 1. The mask
  // must not be selected into a DC for MaskBlt.
  const COLORREF old_text = SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF old_back = SetBkColor(dc, RGB(255, 255, 255));
  MaskBlt(dc, x, y, width, height, image_dc.get(), source_x, 0, mask.get(), 0, 0,
          MAKEROP4(0x00AA0029 /* keep destination */, SRCCOPY));
  SetTextColor(dc, old_text);
  SetBkColor(dc, old_back);
}

void DrawGlyphAndCaption(HDC dc,
                         const RECT& rect,
                         const Glyph& glyph,
                         const std::string& caption,
                         bool enabled) {
  constexpr int kSpacing = 4;
  const SIZE text = TextSize(dc, caption);
  const int glyph_width = glyph.Empty() ? 0 : glyph.Width();
  const int gap = glyph_width && text.cx ? kSpacing : 0;
  const int total = glyph_width + gap + text.cx;
  const int x = rect.left + (rect.right - rect.left - total) / 2;
  if (glyph_width) {
    glyph.Draw(dc, x, rect.top + (rect.bottom - rect.top - glyph.Height()) / 2, !enabled);
  }
  if (text.cx) {
    RECT text_rect{x + glyph_width + gap, rect.top, rect.right, rect.bottom};
    DrawControlText(dc, caption, text_rect, DT_SINGLELINE | DT_VCENTER | DT_LEFT, enabled);
  }
}

}  // namespace vcl
