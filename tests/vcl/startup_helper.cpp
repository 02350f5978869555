// A program whose main form is the test form, for tests that start it with
// particular start-up information. The form's caption counts its
// activations: "activations=N".
#include <windows.h>

#include <string>

#include "TestForms.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  Application->Initialize();
  Application->SetTitle("vcl startup helper");
  TTestForm* form = nullptr;
  Application->CreateForm(form);
  int activations = 0;
  form->SetCaption("activations=0");
  form->OnActivate = [&](TObject*) {
    form->SetCaption("activations=" + std::to_string(++activations));
  };
  Application->Run();
  return 0;
}
