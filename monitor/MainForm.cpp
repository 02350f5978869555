// The main form's construction: the settings of its non-visual components,
// the bindings of its handlers, and the globals of the module. Placement and
// texts come from the form description MAINFORM.
#include "Main.h"

TMainForm* MainForm = nullptr;
HWND MainWindowHandle = nullptr;
const char* const KelmarCaption = "Модуль печати для \"Kelmar\"";

TMainForm::TMainForm(TComponent* owner) : TForm(owner, "MainForm") {
  frReport.InitialZoom = pzDefault;
  frReport.PreviewButtons = pbZoom | pbPrint | pbExit;
  frReport.ShowProgress = false;
  frDBDataSet.DataSource = &DataSource;
  DataSource.DataSet = &DbfTable;

  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnActivate = [this](TObject* sender) { FormActivate(sender); };
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  bbExit.OnClick = [this](TObject* sender) { bbExitClick(sender); };
  N2.OnClick = [this](TObject* sender) { N2Click(sender); };
  bbGoTray.OnClick = [this](TObject* sender) { bbGoTrayClick(sender); };
  BindMessage(WM_QUERYENDSESSION, [this](TMessage& message) { OSExit(message); });
  BindMessage(WM_ENDSESSION, [this](TMessage& message) { OSEndSession(message); });
  BindMessage(TrayCallbackMessage, [this](TMessage& message) { SysCommand(message); });
  // Arms the poll timer: enabled, 1000 milliseconds, from here on.
  Timer.SetOnTimer([this](TObject* sender) { TimerTimer(sender); });
  SpeedButton1.OnClick = [this](TObject* sender) { SpeedButton1Click(sender); };
  frReport.OnGetValue = [this](const std::string& name, Variant& value) {
    frReportGetValue(name, value);
  };
  bbSet.OnClick = [this](TObject* sender) { bbSetClick(sender); };
  bbHelp.OnClick = [this](TObject* sender) { bbHelpClick(sender); };

  ReadLayout();
}
