// The application object and the form base of the class library.
//
// Everything runs on the thread that creates the windows. Handlers that
// Windows calls back (a button's OnClick, a bound message, a timer's OnTimer)
// may throw: the exception never unwinds through Windows; it is shown by
// Application->ShowException and the message loop goes on.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes.h"
#include "FormLayout.h"

// A window message as a form's message handler receives it.
struct TMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// Modal results.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

class TControl;

// A top-level window built from its form description: the layout resource
// named after the form's component name (MainForm reads MAINFORM), applied to
// the form and, by name, to its components. A form that has been created but
// not shown has no window: it is made, with the windows of the controls, on
// the first call of Handle() (or Show), which needs a display; everything
// else works without one. The form's description takes Caption,
// ClientWidth, ClientHeight, Left, Top, BorderStyle (bsSizeable, the default;
// bsSingle; bsDialog), BorderIcons ([biSystemMenu, biMinimize, biMaximize]),
// Position (poDesigned, poScreenCenter), Font.Name, Font.Height and
// ActiveControl; the form's colour is the system's button face.
//
// The keyboard: Tab and Shift+Tab move the focus round the tab stops in tab
// order; an arrow key moves it to the neighbouring control only when that
// one is a tab stop, and else leaves it where it is; Enter presses the button
// that has the focus; Escape closes nothing.
class TForm : public TComponent, public vcl::LayoutTarget {
 public:
  // The window's owner is the application window; a form has no task-bar
  // button of its own.
  TForm(TComponent* owner, std::string name);
  ~TForm() override;

  // The window, made on the first call.
  HWND Handle();
  bool HandleAllocated() const;
  // The form whose window this is, or nullptr.
  static TForm* FromHandle(HWND window);

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  int ClientWidth() const;
  int ClientHeight() const;
  // The control that has the focus when the form is first activated.
  TControl* ActiveControl() const;

  void Show();
  void Hide();
  bool Visible() const;
  // The close command: asks whether the form may close (it may), runs
  // OnClose with caHide; then the application's main form terminates the
  // application, another form hides (caNone keeps it). On a modal form it
  // sets ModalResult mrCancel, and the modal loop closes the form.
  void Close();
  // Shows the form modally: the application's other windows take no input
  // until a handler or the close command sets ModalResult; then OnClose runs
  // (caNone keeps the form open), the form hides and ShowModal returns the
  // result. Ticks and other messages go on being dispatched meanwhile.
  int ShowModal();
  int ModalResult() const;
  void SetModalResult(int result);

  TNotifyEvent OnCreate;
  // Runs whenever the form's window becomes the active window, the first
  // showing included.
  TNotifyEvent OnActivate;
  // Runs when the form closes, with the action that the form then takes
  // (caHide); caNone keeps the form open.
  std::function<void(TObject* sender, TCloseAction& action)> OnClose;

  // Runs OnCreate; the application calls it once the form is constructed.
  // Reads the form description first if that has not happened yet.
  void DoCreate();

  // Used by controls: they register with the form that owns them.
  void AddControl(TControl* control);
  void RemoveControl(TControl* control);
  const std::vector<TControl*>& Controls() const;

  std::string ClassName() const override;
  bool SetProperty(const std::string& name, const vcl::LayoutValue& value) override;

 protected:
  // Reads the form description and applies it. A derived form calls it at the
  // end of its constructor, once its components exist; Handle() and
  // DoCreate() call it when that has not happened. Raises Exception when the
  // description is missing or does not fit the form.
  void ReadLayout();

  using MessageHandler = std::function<void(TMessage& message)>;
  // Binds a window message number to a handler of the derived form; the
  // handler replaces the form's own handling, which it may call through
  // DefaultHandler. The message's result is what the handler leaves in
  // Result (0 unless set).
  void BindMessage(UINT msg, MessageHandler handler);
  // The inherited handling of a message: the window's default procedure;
  // WM_QUERYENDSESSION is answered with the form's close query (yes).
  void DefaultHandler(TMessage& message);

 private:
  friend class TFormWindow;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The application: its hidden top-level window (class "TApplication", text =
// title) owns the forms and carries the program's task-bar button; it is
// made on the first call of Handle(). It never keeps the keyboard focus while
// one of its forms is shown and takes input: it passes it on to such a form,
// the one that was active last if it can, whose active control then has it.
// The program's own application exists before main; constructing another
// one (a test does) makes that one the current `Application` until it is
// destroyed.
class TApplication : public TComponent {
 public:
  TApplication();
  // Destroys the forms made by CreateForm, newest first, then the window.
  ~TApplication() override;

  HWND Handle() const;
  // The text of the application window (so a title set there directly counts);
  // the executable's name without extension until one is set.
  std::string Title() const;
  void SetTitle(const std::string& title);

  void Initialize();
  // Creates a form owned by the application and runs its OnCreate before the
  // form is shown; the first form created is the main form.
  template <class F>
  void CreateForm(F*& reference) {
    reference = new F(this);
    AddForm(reference);
    reference->DoCreate();
  }
  TForm* MainForm() const;
  // Shows the main form and dispatches messages until Terminate. When the
  // program's start-up information asks for a minimized window, the
  // application is minimized instead and the main form is first shown when the
  // user restores the application.
  void Run();
  // Ends Run's message loop (and any modal loop) once the current handler
  // returns.
  void Terminate();
  bool Terminated() const;
  // Minimizes the application window; nothing when it is minimized already.
  void Minimize();
  // Dispatches the messages that are waiting and returns.
  void ProcessMessages();
  // Waits for one message and dispatches it.
  void HandleMessage();
  // The default exception handler: the message in a box with an error icon
  // and OK, captioned with the title.
  void ShowException(const std::exception& e);
  // A modal message box captioned with the title, centred on the screen; the
  // application's forms take no input while it is open.
  int MessageBox(const std::string& text, UINT flags);

 private:
  void AddForm(TForm* form);
  void ForgetForm(TForm* form);
  // A form's window has become the active window.
  void FormActivated(HWND window);
  friend class TForm;
  friend class TFormWindow;
  friend class TApplicationWindow;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

extern TApplication* Application;
