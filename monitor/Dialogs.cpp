// PENDING: placeholder until the settings and help dialogs is built; every body raises.
#include "Main.h"
#include "SysUtils.h"

void TMainForm::bbSetClick(TObject* Sender) {
  (void)Sender;
  throw Exception("PENDING: TMainForm::bbSetClick is not built yet");
}

void TMainForm::bbHelpClick(TObject* Sender) {
  (void)Sender;
  throw Exception("PENDING: TMainForm::bbHelpClick is not built yet");
}
