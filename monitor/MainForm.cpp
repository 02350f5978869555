// PENDING: placeholder until the main form construction is built; every body raises.
#include "Main.h"
#include "SysUtils.h"

TMainForm::TMainForm(TComponent* owner) : TForm(owner, "MainForm") {
  throw Exception("PENDING: TMainForm::TMainForm is not built yet");
}
TMainForm* MainForm = nullptr;
HWND MainWindowHandle = nullptr;
const char* const KelmarCaption = "Модуль печати для \"Kelmar\"";
