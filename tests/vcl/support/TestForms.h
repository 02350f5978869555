// Small forms that exercise the class library, described in tests/vcl/forms.
#pragma once

#include "Controls.h"

// A plain window: two buttons and a popup menu.
class TTestForm : public TForm {
 public:
  explicit TTestForm(TComponent* owner) : TForm(owner, "TestForm") { ReadLayout(); }
  TButton Button1{this, "Button1"};
  TButton Button2{this, "Button2"};
  TPopupMenu Menu{this, "Menu"};
  TMenuItem First{&Menu, "First"};
  TMenuItem Second{&Menu, "Second"};

  using TForm::BindMessage;
  using TForm::DefaultHandler;
};

// A dialog like the settings dialog.
class TDialogForm : public TForm {
 public:
  explicit TDialogForm(TComponent* owner) : TForm(owner, "DialogForm") { ReadLayout(); }
  TLabel Label1{this, "Label1"};
  TSpeedButton Pick{this, "Pick"};
  TPanel PathPanel{this, "PathPanel"};
  TBitBtn bbSave{this, "bbSave"};
  TBitBtn bbCancel{this, "bbCancel"};
  TBevel Bevel1{this, "Bevel1"};
};

// A dialog like the help dialog.
class TMemoForm : public TForm {
 public:
  explicit TMemoForm(TComponent* owner) : TForm(owner, "MemoForm") { ReadLayout(); }
  TMemo Memo1{this, "Memo1"};
};
