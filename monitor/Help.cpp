// The help dialog: everything it shows comes from its form description.
#include "Help.h"

THelpForm::THelpForm(TComponent* owner) : TForm(owner, "HelpForm") {
  ReadLayout();
}
