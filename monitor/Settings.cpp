// PENDING: placeholder until the settings file is built; every body raises.
#include "Main.h"
#include "SysUtils.h"

bool TMainForm::LoadSettings() {
  throw Exception("PENDING: TMainForm::LoadSettings is not built yet");
}

bool TMainForm::SaveSettings() {
  throw Exception("PENDING: TMainForm::SaveSettings is not built yet");
}
