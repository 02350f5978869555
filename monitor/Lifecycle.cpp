// The main form's creation, first activation and the exit commands.
#include "Main.h"
#include "SysUtils.h"

void TMainForm::FormCreate(TObject* /*Sender*/) {
  SetCaption(KelmarCaption);
  PrintCopies = 1;
  Activated = false;
  MainWindowHandle = Handle();
  LoadSettings();  // without a settings file the defaults above stay
  InputPath = IncludeTrailingBackslash(InputPath);
  DbfTable.SetFilePath(ApplicationFolder());
  DbfTable.SetTableName("vorta.dat");
  // A report left waiting while the program was not running is never printed.
  DeleteInputFile();
}

void TMainForm::FormActivate(TObject* /*Sender*/) {
  if (Activated) {
    return;
  }
  Activated = true;
  if (bbGoTray.OnClick) {
    bbGoTray.OnClick(&bbGoTray);
  }
}

void TMainForm::bbExitClick(TObject* /*Sender*/) {
  MainForm->Close();
}

void TMainForm::N2Click(TObject* /*Sender*/) {
  MainForm->Close();
}
