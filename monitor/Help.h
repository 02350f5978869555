// The help dialog: a fixed text on what the program is for, in an editable
// memo. It has no code of its own; the layout and the text are its form
// description HELPFORM, read anew for every dialog made.
#pragma once

#include "Controls.h"
#include "Forms.h"

class THelpForm : public TForm {
 public:
  explicit THelpForm(TComponent* owner);

  TMemo Memo1{this, "Memo1"};
};
