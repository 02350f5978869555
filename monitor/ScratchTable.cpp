// PENDING: placeholder until scratch table filling is built; every body raises.
#include "Main.h"
#include "SysUtils.h"

bool TMainForm::FillTable(int& MaxWidth) {
  MaxWidth = 0;
  throw Exception("PENDING: TMainForm::FillTable is not built yet");
}

bool TMainForm::CreateScratchTable() {
  throw Exception("PENDING: TMainForm::CreateScratchTable is not built yet");
}

std::string OemToAnsiString(const std::string& text) {
  (void)text;
  throw Exception("PENDING: OemToAnsiString is not built yet");
}
