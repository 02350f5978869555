// vorta_probe: looks at and pokes a running vorta.exe from another Wine
// process, the way the shell and Windows would. One command per run; the
// answer is printed on stdout, and the exit code is 0 unless the command
// could not be carried out.
//
//   vorta_probe state            app=<0|1> main=<0|1> tray=<0|1> apps=<n>
//                                (visibility of the application window and
//                                the main form, whether the tray icon is
//                                there, how many application windows exist)
//   vorta_probe tray <lparam>    posts the tray callback 1124 with that mouse
//                                message to the main form
//   vorta_probe endsession       sends WM_QUERYENDSESSION, prints the answer
//   vorta_probe endsession-cancel  sends WM_ENDSESSION with wParam FALSE: the
//                                session goes on after all
//   vorta_probe endsession-end   sends WM_ENDSESSION with wParam TRUE: the
//                                session ends
//   vorta_probe close            posts WM_CLOSE to the main form (close box)
//   vorta_probe menu-exit        chooses "Выход" in the open tray menu
//   vorta_probe errorbox         prints "<caption>|<text>" of an open error
//                                box of the program and closes it
//   vorta_probe click <hex>      clicks the main form's button whose caption
//                                is these Windows-1251 bytes in hexadecimal
//                                (the command line would not carry them whole)
//   vorta_probe main             prints the main form's window handle
//   vorta_probe tray-of <hwnd>   1 when that window still has the tray icon
//   vorta_probe focus            prints "<class>|<text>" of the window that
//                                has the keyboard focus in the program's
//                                thread, or "|" when none has it
//   vorta_probe spot             prints "<x> <y>": a screen point inside the
//                                main form where nothing takes the mouse
//                                (just inside its client area's top-left
//                                corner, clear of every control)
//   vorta_probe menu             prints "<x> <y>", the screen point just
//                                inside the top-left corner of the
//                                program's open popup menu
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char AppTitle[] = "Vorta for Kelmar";
const char MainCaption[] = "Модуль печати для \"Kelmar\"";

struct Found {
  HWND app = nullptr;
  HWND main = nullptr;
  int apps = 0;
};

std::string TextOf(HWND window) {
  char buffer[512] = {};
  GetWindowTextA(window, buffer, sizeof(buffer));
  return buffer;
}

BOOL CALLBACK Collect(HWND window, LPARAM param) {
  auto* found = reinterpret_cast<Found*>(param);
  const std::string text = TextOf(window);
  if (text == AppTitle && GetWindow(window, GW_OWNER) == nullptr) {
    found->app = window;
    ++found->apps;
  } else if (text == MainCaption) {
    found->main = window;
  }
  return TRUE;
}

Found FindVorta() {
  Found found;
  EnumWindows(Collect, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The shell changes an icon only when it has one with this owner and
// identifier, so a modification that changes nothing tells whether it is there.
bool TrayIconPresent(HWND owner) {
  NOTIFYICONDATAA data;
  std::memset(&data, 0, sizeof(data));
  data.cbSize = 88;
  data.hWnd = owner;
  data.uID = 1224;
  data.uFlags = NIF_TIP;
  std::strcpy(data.szTip, MainCaption);
  return Shell_NotifyIconA(NIM_MODIFY, &data) != 0;
}

struct ClassSearch {
  const char* window_class;
  DWORD process;
  HWND found = nullptr;
};

BOOL CALLBACK FindOfClass(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<ClassSearch*>(param);
  char cls[64] = {};
  GetClassNameA(window, cls, sizeof(cls));
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (std::strcmp(cls, search->window_class) == 0 && process == search->process &&
      IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// A visible top-level window of that class of the process that owns `main`.
HWND ProgramWindowOfClass(HWND main, const char* window_class) {
  ClassSearch search{window_class, 0};
  GetWindowThreadProcessId(main, &search.process);
  EnumWindows(FindOfClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

BOOL CALLBACK BoxText(HWND child, LPARAM param) {
  char cls[64] = {};
  GetClassNameA(child, cls, sizeof(cls));
  if (_stricmp(cls, "Static") == 0) {
    const std::string text = TextOf(child);
    if (!text.empty()) {
      *reinterpret_cast<std::string*>(param) = text;
      return FALSE;
    }
  }
  return TRUE;
}

struct ButtonSearch {
  std::string caption;
  HWND button = nullptr;
};

BOOL CALLBACK FindButton(HWND child, LPARAM param) {
  auto* search = reinterpret_cast<ButtonSearch*>(param);
  if (TextOf(child) == search->caption) {
    search->button = child;
    return FALSE;
  }
  return TRUE;
}

std::string FromHex(const char* hex) {
  std::string bytes;
  for (; hex[0] && hex[1]; hex += 2) {
    const char pair[3] = {hex[0], hex[1], 0};
    bytes += static_cast<char>(std::strtoul(pair, nullptr, 16));
  }
  return bytes;
}

int Fail(const char* what) {
  std::fprintf(stderr, "vorta_probe: %s\n", what);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    return Fail("no command");
  }
  const std::string command = argv[1];
  const Found vorta = FindVorta();

  if (command == "state") {
    std::printf("app=%d main=%d tray=%d apps=%d\n", vorta.app && IsWindowVisible(vorta.app),
                vorta.main && IsWindowVisible(vorta.main),
                vorta.main != nullptr && TrayIconPresent(vorta.main), vorta.apps);
    return 0;
  }
  if (command == "tray-of" && argc == 3) {
    HWND owner = reinterpret_cast<HWND>(std::strtoul(argv[2], nullptr, 0));
    std::printf("%d\n", TrayIconPresent(owner) ? 1 : 0);
    return 0;
  }
  if (!vorta.main) {
    return Fail("no running Vorta main form");
  }
  if (command == "focus") {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(vorta.main, nullptr), &info)) {
      return Fail("cannot read the program's focus");
    }
    char cls[64] = {};
    if (info.hwndFocus) {
      GetClassNameA(info.hwndFocus, cls, sizeof(cls));
    }
    std::printf("%s|%s\n", cls, info.hwndFocus ? TextOf(info.hwndFocus).c_str() : "");
    return 0;
  }
  if (command == "spot") {
    POINT corner{2, 2};
    ClientToScreen(vorta.main, &corner);
    std::printf("%ld %ld\n", static_cast<long>(corner.x), static_cast<long>(corner.y));
    return 0;
  }
  if (command == "menu") {
    HWND menu = ProgramWindowOfClass(vorta.main, "#32768");
    RECT frame{};
    if (!menu || !GetWindowRect(menu, &frame)) {
      return Fail("no open menu");
    }
    std::printf("%ld %ld\n", static_cast<long>(frame.left + 2), static_cast<long>(frame.top + 2));
    return 0;
  }
  if (command == "main") {
    std::printf("%lu\n", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(vorta.main)));
    return 0;
  }
  if (command == "tray" && argc == 3) {
    PostMessageA(vorta.main, WM_USER + 100, 1224, std::atoi(argv[2]));
    return 0;
  }
  if (command == "endsession") {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(vorta.main, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 10000, &answer)) {
      return Fail("no answer to WM_QUERYENDSESSION");
    }
    std::printf("%lu\n", static_cast<unsigned long>(answer));
    return 0;
  }
  if (command == "endsession-cancel" || command == "endsession-end") {
    DWORD_PTR answer = 0;
    const WPARAM ends = command == "endsession-end";
    if (!SendMessageTimeoutA(vorta.main, WM_ENDSESSION, ends, 0, SMTO_NORMAL, 10000, &answer)) {
      return Fail("no answer to WM_ENDSESSION");
    }
    return 0;
  }
  if (command == "close") {
    PostMessageA(vorta.main, WM_CLOSE, 0, 0);
    return 0;
  }
  if (command == "menu-exit") {
    HWND menu = FindWindowA("#32768", nullptr);
    if (!menu) {
      return Fail("no open menu");
    }
    // The menu's one item: select it and choose it, as the keyboard would.
    PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    return 0;
  }
  if (command == "errorbox") {
    HWND box = ProgramWindowOfClass(vorta.main, "#32770");
    if (!box) {
      return Fail("no message box");
    }
    std::string text;
    EnumChildWindows(box, BoxText, reinterpret_cast<LPARAM>(&text));
    std::printf("%s|%s\n", TextOf(box).c_str(), text.c_str());
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    return 0;
  }
  if (command == "click" && argc == 3) {
    ButtonSearch search{FromHex(argv[2])};
    EnumChildWindows(vorta.main, FindButton, reinterpret_cast<LPARAM>(&search));
    if (!search.button) {
      return Fail("no such button");
    }
    PostMessageA(search.button, BM_CLICK, 0, 0);
    return 0;
  }
  return Fail("unknown command");
}
