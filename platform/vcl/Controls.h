// The controls that the program's forms use. Each is owned by its form and
// takes its placement and texts from the form description; the form's code
// binds the events.
#pragma once

#include "Forms.h"

class TControl : public TComponent {
 public:
  TControl(TForm* owner, std::string name);
  TForm* Form() const { return form_; }
  HWND Handle() const { return handle_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  std::string Caption() const;
  void SetCaption(const std::string& caption);

 protected:
  TForm* form_;
  HWND handle_ = nullptr;
  bool enabled_ = true;
  std::string caption_;
};

class TButton : public TControl {
 public:
  using TControl::TControl;
  TNotifyEvent OnClick;
};

// A button with an image beside its caption.
class TBitBtn : public TButton {
 public:
  using TButton::TButton;
};

// A flat tool button that takes no focus.
class TSpeedButton : public TControl {
 public:
  using TControl::TControl;
  TNotifyEvent OnClick;
};

class TLabel : public TControl {
 public:
  using TControl::TControl;
};

class TBevel : public TControl {
 public:
  using TControl::TControl;
};

class TPanel : public TControl {
 public:
  using TControl::TControl;
};

class TImage : public TControl {
 public:
  using TControl::TControl;
};

class TMemo : public TControl {
 public:
  using TControl::TControl;
};

class TPopupMenu;

class TMenuItem : public TComponent {
 public:
  TMenuItem(TPopupMenu* owner, std::string name);
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  TNotifyEvent OnClick;

 private:
  std::string caption_;
};

class TPopupMenu : public TComponent {
 public:
  TPopupMenu(TComponent* owner, std::string name);
  // A modal menu at the screen point; returns when it closes, after the
  // chosen item's OnClick has run.
  void Popup(int x, int y);
};
