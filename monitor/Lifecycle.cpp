// PENDING: placeholder until start-up and shutdown is built; every body raises.
#include "Main.h"
#include "SysUtils.h"

void TMainForm::FormCreate(TObject* Sender) {
  (void)Sender;
  throw Exception("PENDING: TMainForm::FormCreate is not built yet");
}

void TMainForm::FormActivate(TObject* Sender) {
  (void)Sender;
  throw Exception("PENDING: TMainForm::FormActivate is not built yet");
}

void TMainForm::bbExitClick(TObject* Sender) {
  (void)Sender;
  throw Exception("PENDING: TMainForm::bbExitClick is not built yet");
}

void TMainForm::N2Click(TObject* Sender) {
  (void)Sender;
  throw Exception("PENDING: TMainForm::N2Click is not built yet");
}
