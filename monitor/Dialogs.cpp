// The main window's settings and help buttons. Each opens its dialog modally
// with the poll timer off, so that no print job starts inside the dialog, and
// then gives the timer back the state it had, however the dialog ends.
#include <memory>

#include "Help.h"
#include "Main.h"
#include "Sets.h"
#include "SysUtils.h"

namespace {

// Runs `dialog` with the poll timer off and puts the timer's earlier state
// back afterwards, also when building or showing the dialog raises; the
// exception then goes on to the caller.
template <class Dialog>
void WithPollTimerOff(TTimer& timer, Dialog&& dialog) {
  const bool timer_was_enabled = timer.Enabled();
  timer.SetEnabled(false);
  try {
    dialog();
  } catch (...) {
    try {
      timer.SetEnabled(timer_was_enabled);
    } catch (const EOutOfResources&) {
      // Windows has no timer left: the timer keeps its state, enabled and
      // not ticking, and the dialog's failure is the one the user is shown.
    }
    throw;
  }
  timer.SetEnabled(timer_was_enabled);
}

}  // namespace

void TMainForm::bbSetClick(TObject* /*Sender*/) {
  WithPollTimerOff(Timer, [this] {
    auto dialog = std::make_unique<TSetsForm>(nullptr);
    const std::string folder = IncludeTrailingBackslash(InputPath);
    dialog->PathPanel.SetCaption(folder);
    dialog->OpenDialog.SetInitialDir(folder);
    if (dialog->ShowModal() == mrOk) {
      InputPath = IncludeTrailingBackslash(dialog->PathPanel.Caption());
      SaveSettings();  // without a settings file the folder holds for this run only
    }
  });
}

void TMainForm::bbHelpClick(TObject* /*Sender*/) {
  WithPollTimerOff(Timer, [] {
    auto dialog = std::make_unique<THelpForm>(nullptr);
    dialog->ShowModal();  // the dialog has no result worth reading
  });
}
