// The controls that the program's forms use. Each is owned by its form and
// takes its placement and texts from the form description; the form's code
// binds the events. Positions are pixels in the form's client area. A
// windowed control gets its window when the form does (Handle() is nullptr
// before); the graphic controls (bevel, image) are painted by the form and
// never have a window of their own.
//
// Every control's description takes Left, Top, Width, Height, Caption,
// Enabled, TabOrder and Font.Style ([fsBold]); each class below lists what
// it takes besides.
#pragma once

#include <string>
#include <vector>

#include "Forms.h"
#include "Glyph.h"
#include "WindowHandles.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

namespace vcl {
// The alignment that a form description names (taLeftJustify, taCenter,
// taRightJustify); raises Exception for another name.
TAlignment ReadAlignment(const LayoutValue& value);
}  // namespace vcl

class TControl : public TComponent, public vcl::LayoutTarget {
 public:
  TControl(TForm* owner, std::string name);
  ~TControl() override;

  TForm* Form() const { return form_; }
  HWND Handle() const { return handle_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int TabOrder() const { return tab_order_; }
  bool Bold() const { return bold_; }

  bool SetProperty(const std::string& name, const vcl::LayoutValue& value) override;

 protected:
  friend class TFormWindow;
  // Makes the control's window as a child of `parent`; graphic controls make
  // none.
  virtual void CreateHandle(HWND parent, HFONT font);
  // Paints a graphic control on the form's DC.
  virtual void Paint(HDC dc);
  // A notification (WM_COMMAND code) from the control's own window.
  virtual void Notify(WORD code);
  // WM_DRAWITEM for an owner-drawn control.
  virtual void DrawItem(const DRAWITEMSTRUCT& item);
  // The window was destroyed with the form's.
  virtual void HandleDestroyed();

  // Creates the window with the control's bounds, caption, state and font.
  HWND MakeWindow(HWND parent,
                  HFONT font,
                  const char* window_class,
                  DWORD style,
                  DWORD ex_style = 0);
  HFONT ControlFont(HFONT form_font);
  void Invalidate();
  RECT BoundsRect() const;

  TForm* form_;
  HWND handle_ = nullptr;
  bool enabled_ = true;
  std::string caption_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  int tab_order_ = -1;
  bool bold_ = false;

 private:
  vcl::UniqueFont own_font_;
};

class TButton : public TControl {
 public:
  using TControl::TControl;
  std::string ClassName() const override { return "TButton"; }
  // Runs OnClick as a press of the button does.
  void Click();
  TNotifyEvent OnClick;

 protected:
  void CreateHandle(HWND parent, HFONT font) override;
  void Notify(WORD code) override;
};

// A push button with an image (a bitmap resource; with NumGlyphs 2 its right
// half is the disabled look) beside its caption. The bitmap's bottom-left
// pixel colour is transparent. Description: Glyph ('RESOURCE'), NumGlyphs.
class TBitBtn : public TButton {
 public:
  using TButton::TButton;
  std::string ClassName() const override { return "TBitBtn"; }
  bool SetProperty(const std::string& name, const vcl::LayoutValue& value) override;

 protected:
  void CreateHandle(HWND parent, HFONT font) override;
  void DrawItem(const DRAWITEMSTRUCT& item) override;

 private:
  vcl::Glyph glyph_;
};

// A tool button that never takes the focus: the mouse presses it. Flat: no
// border until the mouse is over it. Disabled: greyed, no clicks. An optional
// image as for TBitBtn, and a tool tip (Hint, shown when ShowHint).
// Description: Flat, Glyph, NumGlyphs, Hint, ShowHint.
class TSpeedButton : public TControl {
 public:
  using TControl::TControl;
  std::string ClassName() const override { return "TSpeedButton"; }
  bool SetProperty(const std::string& name, const vcl::LayoutValue& value) override;
  bool Flat() const { return flat_; }
  void Click();
  TNotifyEvent OnClick;

 protected:
  void CreateHandle(HWND parent, HFONT font) override;

 private:
  friend class TSpeedButtonWindow;
  bool flat_ = false;
  std::string hint_;
  bool show_hint_ = false;
  bool hot_ = false;
  bool pressed_ = false;
  HFONT font_ = nullptr;
  vcl::Glyph glyph_;
};

// A text of the size the description gives, on one or more lines. With
// AutoSize the label keeps its left and top and takes, when its window is
// made, the size of its caption on one line in its font, so that the whole
// text shows in whatever face the system gives for the font's name.
// Description: Alignment, AutoSize.
class TLabel : public TControl {
 public:
  using TControl::TControl;
  std::string ClassName() const override { return "TLabel"; }
  bool SetProperty(const std::string& name, const vcl::LayoutValue& value) override;
  TAlignment Alignment() const { return alignment_; }

 protected:
  void CreateHandle(HWND parent, HFONT font) override;

 private:
  TAlignment alignment_ = taLeftJustify;
  bool auto_size_ = false;
};

enum TBevelShape { bsBox, bsTopLine };
enum TBevelStyle { bsLowered, bsRaised };

// A drawn frame (Shape bsBox, the default) or line (bsTopLine), lowered by
// default. Description: Shape, Style (bsLowered, bsRaised).
class TBevel : public TControl {
 public:
  using TControl::TControl;
  std::string ClassName() const override { return "TBevel"; }
  bool SetProperty(const std::string& name, const vcl::LayoutValue& value) override;
  TBevelShape Shape() const { return shape_; }

 protected:
  void Paint(HDC dc) override;

 private:
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

enum TPanelBevel { bvNone, bvLowered, bvRaised };

// A plain area with a bevelled edge and a one-line caption, cut off at its
// right edge when too long and shown as it is ('&' included); no tab stop,
// no typing. Description: BevelOuter, BevelInner (bvNone, bvLowered,
// bvRaised), Alignment.
class TPanel : public TControl {
 public:
  using TControl::TControl;
  std::string ClassName() const override { return "TPanel"; }
  bool SetProperty(const std::string& name, const vcl::LayoutValue& value) override;

 protected:
  void CreateHandle(HWND parent, HFONT font) override;

 private:
  friend class TPanelWindow;
  TPanelBevel bevel_outer_ = bvRaised;
  TPanelBevel bevel_inner_ = bvNone;
  TAlignment alignment_ = taCenter;
  HFONT font_ = nullptr;
};

// An icon resource (Picture), drawn through its mask (so transparent),
// centred in the control when Center, and the control sized to the icon when
// AutoSize. Description: Picture ('RESOURCE'), Center, AutoSize, Transparent.
class TImage : public TControl {
 public:
  using TControl::TControl;
  std::string ClassName() const override { return "TImage"; }
  bool SetProperty(const std::string& name, const vcl::LayoutValue& value) override;

 protected:
  void Paint(HDC dc) override;

 private:
  void LoadPicture();
  std::string picture_;
  bool center_ = false;
  bool auto_size_ = false;
  HICON icon_ = nullptr;  // shared by the system: never destroyed
};

enum TAlign { alNone, alClient };

// An editable multi-line text: Enter starts a new line, Escape closes nothing
// (the form it is on stays open); with WordWrap long lines continue on the
// next visual line; ScrollBars ssVertical gives a vertical scroll bar only.
// Align alClient fills the form's client area. Description: Align,
// ScrollBars (ssNone, ssVertical), WordWrap (default True), Lines.Strings.
class TMemo : public TControl {
 public:
  using TControl::TControl;
  std::string ClassName() const override { return "TMemo"; }
  bool SetProperty(const std::string& name, const vcl::LayoutValue& value) override;
  // The whole text: every line ends with CR LF.
  std::string Text() const;
  void SetLines(const std::vector<std::string>& lines);

 protected:
  void CreateHandle(HWND parent, HFONT font) override;

 private:
  bool word_wrap_ = true;
  bool vertical_scroll_bar_ = false;
  bool align_client_ = false;
  std::string text_;
};

class TPopupMenu;

class TMenuItem : public TComponent, public vcl::LayoutTarget {
 public:
  TMenuItem(TPopupMenu* owner, std::string name);
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  TNotifyEvent OnClick;

  std::string ClassName() const override { return "TMenuItem"; }
  bool SetProperty(const std::string& name, const vcl::LayoutValue& value) override;

 private:
  std::string caption_;
};

class TPopupMenu : public TComponent, public vcl::LayoutTarget {
 public:
  TPopupMenu(TComponent* owner, std::string name);
  // A modal menu of the items at the screen point, its top-left corner there;
  // returns when it closes, after the chosen item's OnClick has run.
  // Messages (ticks among them) are dispatched while it is open.
  void Popup(int x, int y);

  std::string ClassName() const override { return "TPopupMenu"; }
  bool SetProperty(const std::string& name, const vcl::LayoutValue& value) override;
};
