// The application object: its window, the message loop and the default
// exception handler.
#include <algorithm>

#include "Forms.h"
#include "Guarded.h"
#include "SysUtils.h"
#include "TaskWindows.h"

TApplication* Application = nullptr;

namespace {

const char kWindowClass[] = "TApplication";
// Posted by the application window to itself when it has got the focus.
const UINT kPassFocusOn = WM_USER + 1;

std::string WindowText(HWND window) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(window, &text[0], static_cast<int>(text.size()))));
  return text;
}

std::string ExecutableBaseName() {
  std::string name = ExtractFileName(ApplicationExeName());
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) {
    name.erase(dot);
  }
  return name;
}

bool IsFormTakingInput(HWND application, HWND window) {
  return window && GetWindow(window, GW_OWNER) == application && TForm::FromHandle(window) &&
         IsWindowVisible(window) && IsWindowEnabled(window);
}

// The form that was active last when it is shown and takes input, else the
// topmost form that does; nullptr when none does.
HWND FormTakingInput(HWND application, HWND last_active) {
  if (IsFormTakingInput(application, last_active)) {
    return last_active;
  }
  for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
    if (IsFormTakingInput(application, window)) {
      return window;
    }
  }
  return nullptr;
}

bool StartupAsksMinimized() {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  GetStartupInfoA(&startup);
  if (!(startup.dwFlags & STARTF_USESHOWWINDOW)) {
    return false;
  }
  const WORD show = startup.wShowWindow;
  return show == SW_SHOWMINNOACTIVE || show == SW_SHOWMINIMIZED || show == SW_MINIMIZE;
}

}  // namespace

struct TApplication::Impl {
  HWND window = nullptr;
  std::string title;
  std::vector<TForm*> forms;
  TForm* main_form = nullptr;
  bool terminated = false;
  // Started minimized: the main form is first shown when the user restores
  // the application.
  bool main_form_waits_for_restore = false;
  // The window of the form that was activated last.
  HWND last_active_form = nullptr;
  TApplication* previous = nullptr;
};

class TApplicationWindow {
 public:
  static LRESULT CALLBACK Procedure(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto* application = reinterpret_cast<TApplication*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (msg == WM_NCCREATE) {
      application =
          static_cast<TApplication*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(application));
    }
    if (!application) {
      return DefWindowProcA(window, msg, wparam, lparam);
    }
    LRESULT result = 0;
    vcl::RunGuarded([&] { result = Handle(*application, window, msg, wparam, lparam); });
    return result;
  }

 private:
  static LRESULT Handle(TApplication& application,
                        HWND window,
                        UINT msg,
                        WPARAM wparam,
                        LPARAM lparam) {
    TApplication::Impl& impl = *application.impl_;
    switch (msg) {
      case WM_SYSCOMMAND:
        if ((wparam & 0xFFF0) == SC_RESTORE && impl.main_form_waits_for_restore) {
          const LRESULT result = DefWindowProcA(window, msg, wparam, lparam);
          impl.main_form_waits_for_restore = false;
          if (impl.main_form) {
            impl.main_form->Show();
          }
          return result;
        }
        break;
      case WM_SETFOCUS:
        // The application window is activated, and so takes the focus, when
        // it is shown after a form, as on the way back from the tray; the
        // keyboard belongs to the form, which takes it once this activation
        // is over.
        PostMessageA(window, kPassFocusOn, 0, 0);
        break;
      case kPassFocusOn:
        if (GetFocus() == window) {
          if (HWND form = FormTakingInput(window, impl.last_active_form)) {
            SetActiveWindow(form);
          }
        }
        return 0;
      case WM_CLOSE:
        // The task bar's close command closes the program as its main form
        // would.
        if (impl.main_form) {
          impl.main_form->Close();
        }
        return 0;
      case WM_NCDESTROY:
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        impl.window = nullptr;
        break;
      default:
        break;
    }
    return DefWindowProcA(window, msg, wparam, lparam);
  }
};

namespace {
// The program's own application, there before main.
TApplication program_application;
}  // namespace

TApplication::TApplication() : TComponent(nullptr, "Application"), impl_(std::make_unique<Impl>()) {
  impl_->previous = Application;
  Application = this;
}

TApplication::~TApplication() {
  while (!impl_->forms.empty()) {
    TForm* form = impl_->forms.back();
    impl_->forms.pop_back();
    delete form;
  }
  if (impl_->window) {
    DestroyWindow(impl_->window);
  }
  // A quit that this application's loop never took must not end the loop of
  // the next one.
  MSG quit;
  while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  if (Application == this) {
    Application = impl_->previous;
  }
}

HWND TApplication::Handle() const {
  if (impl_->window) {
    return impl_->window;
  }
  static const ATOM atom = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = TApplicationWindow::Procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hIcon = LoadIconA(wc.hInstance, "MAINICON");
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kWindowClass;
    return RegisterClassA(&wc);
  }();
  (void)atom;  // a failed registration shows in CreateWindowExA's result
  if (impl_->title.empty()) {
    impl_->title = ExecutableBaseName();
  }
  // No size: the window is never seen, only its task-bar button; placed at
  // the centre of the screen so that message boxes it owns open there.
  HWND window =
      CreateWindowExA(0, kWindowClass, impl_->title.c_str(),
                      WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                      GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                      nullptr, nullptr, GetModuleHandleA(nullptr), const_cast<TApplication*>(this));
  if (!window) {
    throw Exception("Cannot create the application window");
  }
  impl_->window = window;
  return window;
}

std::string TApplication::Title() const {
  if (impl_->window) {
    return WindowText(impl_->window);
  }
  return impl_->title.empty() ? ExecutableBaseName() : impl_->title;
}

void TApplication::SetTitle(const std::string& title) {
  impl_->title = title;
  if (impl_->window) {
    SetWindowTextA(impl_->window, title.c_str());
  }
}

void TApplication::Initialize() {
  // Everything the application needs is made when it is first used.
}

void TApplication::AddForm(TForm* form) {
  impl_->forms.push_back(form);
  if (!impl_->main_form) {
    impl_->main_form = form;
  }
}

void TApplication::FormActivated(HWND window) {
  impl_->last_active_form = window;
}

void TApplication::ForgetForm(TForm* form) {
  auto& forms = impl_->forms;
  forms.erase(std::remove(forms.begin(), forms.end(), form), forms.end());
  if (impl_->main_form == form) {
    impl_->main_form = nullptr;
  }
}

TForm* TApplication::MainForm() const {
  return impl_->main_form;
}

void TApplication::Run() {
  if (!impl_->main_form) {
    return;
  }
  HWND window = Handle();
  if (StartupAsksMinimized()) {
    impl_->main_form_waits_for_restore = true;
    ShowWindow(window, SW_SHOWMINNOACTIVE);
  } else {
    ShowWindow(window, SW_SHOWNOACTIVATE);
    impl_->main_form->Show();
  }
  while (!impl_->terminated) {
    HandleMessage();
  }
}

void TApplication::Terminate() {
  PostQuitMessage(0);
}

bool TApplication::Terminated() const {
  return impl_->terminated;
}

void TApplication::Minimize() {
  HWND window = Handle();
  if (!IsIconic(window)) {
    ShowWindow(window, SW_MINIMIZE);
  }
}

namespace {

void Dispatch(MSG& msg) {
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (root && TForm::FromHandle(root) && IsDialogMessageA(root, &msg)) {
    return;
  }
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

}  // namespace

void TApplication::ProcessMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      impl_->terminated = true;
    } else {
      Dispatch(msg);
    }
  }
}

void TApplication::HandleMessage() {
  MSG msg;
  const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
  if (got == 0) {
    impl_->terminated = true;
  } else if (got > 0) {
    Dispatch(msg);
  }
}

void TApplication::ShowException(const std::exception& e) {
  MessageBox(e.what(), MB_OK | MB_ICONERROR);
}

int TApplication::MessageBox(const std::string& text, UINT flags) {
  HWND owner = Handle();
  HWND active = GetActiveWindow();
  int result;
  {
    vcl::DisabledTaskWindows others(nullptr);
    result = ::MessageBoxA(owner, text.c_str(), Title().c_str(), flags);
  }
  if (active && IsWindow(active)) {
    SetActiveWindow(active);
  }
  return result;
}
