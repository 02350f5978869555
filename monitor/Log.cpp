// PENDING: placeholder until the log file is built; every body raises.
#include "Main.h"
#include "SysUtils.h"

bool TMainForm::WriteLog(const std::string& Message) {
  (void)Message;
  throw Exception("PENDING: TMainForm::WriteLog is not built yet");
}
