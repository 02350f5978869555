// Driving the program's modal dialogs from inside their own message loops:
// steps that run from timer ticks on the test's thread, each once its
// condition holds, readers for the system's open-file dialog, and ways to
// find and answer message boxes.
#pragma once

#include <windows.h>
// After windows.h, which they need.
#include <commdlg.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Controls.h"
#include "Forms.h"
#include "GuiTestSupport.h"
#include "Timer.h"

namespace dialog_test {

// Paints a window and its controls now, so that their pixels can be read.
inline void PaintNow(HWND window) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// How many pixels of a window's client area have that colour.
inline int CountColour(HWND window, COLORREF colour) {
  RECT client;
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  int count = 0;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      count += GetPixel(dc, x, y) == colour;
    }
  }
  ReleaseDC(window, dc);
  return count;
}

// The shown form whose window class is `window_class` ("T" + its name), as F.
template <class F>
F* ShownForm(const std::string& window_class) {
  HWND window = gui_test::FindOwnWindow(window_class);
  return window ? dynamic_cast<F*>(TForm::FromHandle(window)) : nullptr;
}

inline bool IsSystemDialog(HWND window) {
  return gui_test::ClassOf(window) == "#32770";
}

// The system's open-file dialog: the dialog class with a file-name field.
inline HWND ShownOpenFileDialog() {
  return gui_test::FindOwnWindowWhere(
      [](HWND w) { return IsSystemDialog(w) && GetDlgItem(w, cmb13) != nullptr; });
}

// A message box: the dialog class without a file-name field.
inline HWND ShownMessageBox() {
  return gui_test::FindOwnWindowWhere(
      [](HWND w) { return IsSystemDialog(w) && GetDlgItem(w, cmb13) == nullptr; });
}

// The edit control of the open-file dialog's file-name field, which is a
// combo box in one system and an edit of its own in another.
inline HWND FileNameEdit(HWND dialog) {
  HWND field = GetDlgItem(dialog, cmb13);
  if (!field) {
    return GetDlgItem(dialog, edt1);
  }
  if (gui_test::ClassOf(field) == "Edit") {
    return field;
  }
  for (HWND inner = field; inner; inner = GetWindow(inner, GW_CHILD)) {
    if (gui_test::ClassOf(inner) == "Edit") {
      return inner;
    }
  }
  return nullptr;
}

// The folder the open-file dialog shows.
inline std::string FolderShown(HWND dialog) {
  char folder[MAX_PATH] = "";
  SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
  return folder;
}

// Types a name into the file-name field and presses the dialog's Open button.
inline void ConfirmFile(HWND dialog, const std::string& name) {
  SetWindowTextA(FileNameEdit(dialog), name.c_str());
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

inline void CancelFileDialog(HWND dialog) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
}

// Confirms that name in the open-file dialog, or cancels it when the name is
// empty, as a user who types nothing and gives up does.
inline void AnswerFileDialog(HWND dialog, const std::string& name) {
  if (name.empty()) {
    CancelFileDialog(dialog);
  } else {
    ConfirmFile(dialog, name);
  }
}

// Presses a message box's OK button.
inline void PressOk(HWND box) {
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
}

// A click as a button's window takes it.
inline void PressButton(const TControl& button) {
  PostMessageA(button.Handle(), BM_CLICK, 0, 0);
}

// Alt+F4 from the keyboard, to the active window.
inline void PressAltF4() {
  INPUT input[4] = {};
  for (INPUT& key : input) {
    key.type = INPUT_KEYBOARD;
  }
  input[0].ki.wVk = VK_MENU;
  input[1].ki.wVk = VK_F4;
  input[2].ki.wVk = VK_F4;
  input[2].ki.dwFlags = KEYEVENTF_KEYUP;
  input[3].ki.wVk = VK_MENU;
  input[3].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(4, input, sizeof(INPUT));
}

// Steps that run one after another from timer ticks, so inside whatever modal
// loop is running (a form's, the open-file dialog's, a message box's), each
// once its condition holds. A step may itself open a modal window: the next
// steps then run inside that one's loop. A step whose condition has not held
// for a long while fails the test, and the dialogs of this process are then
// closed, so that the loops under test end.
class Steps {
 public:
  using Condition = std::function<bool()>;
  using Action = std::function<void()>;

  Steps() {
    timer_.SetEnabled(false);
    timer_.SetInterval(30);
    timer_.SetOnTimer([this](TObject*) { Tick(); });
  }
  ~Steps() {
    EXPECT_TRUE(Finished()) << "step " << next_ + 1 << " (" << Waiting() << ") never ran";
  }
  Steps(const Steps&) = delete;
  Steps& operator=(const Steps&) = delete;

  Steps& When(std::string what, Condition ready, Action action) {
    steps_.push_back({std::move(what), std::move(ready), std::move(action)});
    return *this;
  }
  // Starts the ticks; the steps then run in the loop that comes next.
  void Start() { timer_.SetEnabled(true); }
  bool Finished() const { return next_ == steps_.size(); }

 private:
  struct Step {
    std::string what;
    Condition ready;
    Action action;
  };

  static constexpr DWORD kPatienceMs = 20000;

  std::string Waiting() const { return Finished() ? "" : steps_[next_].what; }

  void Tick() {
    if (gave_up_) {
      CloseDialogs();
      return;
    }
    if (Finished()) {
      timer_.SetEnabled(false);
      return;
    }
    if (waiting_since_ == 0) {
      waiting_since_ = GetTickCount();
    }
    Step& step = steps_[next_];
    if (step.ready()) {
      // Counted before it runs: a modal window that the action opens runs
      // the next steps from its own loop.
      ++next_;
      waiting_since_ = 0;
      step.action();
    } else if (GetTickCount() - waiting_since_ > kPatienceMs) {
      ADD_FAILURE() << "gave up waiting for: " << step.what;
      gave_up_ = true;
    }
  }

  static void CloseDialogs() {
    for (const char* kind : {"#32770", "TSetsForm", "THelpForm"}) {
      if (HWND window = gui_test::FindOwnWindow(kind)) {
        PostMessageA(window, WM_CLOSE, 0, 0);
      }
    }
  }

  std::vector<Step> steps_;
  size_t next_ = 0;
  DWORD waiting_since_ = 0;
  bool gave_up_ = false;
  TTimer timer_{nullptr, "Steps"};
};

}  // namespace dialog_test
