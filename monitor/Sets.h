// The settings dialog: the user points at Kelmar's executable and the dialog
// shows, and on acceptance vouches for, the folder it lies in. The main form
// (bbSetClick) opens it, puts the current folder into PathPanel and takes
// PathPanel's caption back when ModalResult is mrOk.
#pragma once

#include "Controls.h"
#include "Dialogs.h"
#include "Forms.h"

class TSetsForm : public TForm {
 public:
  explicit TSetsForm(TComponent* owner);

  // Components, in declared order.
  TLabel Label1{this, "Label1"};
  TSpeedButton SpeedButton1{this, "SpeedButton1"};
  TPanel PathPanel{this, "PathPanel"};
  TBitBtn bbSave{this, "bbSave"};
  TBitBtn bbCancel{this, "bbCancel"};
  TOpenDialog OpenDialog{this, "OpenDialog"};
  TBevel Bevel1{this, "Bevel1"};

  // Lets the user pick the executable; shows its folder in PathPanel.
  void SpeedButton1Click(TObject* Sender);
  // Accepts the dialog (mrOk) when PathPanel names an existing folder, else
  // says so in a message box and keeps the dialog open.
  void bbSaveClick(TObject* Sender);
  // Cancels the dialog (mrCancel).
  void bbCancelClick(TObject* Sender);
};
