// The form base: its window, its description, activation, closing and the
// modal loop.
#include <algorithm>
#include <map>
#include <set>

#include "Controls.h"
#include "Guarded.h"
#include "SysUtils.h"
#include "TaskWindows.h"
#include "WindowHandles.h"

namespace {

// Handle() turns the kind into window styles: kSizeable adds a sizing frame, kDialog a dialog
// frame without minimize and maximize boxes, and kSingle keeps the plain caption frame.
enum class Border { kSingle, kDialog, kSizeable };

// Holds a form from its window's WM_NCCREATE until TFormWindow::Forget, so FromHandle finds forms
// whose window exists at that time.
std::map<HWND, TForm*>& FormsByWindow() {
  // Never destroyed: forms that the program's application destroys at exit
  // still look themselves up here.
  static auto* forms = new std::map<HWND, TForm*>;
  return *forms;
}

}  // namespace

// The description fills these fields and Handle() reads them when it makes the window. Of the
// described ones, the caption is also passed on to a window that already exists.
struct TForm::Impl {
  HWND window = nullptr;
  bool layout_read = false;
  // Set by the destructor: from then on Procedure leaves messages to the system.
  bool destroying = false;

  std::string caption;
  int client_width = 0;
  int client_height = 0;
  Border border = Border::kSizeable;
  bool system_menu = true;
  bool minimize_box = true;
  bool maximize_box = true;
  bool screen_center = false;
  int left = 0;
  int top = 0;
  std::string font_name = "MS Sans Serif";
  // CreateFontA takes a negative height as the height of the characters, not of the whole line
  // cell.
  int font_height = -11;
  TControl* active_control = nullptr;

  vcl::UniqueFont font;
  // In the order of declaration, which is also the order of painting.
  std::vector<TControl*> controls;
  std::map<UINT, MessageHandler> bindings;
  // The focused child window at the last deactivation. It may have been disabled or destroyed
  // since, so RestoreFocus checks it with CanFocus before using it.
  HWND saved_focus = nullptr;
  bool modal = false;
  int modal_result = mrNone;
};

// The window procedure of every form and the form's own handling of messages.
class TFormWindow {
 public:
  // The form reaches its window through the last argument of CreateWindowExA: WM_NCCREATE carries
  // it, and the window's user data keeps it for later messages. A bound handler then runs in place
  // of OwnHandling, not in addition to it.
  static LRESULT CALLBACK Procedure(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    TForm* form = nullptr;
    if (msg == WM_NCCREATE) {
      form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
      form->impl_->window = window;
      FormsByWindow()[window] = form;
    } else {
      form = reinterpret_cast<TForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    }
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, when the user data
    // is still empty.
    if (!form || form->impl_->destroying) {
      return DefWindowProcA(window, msg, wparam, lparam);
    }
    // The window's last message. It is taken before the bindings are looked up, so a handler bound
    // to it does not run and the form lets go of the handle in any case.
    if (msg == WM_NCDESTROY) {
      Forget(*form);
      return DefWindowProcA(window, msg, wparam, lparam);
    }
    TMessage message{msg, wparam, lparam, 0};
    vcl::RunGuarded([&] {
      auto bound = form->impl_->bindings.find(msg);
      if (bound != form->impl_->bindings.end()) {
        bound->second(message);
      } else {
        OwnHandling(*form, message);
      }
    });
    return message.Result;
  }

  static void OwnHandling(TForm& form, TMessage& m) {
    TForm::Impl& impl = *form.impl_;
    HWND window = impl.window;
    switch (m.Msg) {
      case WM_COMMAND:
        // LParam is the control's window, and the high word of WParam its notification code; a
        // command without a window has LParam 0.
        if (m.LParam != 0) {
          if (TControl* control = ControlOf(form, reinterpret_cast<HWND>(m.LParam))) {
            control->Notify(HIWORD(m.WParam));
          }
        }
        // IDOK and IDCANCEL that the dialog keys send (Enter with no button
        // focused, Escape) mean nothing to a form.
        return;
      case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(m.LParam);
        if (TControl* control = ControlOf(form, item->hwndItem)) {
          control->DrawItem(*item);
          m.Result = TRUE;
        }
        return;
      }
      case WM_PAINT: {
        vcl::PaintDc dc(window);
        // A control declared later is painted over an earlier one where they overlap.
        for (TControl* control : impl.controls) {
          control->Paint(dc.get());
        }
        return;
      }
      case WM_CLOSE:
        // The message does not go on to DefWindowProcA, which would destroy the window; Close()
        // decides what happens to it.
        form.Close();
        return;
      case WM_ACTIVATE:
        if (LOWORD(m.WParam) == WA_INACTIVE) {
          HWND focus = GetFocus();
          // The focus is remembered when it is on a child of this form; otherwise the earlier
          // value stays.
          if (focus && IsChild(window, focus)) {
            impl.saved_focus = focus;
          }
        } else {
          if (Application) {
            Application->FormActivated(window);
          }
          // A nonzero high word means that the window is minimized, and then the focus is left
          // alone.
          if (!HIWORD(m.WParam)) {
            RestoreFocus(form);
          }
          if (form.OnActivate) {
            // The handler runs from a copy, so it may assign OnActivate anew without destroying
            // the function that is running.
            TNotifyEvent handler = form.OnActivate;
            handler(&form);
          }
        }
        return;
      case WM_SETFOCUS:
        RestoreFocus(form);
        return;
      case WM_QUERYENDSESSION:
        // The close query: no form of this program objects.
        m.Result = TRUE;
        return;
      case WM_NEXTDLGCTL: {
        // The dialog keys of the message loop land here: Tab and Shift+Tab
        // ask for the next tab stop; an arrow key names the neighbouring
        // control in its direction, tab stop or not, and the focus moves
        // there only when it is one.
        HWND next = m.LParam ? reinterpret_cast<HWND>(m.WParam)
                             : GetNextDlgTabItem(window, GetFocus(), m.WParam != 0);
        if (IsTabStop(form, next)) {
          SetFocus(next);
        }
        return;
      }
      case DM_GETDEFID: {
        // Enter presses the button that has the focus.
        HWND focus = GetFocus();
        // The cast also accepts classes derived from TButton, such as TBitBtn, but not
        // TSpeedButton. For other focus the result stays 0, which means no default button.
        if (dynamic_cast<TButton*>(ControlOf(form, focus))) {
          m.Result = MAKELONG(GetDlgCtrlID(focus), DC_HASDEFID);
        }
        return;
      }
      default:
        m.Result = DefWindowProcA(window, m.Msg, m.WParam, m.LParam);
        return;
    }
  }

  static TControl* ControlOf(TForm& form, HWND window) {
    // Controls without a window have a null handle, so a null argument would otherwise match the
    // first of them.
    if (!window) {
      return nullptr;
    }
    for (TControl* control : form.impl_->controls) {
      if (control->Handle() == window) {
        return control;
      }
    }
    return nullptr;
  }

  // IsWindowVisible also looks at the parents, so no control of a hidden form passes.
  static bool CanFocus(TForm& form, HWND control) {
    return control && IsWindow(control) && IsChild(form.impl_->window, control) &&
           IsWindowVisible(control) && IsWindowEnabled(control);
  }

  static bool IsTabStop(TForm& form, HWND control) {
    return CanFocus(form, control) && (GetWindowLongA(control, GWL_STYLE) & WS_TABSTOP);
  }

  // Tries the remembered focus, then ActiveControl, then the first tab stop, and at last the
  // form's own window. If the remembered button was disabled while the form was inactive, for
  // example, the focus goes to ActiveControl.
  static void RestoreFocus(TForm& form) {
    TForm::Impl& impl = *form.impl_;
    HWND target = impl.saved_focus;
    if (!CanFocus(form, target) && impl.active_control) {
      target = impl.active_control->Handle();
    }
    if (!CanFocus(form, target)) {
      target = GetNextDlgTabItem(impl.window, nullptr, FALSE);
    }
    SetFocus(CanFocus(form, target) ? target : impl.window);
  }

  static void CreateControls(TForm& form) {
    // The tab order is the windows' order: controls with a tab order first,
    // by it, then the others as declared.
    std::vector<TControl*> ordered = form.impl_->controls;
    // Without a tab order (-1) the key is 1 << 30, behind any ordinary number, and the stable sort
    // keeps equal keys as declared: A(-1), B(1), C(0), D(-1) become C, B, A, D. A copy is sorted,
    // so the painting order does not change.
    std::stable_sort(ordered.begin(), ordered.end(), [](TControl* a, TControl* b) {
      const int ka = a->TabOrder() < 0 ? 1 << 30 : a->TabOrder();
      const int kb = b->TabOrder() < 0 ? 1 << 30 : b->TabOrder();
      return ka < kb;
    });
    for (TControl* control : ordered) {
      control->CreateHandle(form.impl_->window, form.impl_->font.get());
    }
  }

  // Cuts the tie between form and window; a later Handle() makes a new window. The handle is
  // cleared last because the steps before it need it. Code that destroys the window itself calls
  // this first, so that the messages of the destruction no longer reach the form.
  static void Forget(TForm& form) {
    for (TControl* control : form.impl_->controls) {
      control->HandleDestroyed();
    }
    FormsByWindow().erase(form.impl_->window);
    SetWindowLongPtrA(form.impl_->window, GWLP_USERDATA, 0);
    form.impl_->window = nullptr;
  }
};

// The description is not read here: the derived form's members do not exist yet while this
// constructor runs.
TForm::TForm(TComponent* owner, std::string name)
    : TComponent(owner, std::move(name)), impl_(std::make_unique<Impl>()) {}

TForm::~TForm() {
  if (auto* application = dynamic_cast<TApplication*>(Owner())) {
    application->ForgetForm(this);
  }
  // The derived form's members are gone: no handler may run any more.
  impl_->destroying = true;
  impl_->bindings.clear();
  if (impl_->window) {
    // Forget clears impl_->window, so the handle is kept for DestroyWindow.
    HWND window = impl_->window;
    TFormWindow::Forget(*this);
    DestroyWindow(window);
  }
}

// Also the name of the window class that Handle() registers: a form named Main gives TMain.
std::string TForm::ClassName() const {
  return "T" + Name();
}

// The first call makes everything in a fixed order: description, window class, window, font,
// controls. Later calls return the same window until it is destroyed. Raises Exception when the
// window cannot be made.
HWND TForm::Handle() {
  if (impl_->window) {
    return impl_->window;
  }
  if (!impl_->layout_read) {
    ReadLayout();
  }
  const std::string class_name = ClassName();
  static std::set<std::string> registered;
  // A class is registered once per name, with the icon that suits the border of the first form of
  // that name. A refused registration is not recorded, so the next call tries again.
  if (!registered.count(class_name)) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = TFormWindow::Procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    // A dialog frame shows no icon in its title bar.
    wc.hIcon = impl_->border == Border::kDialog ? nullptr : LoadIconA(wc.hInstance, "MAINICON");
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A class background given as a system colour is its index plus one, since 0 would mean no
    // background.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = class_name.c_str();
    if (RegisterClassA(&wc)) {
      registered.insert(class_name);
    }
  }

  // WS_CLIPCHILDREN keeps the form's painting, graphic controls included, off the windowed
  // controls. WS_VISIBLE is absent, so the window stays hidden until Show().
  DWORD style = WS_CAPTION | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  DWORD ex_style = 0;
  if (impl_->system_menu) {
    style |= WS_SYSMENU;
  }
  switch (impl_->border) {
    case Border::kSingle:
      break;
    case Border::kSizeable:
      style |= WS_THICKFRAME;
      break;
    case Border::kDialog:
      style |= WS_POPUP | DS_MODALFRAME;
      ex_style |= WS_EX_DLGMODALFRAME;
      break;
  }
  if (impl_->border != Border::kDialog) {
    style |=
        (impl_->minimize_box ? WS_MINIMIZEBOX : 0) | (impl_->maximize_box ? WS_MAXIMIZEBOX : 0);
  }
  // The description gives the client area, the window needs the outer size. With a client area of
  // 300 by 200, borders of 3 and a caption of 20, the rectangle becomes -3, -23, 303, 203, so the
  // window is 306 by 226.
  RECT frame{0, 0, impl_->client_width, impl_->client_height};
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  int x = impl_->left;
  int y = impl_->top;
  if (impl_->screen_center) {
    // The outer size is centred on the primary screen: 306 pixels on a width of 1024 start at 359.
    x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  }
  HWND owner = Application ? Application->Handle() : nullptr;
  // Procedure stores the new handle in impl_->window during this call, at WM_NCCREATE, so code
  // that runs on the creation messages and asks for Handle() gets this window and does not start a
  // second one.
  HWND window = CreateWindowExA(ex_style, class_name.c_str(), impl_->caption.c_str(), style, x, y,
                                width, height, owner, nullptr, GetModuleHandleA(nullptr), this);
  if (!window) {
    throw Exception("Cannot create the window of " + Name());
  }
  // The font must exist before the controls, which receive it in CreateHandle.
  impl_->font.reset(CreateFontA(impl_->font_height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                impl_->font_name.c_str()));
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(impl_->font.get()), FALSE);
  // When a control fails, the half-made window is detached and destroyed before the exception goes
  // on, so a later Handle() starts afresh and does not return a form with some controls lacking.
  try {
    TFormWindow::CreateControls(*this);
  } catch (...) {
    TFormWindow::Forget(*this);
    DestroyWindow(window);
    throw;
  }
  return window;
}

bool TForm::HandleAllocated() const {
  return impl_->window != nullptr;
}

// Matches the form's own window; a control's window gives nullptr.
TForm* TForm::FromHandle(HWND window) {
  auto found = FormsByWindow().find(window);
  return found == FormsByWindow().end() ? nullptr : found->second;
}

std::string TForm::Caption() const {
  if (!impl_->window) {
    return impl_->caption;
  }
  // One more character for the closing zero, which the returned count leaves out: "OK" needs 3 and
  // is cut back to 2.
  std::string text(static_cast<size_t>(GetWindowTextLengthA(impl_->window)) + 1, '\0');
  text.resize(
      static_cast<size_t>(GetWindowTextA(impl_->window, &text[0], static_cast<int>(text.size()))));
  return text;
}

void TForm::SetCaption(const std::string& caption) {
  impl_->caption = caption;
  if (impl_->window) {
    SetWindowTextA(impl_->window, caption.c_str());
  }
}

// The width from the description; it does not follow a window that the user resizes.
int TForm::ClientWidth() const {
  return impl_->client_width;
}

int TForm::ClientHeight() const {
  return impl_->client_height;
}

TControl* TForm::ActiveControl() const {
  return impl_->active_control;
}

void TForm::Show() {
  ShowWindow(Handle(), SW_SHOWNORMAL);
}

void TForm::Hide() {
  if (impl_->window) {
    ShowWindow(impl_->window, SW_HIDE);
  }
}

bool TForm::Visible() const {
  return impl_->window && IsWindowVisible(impl_->window);
}

// On a modal form this just records mrCancel; the loop in ShowModal then asks OnClose, so the
// handler is not asked twice. Otherwise OnClose chooses the action, starting from caHide, and
// caNone keeps the form open.
void TForm::Close() {
  if (impl_->modal) {
    impl_->modal_result = mrCancel;
    return;
  }
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) {
    auto handler = OnClose;
    handler(this, action);
  }
  if (action == TCloseAction::caNone) {
    return;
  }
  // For the main form every action but caNone ends the program, caMinimize included.
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  if (action == TCloseAction::caMinimize) {
    if (impl_->window) {
      ShowWindow(impl_->window, SW_MINIMIZE);
    }
    return;
  }
  // caFree hides too: a form is freed by the code that made it.
  Hide();
}

// Handles messages until a modal result is set and OnClose agrees, then hides the form and returns
// the result. Application must exist.
int TForm::ShowModal() {
  HWND window = Handle();
  HWND previously_active = GetActiveWindow();
  impl_->modal = true;
  // A result left from an earlier run would end the loop after its first message.
  impl_->modal_result = mrNone;
  {
    // The destructor clears the flag also when an exception leaves the loop; otherwise Close()
    // would go on treating the form as modal.
    struct ModalFlag {
      Impl& impl;
      ~ModalFlag() { impl.modal = false; }
    } flag{*impl_};
    vcl::DisabledTaskWindows others(window);
    Show();
    for (;;) {
      // Once the application is terminated no message may come any more.
      if (!Application->Terminated()) {
        Application->HandleMessage();
      }
      if (Application->Terminated()) {
        impl_->modal_result = mrCancel;
      }
      if (impl_->modal_result == mrNone) {
        continue;
      }
      TCloseAction action = TCloseAction::caHide;
      if (OnClose) {
        auto handler = OnClose;
        handler(this, action);
      }
      // caNone keeps the form open, and the result is reset so that the loop waits for a new one.
      // After termination a refusal does not count, as no further message could end the loop.
      if (action != TCloseAction::caNone || Application->Terminated()) {
        break;
      }
      impl_->modal_result = mrNone;
    }
    // The other windows take input again before this one hides, so that the
    // activation goes back to one of them.
  }
  Hide();
  // The window may have been destroyed while the modal loop ran.
  if (previously_active && IsWindow(previously_active)) {
    SetActiveWindow(previously_active);
  }
  return impl_->modal_result;
}

int TForm::ModalResult() const {
  return impl_->modal_result;
}

// During ShowModal any value but mrNone asks the loop to end once the current message is handled.
// A value set before ShowModal is lost, since it starts from mrNone.
void TForm::SetModalResult(int result) {
  impl_->modal_result = result;
}

// The description is applied before OnCreate, so the handler finds its values in place. The window
// is not made here.
void TForm::DoCreate() {
  if (!impl_->layout_read) {
    ReadLayout();
  }
  if (OnCreate) {
    TNotifyEvent handler = OnCreate;
    handler(this);
  }
}

void TForm::AddControl(TControl* control) {
  impl_->controls.push_back(control);
}

void TForm::RemoveControl(TControl* control) {
  auto& controls = impl_->controls;
  controls.erase(std::remove(controls.begin(), controls.end(), control), controls.end());
  // Without this, RestoreFocus would use a pointer to a control that has left the form.
  if (impl_->active_control == control) {
    impl_->active_control = nullptr;
  }
}

const std::vector<TControl*>& TForm::Controls() const {
  return impl_->controls;
}

void TForm::ReadLayout() {
  // Set before the reading, so a call to Handle() meanwhile does not start it again; a reading
  // that fails is not repeated either.
  impl_->layout_read = true;
  std::string resource = Name();
  // Changes the letters a to z whatever the locale: Main becomes MAIN.
  std::transform(resource.begin(), resource.end(), resource.begin(),
                 [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; });
  const std::string text = vcl::LoadLayoutResource(resource);
  vcl::ApplyLayout(*this, vcl::ParseLayout(text, resource), resource);
}

// Returns false for a name that the form does not know; a known name with an unknown border style,
// icon, position or control raises Exception.
bool TForm::SetProperty(const std::string& name, const vcl::LayoutValue& value) {
  if (name == "Caption") {
    SetCaption(value.AsText());
  } else if (name == "ClientWidth") {
    impl_->client_width = value.AsInteger();
  } else if (name == "ClientHeight") {
    impl_->client_height = value.AsInteger();
  } else if (name == "Left") {
    impl_->left = value.AsInteger();
  } else if (name == "Top") {
    impl_->top = value.AsInteger();
  } else if (name == "BorderStyle") {
    const std::string& style = value.AsIdentifier();
    if (style == "bsSingle") {
      impl_->border = Border::kSingle;
    } else if (style == "bsDialog") {
      impl_->border = Border::kDialog;
    } else if (style == "bsSizeable") {
      impl_->border = Border::kSizeable;
    } else {
      throw Exception("unknown border style " + style);
    }
  } else if (name == "BorderIcons") {
    // All names are checked before any flag changes, so a refused set leaves the form as it was.
    for (const std::string& icon : value.AsSet()) {
      if (icon != "biSystemMenu" && icon != "biMinimize" && icon != "biMaximize") {
        throw Exception("unknown border icon " + icon);
      }
    }
    // The set replaces the defaults: [biSystemMenu] alone takes away both the minimize and the
    // maximize box.
    impl_->system_menu = value.Contains("biSystemMenu");
    impl_->minimize_box = value.Contains("biMinimize");
    impl_->maximize_box = value.Contains("biMaximize");
  } else if (name == "Position") {
    const std::string& position = value.AsIdentifier();
    if (position != "poScreenCenter" && position != "poDesigned") {
      throw Exception("unknown position " + position);
    }
    impl_->screen_center = position == "poScreenCenter";
  } else if (name == "Font.Name") {
    impl_->font_name = value.AsText();
  } else if (name == "Font.Height") {
    impl_->font_height = value.AsInteger();
  } else if (name == "ActiveControl") {
    // The control must already exist under this name when the property is read; another kind of
    // component is refused like a missing one.
    impl_->active_control = dynamic_cast<TControl*>(FindComponent(value.AsIdentifier()));
    if (!impl_->active_control) {
      throw Exception("no control " + value.AsIdentifier());
    }
  } else {
    return false;
  }
  return true;
}

// A second binding for the same message replaces the first. The form's own handling of that
// message then runs only if the handler calls DefaultHandler.
void TForm::BindMessage(UINT msg, MessageHandler handler) {
  impl_->bindings[msg] = std::move(handler);
}

// Goes straight to OwnHandling, past the bindings, so a bound handler can call it without being
// called again itself. Without a window the message is left untouched.
void TForm::DefaultHandler(TMessage& message) {
  if (impl_->window) {
    TFormWindow::OwnHandling(*this, message);
  }
}
