// The main window's settings and help buttons. Each opens its dialog modally
// with the poll timer off, so that no print job starts inside the dialog, and
// then gives the timer back the state it had.
#include <memory>

#include "Help.h"
#include "Main.h"
#include "Sets.h"
#include "SysUtils.h"

void TMainForm::bbSetClick(TObject* /*Sender*/) {
  const bool timer_was_enabled = Timer.Enabled();
  Timer.SetEnabled(false);
  {
    auto dialog = std::make_unique<TSetsForm>(nullptr);
    const std::string folder = IncludeTrailingBackslash(InputPath);
    dialog->PathPanel.SetCaption(folder);
    dialog->OpenDialog.SetInitialDir(folder);
    if (dialog->ShowModal() == mrOk) {
      InputPath = IncludeTrailingBackslash(dialog->PathPanel.Caption());
      SaveSettings();  // without a settings file the folder holds for this run only
    }
  }
  Timer.SetEnabled(timer_was_enabled);
}

void TMainForm::bbHelpClick(TObject* /*Sender*/) {
  const bool timer_was_enabled = Timer.Enabled();
  Timer.SetEnabled(false);
  {
    auto dialog = std::make_unique<THelpForm>(nullptr);
    dialog->ShowModal();  // the dialog has no result worth reading
  }
  Timer.SetEnabled(timer_was_enabled);
}
