// The application object and the form base of the class library.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Classes.h"

// A window message as a form's message handler receives it.
struct TMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class TControl;

// A top-level window built from its form description (the layout resource
// named after the form's component name, applied to the owned controls by
// name). The window is created on the first call of Handle(), not before.
class TForm : public TComponent {
 public:
  TForm(TComponent* owner, std::string name);
  ~TForm() override;

  HWND Handle();
  bool HandleAllocated() const;
  std::string Caption() const;
  void SetCaption(const std::string& caption);

  void Show();
  void Hide();
  bool Visible() const;
  // Asks whether the form may close, runs OnClose; the application's main
  // form then terminates the application.
  void Close();
  // Shows the form modally (the other forms take no input) until ModalResult
  // is set; returns it. The close command sets ModalResult 2.
  int ShowModal();
  int ModalResult() const;
  void SetModalResult(int result);

  TNotifyEvent OnCreate;
  TNotifyEvent OnActivate;
  std::function<void(TObject* sender, TCloseAction& action)> OnClose;

  // Runs OnCreate; the application calls it once the form is constructed.
  void DoCreate();

  // Used by controls: they register with the form that owns them.
  void AddControl(TControl* control);
  const std::vector<TControl*>& Controls() const;

 protected:
  using MessageHandler = std::function<void(TMessage& message)>;
  // Binds a window message number to a handler of the derived form.
  void BindMessage(UINT msg, MessageHandler handler);
  // The inherited handling of a message: the window's default procedure;
  // WM_QUERYENDSESSION is answered with the form's close query (yes).
  void DefaultHandler(TMessage& message);

 private:
  struct Impl;
  Impl* impl_;
};

// The application: its hidden top-level window (task-bar button, owner of the
// forms, text = title) exists from construction. One instance, `Application`.
class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  HWND Handle() const;
  std::string Title() const;
  void SetTitle(const std::string& title);

  void Initialize();
  // Creates a form owned by the application, runs its OnCreate; the first
  // form created is the main form.
  template <class F>
  void CreateForm(F*& reference) {
    reference = new F(this);
    AddForm(reference);
    reference->DoCreate();
  }
  TForm* MainForm() const;
  // Shows the main form (minimized application instead when the start-up
  // information asks for it) and dispatches messages until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const;
  void Minimize();
  // Dispatches the waiting messages and returns.
  void ProcessMessages();
  // The default exception handler: the message in a box with an error icon
  // and OK, captioned with the title.
  void ShowException(const std::exception& e);
  // A message box captioned with the title.
  int MessageBox(const std::string& text, UINT flags);

 private:
  void AddForm(TForm* form);
  struct Impl;
  Impl* impl_;
};

extern TApplication* Application;
