// The start routine: one instance per Windows session, guarded by a named
// mutex; a second start brings the running instance's application window
// forward and ends.
#include <windows.h>

#include <cstring>
#include <exception>

#include "Forms.h"
#include "Main.h"

namespace {

const char ApplicationTitle[] = "Vorta for Kelmar";
const char MutexName[] = "KelmarWin";

// Shows every top-level, unowned window of our class that bears our title.
void ShowRunningInstance(HWND ownWindow, const char* title) {
  char ownClass[256] = {};
  char buffer[256] = {};
  GetClassNameA(ownWindow, ownClass, sizeof(ownClass));
  for (HWND window = GetWindow(ownWindow, GW_HWNDFIRST); window != nullptr;
       window = GetWindow(window, GW_HWNDNEXT)) {
    if (window == ownWindow || GetWindow(window, GW_OWNER) != nullptr) {
      continue;
    }
    GetClassNameA(window, buffer, sizeof(buffer));
    if (std::strcmp(buffer, ownClass) != 0) {
      continue;
    }
    GetWindowTextA(window, buffer, sizeof(buffer));
    if (std::strcmp(buffer, title) != 0) {
      continue;
    }
    SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(window), 0);
    ShowWindow(window, SW_SHOWNORMAL);
  }
}

int Run() {
  char title[sizeof(ApplicationTitle)];
  std::memcpy(title, ApplicationTitle, sizeof(title));
  SetWindowTextA(Application->Handle(), title);

  // The decision below rests on the error code alone, so none may be left
  // over from the calls before.
  SetLastError(0);
  HANDLE mutex = CreateMutexA(nullptr, TRUE, MutexName);
  // Any error, not only "already exists", means another instance may run:
  // this one then stays out of its way.
  if (GetLastError() != 0) {
    ShowRunningInstance(Application->Handle(), title);
    return 0;  // the system closes the mutex handle with the process
  }

  Application->Initialize();
  Application->CreateForm(MainForm);
  Application->Run();
  ReleaseMutex(mutex);
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Failures inside the message loop reach the application's own handler; this
  // one catches what fails before the loop runs or after it has ended.
  try {
    return Run();
  } catch (const std::exception& e) {
    try {
      Application->ShowException(e);
    } catch (...) {
      // No application window to own the box: show it on its own.
      MessageBoxA(nullptr, e.what(), ApplicationTitle, MB_OK | MB_ICONERROR);
    }
  }
  return 1;
}
