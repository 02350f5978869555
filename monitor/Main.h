// The print monitor's main form: its components, its state and every
// operation of the monitor. Each group of operations lives in its own file:
//   MainForm.cpp     construction, bindings
//   ScratchTable.cpp FillTable, CreateScratchTable, OemToAnsiString
//   PrintJob.cpp     ProcessReportFile, TimerTimer, SpeedButton1Click,
//                    frReportGetValue, DeleteInputFile
//   Log.cpp          WriteLog
//   Settings.cpp     LoadSettings, SaveSettings
//   Tray.cpp         SetTrayIcon, bbGoTrayClick, SysCommand, OSExit,
//                    OSEndSession, FormClose
//   Lifecycle.cpp    FormCreate, FormActivate, bbExitClick, N2Click
//   Dialogs.cpp      bbSetClick, bbHelpClick (the dialogs: Sets.h, Help.h)
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "Controls.h"
#include "Dbf.h"
#include "FR_Class.h"
#include "FR_DBSet.h"
#include "FileIdentity.h"
#include "Forms.h"
#include "Timer.h"

class TMainForm : public TForm {
 public:
  explicit TMainForm(TComponent* owner);

  // Components, in declared order.
  TPopupMenu PopupMenu{this, "PopupMenu"};
  TMenuItem N2{&PopupMenu, "N2"};
  TButton bbGoTray{this, "bbGoTray"};
  TButton bbExit{this, "bbExit"};
  TTimer Timer{this, "Timer"};
  TfrReport frReport{this, "frReport"};
  TDbf DbfTable{this, "DbfTable"};
  TfrDBDataSet frDBDataSet{this, "frDBDataSet"};
  TDataSource DataSource{this, "DataSource"};
  TButton bbSet{this, "bbSet"};
  TBevel Bevel2{this, "Bevel2"};
  TSpeedButton SpeedButton1{this, "SpeedButton1"};
  TImage Image1{this, "Image1"};
  TBevel Bevel1{this, "Bevel1"};
  TLabel Label6{this, "Label6"};
  TLabel Label8{this, "Label8"};
  TLabel Label9{this, "Label9"};
  TLabel Label10{this, "Label10"};
  TLabel Label11{this, "Label11"};
  TButton bbHelp{this, "bbHelp"};

  // Event and message handlers.
  void FormCreate(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void bbExitClick(TObject* Sender);
  void N2Click(TObject* Sender);
  void bbGoTrayClick(TObject* Sender);
  void OSExit(TMessage& Message);
  void OSEndSession(TMessage& Message);
  void SysCommand(TMessage& Message);
  void TimerTimer(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void frReportGetValue(const std::string& ParName, Variant& ParValue);
  void bbSetClick(TObject* Sender);
  void bbHelpClick(TObject* Sender);

  // Operations bound to no event.
  bool SetTrayIcon(HWND Window,
                   UINT Identifier,
                   UINT CallbackMessage,
                   const std::string& Tip,
                   bool Add);
  bool LoadSettings();
  bool SaveSettings();
  void ProcessReportFile(bool Preview);
  void DeleteInputFile();
  bool FillTable(int& MaxWidth);
  bool CreateScratchTable();
  bool WriteLog(const std::string& Message);

  // Read access for tests.
  bool IsActivated() const { return Activated; }
  const std::string& GetInputPath() const { return InputPath; }
  const std::string& GetInputFile() const { return InputFile; }
  int GetPrintCopies() const { return PrintCopies; }

 private:
  bool Activated = false;
  std::string InputPath;
  std::string InputFile;
  int PrintCopies = 0;

  // The path of the input report file read by the job that runs, empty when
  // none runs; a tick that comes during a job starts no second one, and the
  // job deletes only this file, and only while it is the file that FillTable
  // read there (ReadIdentity): a report written anew meanwhile is the next job's.
  std::string RunningJobFile;
  std::optional<FileIdentity> ReadIdentity;

  // A report that was printed (or, at start-up, found waiting) and could not
  // be deleted. While the same file stays at that path it is not printed
  // again; a tick only tries its delete again, silently.
  struct TUndeletedReport {
    std::string Path;
    FileIdentity Identity;
  };
  std::optional<TUndeletedReport> UndeletedReport;
  bool RetryDeleteOfPrintedReport(const std::string& path);

  // Where the program stood when Windows asked whether the session may end:
  // if the session goes on after all, it comes back there.
  struct TStateBeforeQuery {
    bool InTray;
    bool Polling;
  };
  std::optional<TStateBeforeQuery> StateBeforeQuery;

  friend class TMainFormTestAccess;
};

// The tray icon tip and the window caption.
extern const char* const KelmarCaption;
// The tray icon's identifier, and its callback message: the first user
// message number plus 100, bound to SysCommand.
constexpr UINT TrayIconId = 1224;
constexpr UINT TrayCallbackMessage = WM_USER + 100;

extern TMainForm* MainForm;
extern HWND MainWindowHandle;

std::string OemToAnsiString(const std::string& text);
