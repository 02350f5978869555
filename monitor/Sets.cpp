// The settings dialog's handlers. Placement and texts come from the form
// description SETSFORM.
#include "Sets.h"

#include <windows.h>

#include "SysUtils.h"

TSetsForm::TSetsForm(TComponent* owner) : TForm(owner, "SetsForm") {
  SpeedButton1.OnClick = [this](TObject* sender) { SpeedButton1Click(sender); };
  bbSave.OnClick = [this](TObject* sender) { bbSaveClick(sender); };
  bbCancel.OnClick = [this](TObject* sender) { bbCancelClick(sender); };
  ReadLayout();
}

void TSetsForm::SpeedButton1Click(TObject* /*Sender*/) {
  // Every pick starts from the preset name again; InitialDir stays the folder
  // the dialog was opened with.
  OpenDialog.SetFileName("kelmar");
  OpenDialog.SetDefaultExt("exe");
  OpenDialog.SetFilter("kelmar.exe|kelmar.exe");
  if (OpenDialog.Execute()) {
    PathPanel.SetCaption(ExtractFileDir(OpenDialog.FileName()));
  }
}

void TSetsForm::bbSaveClick(TObject* /*Sender*/) {
  const std::string folder = PathPanel.Caption();
  // The folder may have gone since it was picked, or never have been there
  // when its name was typed.
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    SetModalResult(mrOk);
    return;
  }
  Application->MessageBox("Папка <" + folder + "> не найдена!", MB_OK);
}

void TSetsForm::bbCancelClick(TObject* /*Sender*/) {
  SetModalResult(mrCancel);
}
