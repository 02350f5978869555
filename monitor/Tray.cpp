// The tray icon and the handlers that move the program in and out of the
// tray. The poll timer follows the icon: on when it is added, off when it is
// removed, switched before the shell is asked.
#include <windows.h>

#include <shellapi.h>

#include <cstring>

#include "Main.h"

namespace {

// The first form of NOTIFYICONDATAA, the one every version of the shell
// takes: 88 bytes.
const DWORD NotifyIconDataV1Size = 88;
static_assert(NotifyIconDataV1Size <= sizeof(NOTIFYICONDATAA), "record fits the shell's");
const size_t TipCapacity = 64;

}  // namespace

bool TMainForm::SetTrayIcon(HWND Window,
                            UINT Identifier,
                            UINT CallbackMessage,
                            const std::string& Tip,
                            bool Add) {
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), "MAINICON");

  NOTIFYICONDATAA data;
  std::memset(&data, 0, sizeof(data));
  data.cbSize = NotifyIconDataV1Size;
  data.hWnd = Window;
  data.uID = Identifier;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = CallbackMessage;
  data.hIcon = icon;
  const size_t tipLength = Tip.size() < TipCapacity - 1 ? Tip.size() : TipCapacity - 1;
  std::memcpy(data.szTip, Tip.data(), tipLength);
  data.szTip[tipLength] = '\0';

  Timer.SetEnabled(Add);
  return Shell_NotifyIconA(Add ? NIM_ADD : NIM_DELETE, &data) != 0;
}

void TMainForm::bbGoTrayClick(TObject* /*Sender*/) {
  // Each step runs whatever the one before gave: the windows are hidden even
  // when the shell refused the icon.
  SetTrayIcon(MainWindowHandle, TrayIconId, TrayCallbackMessage, KelmarCaption, true);
  Application->Minimize();
  ShowWindow(MainWindowHandle, SW_HIDE);
  ShowWindow(Application->Handle(), SW_HIDE);
}

void TMainForm::SysCommand(TMessage& Message) {
  DefaultHandler(Message);
  switch (Message.LParam) {
    case WM_LBUTTONDOWN:
      SetForegroundWindow(MainWindowHandle);
      ShowWindow(MainWindowHandle, SW_RESTORE);
      ShowWindow(Application->Handle(), SW_SHOW);
      SetTrayIcon(MainWindowHandle, TrayIconId, TrayCallbackMessage, KelmarCaption, false);
      break;
    case WM_RBUTTONDOWN: {
      SetForegroundWindow(MainWindowHandle);
      POINT cursor{};
      GetCursorPos(&cursor);
      PopupMenu.Popup(cursor.x, cursor.y);
      break;
    }
    default:
      break;
  }
}

void TMainForm::OSExit(TMessage& Message) {
  DefaultHandler(Message);
  // A second query before the session's outcome finds the icon gone already;
  // the state to come back to is the one before the first.
  if (!StateBeforeQuery) {
    StateBeforeQuery = TStateBeforeQuery{!IsWindowVisible(MainWindowHandle), Timer.Enabled()};
  }
  SetTrayIcon(MainWindowHandle, TrayIconId, TrayCallbackMessage, KelmarCaption, false);
}

void TMainForm::OSEndSession(TMessage& Message) {
  DefaultHandler(Message);
  if (!StateBeforeQuery) {
    return;
  }
  const TStateBeforeQuery before = *StateBeforeQuery;
  StateBeforeQuery.reset();
  if (Message.WParam) {
    // The session ends: nothing is started again.
    return;
  }
  // Another program refused, and the session goes on: without this the
  // program would run on hidden, with no icon and no polling.
  if (before.InTray) {
    SetTrayIcon(MainWindowHandle, TrayIconId, TrayCallbackMessage, KelmarCaption, true);
  } else {
    Timer.SetEnabled(before.Polling);
  }
}

void TMainForm::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) {
  SetTrayIcon(MainWindowHandle, TrayIconId, TrayCallbackMessage, KelmarCaption, false);
}
