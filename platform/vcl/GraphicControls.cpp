// The controls that the form paints: bevel and image.
#include "Controls.h"
#include "Drawing.h"
#include "SysUtils.h"

namespace {

// Implements how the bevel and the image take their properties from a form description and paint
// themselves on the device context they are given. Both SetProperty methods handle their own names
// and pass the rest to TControl, whose answer decides whether the property is known. Painting uses
// the coordinates of that context, offset by the control's own position.
void Line(HDC dc, int left, int top, int right, int bottom, int system_color) {
  vcl::FillSystemColor(dc, RECT{left, top, right, bottom}, system_color);
}

}  // namespace

bool TBevel::SetProperty(const std::string& name, const vcl::LayoutValue& value) {
  if (name == "Shape") {
    const std::string& shape = value.AsIdentifier();
    if (shape == "bsBox") {
      shape_ = bsBox;
    } else if (shape == "bsTopLine") {
      shape_ = bsTopLine;
    } else {
      throw Exception("unknown bevel shape " + shape);
    }
  } else if (name == "Style") {
    const std::string& style = value.AsIdentifier();
    if (style == "bsLowered") {
      style_ = bsLowered;
    } else if (style == "bsRaised") {
      style_ = bsRaised;
    } else {
      throw Exception("unknown bevel style " + style);
    }
  } else {
    return TControl::SetProperty(name, value);
  }
  return true;
}

// The second colour is drawn last and owns the top-right and bottom-left corners. For a box from
// (0, 0) to (10, 5), the first colour covers x 0 to 8 on the top row, the second x 0 to 9 on row 4
// and the whole of column 9.
void TBevel::Paint(HDC dc) {
  // Lowered: shadow above and left, highlight below and right; raised the
  // other way round. Lines are one pixel wide.
  const int first = style_ == bsLowered ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
  const int second = style_ == bsLowered ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW;
  const RECT r = BoundsRect();
  if (shape_ == bsTopLine) {
    Line(dc, r.left, r.top, r.right, r.top + 1, first);
    Line(dc, r.left, r.top + 1, r.right, r.top + 2, second);
    return;
  }
  Line(dc, r.left, r.top, r.right - 1, r.top + 1, first);
  Line(dc, r.left, r.top, r.left + 1, r.bottom - 1, first);
  Line(dc, r.left, r.bottom - 1, r.right, r.bottom, second);
  Line(dc, r.right - 1, r.top, r.right, r.bottom, second);
}

bool TImage::SetProperty(const std::string& name, const vcl::LayoutValue& value) {
  if (name == "Picture") {
    picture_ = value.AsText();
    // Picture and AutoSize both load, so the size comes out the same whichever the description
    // names first.
    LoadPicture();
  } else if (name == "Center") {
    center_ = value.AsBoolean();
  } else if (name == "AutoSize") {
    auto_size_ = value.AsBoolean();
    LoadPicture();
  } else if (name == "Transparent") {
    // An icon is always drawn through its mask.
    value.AsBoolean();
  } else {
    return TControl::SetProperty(name, value);
  }
  return true;
}

void TImage::LoadPicture() {
  // Reached when AutoSize is set before a picture has been named; the later Picture property then
  // does the loading.
  if (picture_.empty()) {
    return;
  }
  // LoadIconA returns a shared icon, which must not be destroyed.
  icon_ = LoadIconA(GetModuleHandleA(nullptr), picture_.c_str());
  if (!icon_) {
    throw Exception("Resource " + picture_ + " not found");
  }
  if (auto_size_) {
    ICONINFO info{};
    if (GetIconInfo(icon_, &info)) {
      // GetIconInfo creates copies of both bitmaps that the caller must delete, so they are given
      // owners at once. The colour one is null for a monochrome icon, whose mask bitmap of 32 by
      // 64 then means a height of 32.
      vcl::UniqueBitmap mask(info.hbmMask);
      vcl::UniqueBitmap color(info.hbmColor);
      BITMAP bitmap{};
      GetObjectA(info.hbmMask, sizeof bitmap, &bitmap);
      width_ = bitmap.bmWidth;
      // A monochrome icon keeps its image below its mask, in one bitmap.
      height_ = info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2;
    }
  }
}

void TImage::Paint(HDC dc) {
  if (!icon_) {
    return;
  }
  const int size_x = GetSystemMetrics(SM_CXICON);
  const int size_y = GetSystemMetrics(SM_CYICON);
  int x = left_;
  int y = top_;
  if (center_) {
    // With a width of 100 and an icon of 32 the offset is 34. A control smaller than the icon gets
    // a negative offset, so the icon sticks out on both sides.
    x += (width_ - size_x) / 2;
    y += (height_ - size_y) / 2;
  }
  DrawIconEx(dc, x, y, icon_, size_x, size_y, 0, nullptr, DI_NORMAL);
}
