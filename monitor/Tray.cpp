// PENDING: placeholder until the tray icon is built; every body raises.
#include "Main.h"
#include "SysUtils.h"

bool TMainForm::SetTrayIcon(HWND Window, UINT Identifier, UINT CallbackMessage, const std::string& Tip, bool Add) {
  (void)Window; (void)Identifier; (void)CallbackMessage; (void)Tip; (void)Add;
  throw Exception("PENDING: TMainForm::SetTrayIcon is not built yet");
}

void TMainForm::bbGoTrayClick(TObject* Sender) {
  (void)Sender;
  throw Exception("PENDING: TMainForm::bbGoTrayClick is not built yet");
}

void TMainForm::SysCommand(TMessage& Message) {
  (void)Message;
  throw Exception("PENDING: TMainForm::SysCommand is not built yet");
}

void TMainForm::OSExit(TMessage& Message) {
  (void)Message;
  throw Exception("PENDING: TMainForm::OSExit is not built yet");
}

void TMainForm::FormClose(TObject* Sender, TCloseAction& Action) {
  (void)Sender; (void)Action;
  throw Exception("PENDING: TMainForm::FormClose is not built yet");
}
