// PENDING: placeholder until the print job is built; every body raises.
#include "Main.h"
#include "SysUtils.h"

void TMainForm::ProcessReportFile(bool Preview) {
  (void)Preview;
  throw Exception("PENDING: TMainForm::ProcessReportFile is not built yet");
}

void TMainForm::TimerTimer(TObject* Sender) {
  (void)Sender;
  throw Exception("PENDING: TMainForm::TimerTimer is not built yet");
}

void TMainForm::SpeedButton1Click(TObject* Sender) {
  (void)Sender;
  throw Exception("PENDING: TMainForm::SpeedButton1Click is not built yet");
}

void TMainForm::frReportGetValue(const std::string& ParName, Variant& ParValue) {
  (void)ParName; (void)ParValue;
  throw Exception("PENDING: TMainForm::frReportGetValue is not built yet");
}

void TMainForm::DeleteInputFile() {
  throw Exception("PENDING: TMainForm::DeleteInputFile is not built yet");
}
