// Helpers for tests that drive real windows under Wine: pumping the message
// loop for a bounded time, finding and reading the message boxes that the
// program opens, reading back what a window shows (text, placement, font,
// pixels, screenshots), and real mouse and keyboard input.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Controls.h"
#include "Forms.h"

namespace gui_test {

// Dispatches messages until `done` holds or `limit_ms` has passed; true when
// `done` held.
inline bool PumpUntil(const std::function<bool()>& done, DWORD limit_ms = 5000) {
  const DWORD start = GetTickCount();
  for (;;) {
    Application->ProcessMessages();
    if (done()) {
      return true;
    }
    if (GetTickCount() - start > limit_ms) {
      return false;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

inline void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

// The whole text of a window, however long.
inline std::string TextOf(HWND window) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(window, &text[0], static_cast<int>(text.size()))));
  return text;
}

inline std::string ClassOf(HWND window) {
  char name[256] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

struct WindowSearch {
  std::function<bool(HWND)> matches;
  HWND found;
};

inline BOOL CALLBACK MatchOwnWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() && IsWindowVisible(window) && search->matches(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// A visible top-level window of this process that `matches`, or nullptr.
inline HWND FindOwnWindowWhere(std::function<bool(HWND)> matches) {
  WindowSearch search{std::move(matches), nullptr};
  EnumWindows(MatchOwnWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A visible top-level window of this process with that class, or nullptr.
inline HWND FindOwnWindow(const std::string& class_name) {
  return FindOwnWindowWhere([&class_name](HWND window) { return ClassOf(window) == class_name; });
}

// What a message box shows.
struct BoxContent {
  std::string caption;
  std::string text;
  HICON icon = nullptr;      // the icon shown, or nullptr
  std::vector<int> buttons;  // the identifiers of the visible buttons (IDOK ...), in order
  RECT frame{};              // in screen coordinates
};

inline BoxContent ReadBox(HWND box) {
  BoxContent content;
  content.caption = TextOf(box);
  GetWindowRect(box, &content.frame);
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) {
      continue;
    }
    const std::string kind = ClassOf(child);
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    if (kind == "Button") {
      content.buttons.push_back(GetDlgCtrlID(child));
    } else if (kind == "Static" && (style & SS_TYPEMASK) == SS_ICON) {
      content.icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
    } else if (kind == "Static") {
      content.text = TextOf(child);
    }
  }
  return content;
}

// What a message box showed to a BoxWatcher.
struct BoxSeen : BoxContent {
  bool found = false;
  bool closed_by_others = false;  // the box went before the watcher read it
};

// Waits, on a thread of its own, for a message box (dialog class "#32770")
// of this process to open within `limit_ms`, then `close_after_ms` later
// reads what it shows and presses its first button, unless the box has gone
// by then.
class BoxWatcher {
 public:
  explicit BoxWatcher(DWORD limit_ms = 10000, DWORD close_after_ms = 100)
      : thread_([this, limit_ms, close_after_ms] { Watch(limit_ms, close_after_ms); }) {}
  ~BoxWatcher() { Cancel(); }
  // Stops watching and joins.
  void Cancel() {
    stop_ = true;
    if (thread_.joinable()) {
      thread_.join();
    }
  }
  // Joins the watcher; the caller's message loop must run until the box has
  // gone (the box's own modal loop does that).
  BoxSeen Seen() {
    if (thread_.joinable()) {
      thread_.join();
    }
    return seen_;
  }

 private:
  void Watch(DWORD limit_ms, DWORD close_after_ms) {
    const DWORD start = GetTickCount();
    HWND box = nullptr;
    while (!(box = FindOwnWindow("#32770"))) {
      if (stop_ || GetTickCount() - start > limit_ms) {
        return;
      }
      Sleep(20);
    }
    seen_.found = true;
    const DWORD found = GetTickCount();
    while (GetTickCount() - found < close_after_ms) {
      if (stop_ || !IsWindow(box)) {
        seen_.closed_by_others = true;
        return;
      }
      Sleep(20);
    }
    static_cast<BoxContent&>(seen_) = ReadBox(box);
    HWND first_button = seen_.buttons.empty() ? nullptr : GetDlgItem(box, seen_.buttons.front());
    if (first_button) {
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(first_button), BN_CLICKED),
                   reinterpret_cast<LPARAM>(first_button));
    } else {
      PostMessageA(box, WM_CLOSE, 0, 0);
    }
  }

  BoxSeen seen_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Real input, as the user gives it.
inline void SendKey(WORD key) {
  INPUT input[2] = {};
  input[0].type = INPUT_KEYBOARD;
  input[0].ki.wVk = key;
  input[1] = input[0];
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, input, sizeof(INPUT));
}

// A key with the name a failure message shows for it.
struct NamedKey {
  const char* name;
  WORD code;
};
constexpr NamedKey kUp{"Up", VK_UP};
constexpr NamedKey kDown{"Down", VK_DOWN};
constexpr NamedKey kLeft{"Left", VK_LEFT};
constexpr NamedKey kRight{"Right", VK_RIGHT};

// Records the presses of buttons by name, in place of what their OnClick
// did. Enter presses the button that has the focus, so a key followed by
// Enter tells through the button pressed where the key took the focus.
struct PressRecorder {
  void Watch(std::initializer_list<TButton*> buttons) {
    for (TButton* button : buttons) {
      button->OnClick = [this, button](TObject*) { pressed.push_back(button->Name()); };
    }
  }
  std::vector<std::string> pressed;
};

// A left click at a point of a window's client area.
inline void ClickAt(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  SetCursorPos(point.x, point.y);
  INPUT input[2] = {};
  input[0].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].type = INPUT_MOUSE;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof(INPUT));
}

// The rectangle of a child window in its parent's client coordinates.
inline RECT ChildRect(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

inline RECT ClientRect(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return r;
}

// The middle of a window's frame, in screen coordinates.
inline POINT FrameCentre(HWND window) {
  RECT frame;
  GetWindowRect(window, &frame);
  return {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
}

// "left,top widthxheight": rectangles compared as text fail with both in view.
inline std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// Where a form's layout puts one of its controls, and what it shows.
struct Placement {
  const char* name;
  const char* window_class;
  RECT rect;  // left, top, right, bottom in the client area
  const char* text;
};

// The form's control of that component name, or nullptr.
inline TControl* ControlNamed(TComponent& form, const std::string& name) {
  return dynamic_cast<TControl*>(form.FindComponent(name));
}

// The font a control was given, or nothing when it has none that can be read.
inline std::optional<LOGFONTA> FontOf(HWND control) {
  const auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
  LOGFONTA face{};
  if (!GetObjectA(font, sizeof face, &face)) {
    return std::nullopt;
  }
  return face;
}

inline COLORREF PixelAt(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return colour;
}

// The Linux folder that keeps screenshots: $VORTA_ARTIFACTS, or the folder
// "artifacts" beside the test program when that is not set.
inline std::string ArtifactsFolder() {
  if (const char* artifacts = std::getenv("VORTA_ARTIFACTS")) {
    return artifacts;
  }
  char exe[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string folder = exe;
  folder = folder.substr(0, folder.find_last_of('\\') + 1) + "artifacts";
  // Wine's drive Z: is the Linux root.
  if (folder.compare(0, 2, "Z:") == 0) {
    folder.erase(0, 2);
  }
  for (char& c : folder) {
    if (c == '\\') {
      c = '/';
    }
  }
  return folder;
}

// Takes a screenshot of the whole display into ArtifactsFolder()/<name>.png,
// for a person to look at; returns the file's Linux path, or "" when no shot
// came within the limit. Messages are dispatched meanwhile, so the windows
// keep painting.
inline std::string TakeScreenshot(const std::string& name) {
  const std::string folder = ArtifactsFolder();
  const std::string shot = folder + "/" + name + ".png";
  // The same file as Windows sees it: Wine's drive Z: is the Linux root.
  const std::string shot_here = "Z:" + shot;
  std::remove(shot_here.c_str());
  // Wine starts Linux programs too; the shot is taken whole and then moved
  // into place, so that it is complete once it is there.
  std::string command = "/bin/sh -c \"mkdir -p '" + folder + "' && import -window root png:'" +
                        shot + ".part' && mv '" + shot + ".part' '" + shot + "'\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return "";
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const bool taken =
      PumpUntil([&] { return std::ifstream(shot_here, std::ios::binary).good(); }, 30000);
  return taken ? shot : "";
}

// The size in bytes of a screenshot that TakeScreenshot took, or -1.
inline long long ShotSize(const std::string& shot) {
  std::ifstream png("Z:" + shot, std::ios::binary | std::ios::ate);
  return static_cast<long long>(png.tellg());
}

}  // namespace gui_test
