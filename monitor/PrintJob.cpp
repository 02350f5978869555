// The print job: one pass from a tick that finds the input report file to the
// deleted file and a running poll timer; the report variable DATA; the
// delete of the input report file.
#include "FileIdentity.h"
#include "Main.h"
#include "SysUtils.h"

namespace {

const int kPortraitMaxWidth = 94;
const char* const kPortraitTemplate = "vorta_v.frf";
const char* const kLandscapeTemplate = "vorta_h.frf";

// Forgets the running job's file when the job ends, also when a failure
// escapes it, so that the next tick can take the file up again.
class RunningJob {
 public:
  RunningJob(std::string& path_slot,
             std::optional<FileIdentity>& identity_slot,
             const std::string& path)
      : path_slot_(path_slot), identity_slot_(identity_slot) {
    path_slot_ = path;
    identity_slot_.reset();
  }
  ~RunningJob() {
    path_slot_.clear();
    identity_slot_.reset();
  }
  RunningJob(const RunningJob&) = delete;
  RunningJob& operator=(const RunningJob&) = delete;

 private:
  std::string& path_slot_;
  std::optional<FileIdentity>& identity_slot_;
};

}  // namespace

void TMainForm::ProcessReportFile(bool Preview) {
  // The report component lets messages through, so a tick can arrive while a
  // job runs (once the program has been sent to the tray again meanwhile).
  if (!RunningJobFile.empty()) {
    return;
  }
  // The path is fixed here: a new input folder chosen while the job waits in
  // the report component must not make the job delete a file it never read.
  const std::string path = InputPath + InputFile;
  if (!FileExists(path) || RetryDeleteOfPrintedReport(path)) {
    return;
  }
  Timer.SetEnabled(false);
  RunningJob job(RunningJobFile, ReadIdentity, path);

  int MaxWidth = 0;
  if (!FillTable(MaxWidth)) {
    Timer.SetEnabled(true);
    WriteLog("Попытка открыть <" + path + "> не удалась !");
    DeleteInputFile();
    return;
  }

  const char* name = MaxWidth > kPortraitMaxWidth ? kLandscapeTemplate : kPortraitTemplate;
  const std::string template_path = ApplicationFolder() + name;
  if (!FileExists(template_path)) {
    WriteLog("Файл не найден !");
  } else {
    frReport.LoadFromFile(template_path);
    if (!Preview) {
      if (frReport.PrepareReport()) {
        frReport.PrintPreparedReport(PrintCopies);
      } else {
        WriteLog("Ошибка в модуле PrintReport !");
      }
    } else {
      try {
        frReport.ShowReport();
      } catch (const std::exception&) {
        WriteLog("Не могу показать отчет !");
      }
    }
  }
  DeleteInputFile();
  Timer.SetEnabled(true);
}

void TMainForm::TimerTimer(TObject* Sender) {
  (void)Sender;
  ProcessReportFile(false);
}

void TMainForm::SpeedButton1Click(TObject* Sender) {
  (void)Sender;
  ProcessReportFile(true);
}

void TMainForm::frReportGetValue(const std::string& ParName, Variant& ParValue) {
  if (ParName == "DATA") {
    ParValue = DbfTable.FieldByName("S").AsString();
  }
}

void TMainForm::DeleteInputFile() {
  DbfTable.Close();
  const bool in_job = !RunningJobFile.empty();
  const std::string path = in_job ? RunningJobFile : InputPath + InputFile;
  // A job deletes only the report it read; at start-up whatever waits goes.
  const FileIdentity* read = in_job && ReadIdentity ? &*ReadIdentity : nullptr;
  FileIdentity left;
  if (DeleteFileIfSame(path, read, left) != TDeleteResult::Failed) {
    // Deleted, or nothing there, or a report written anew meanwhile, which
    // the next tick prints.
    return;
  }
  WriteLog("Попытка удалить <" + path + "> не удалась !");
  UndeletedReport = TUndeletedReport{path, left};
}

bool TMainForm::RetryDeleteOfPrintedReport(const std::string& path) {
  if (!UndeletedReport || UndeletedReport->Path != path) {
    return false;
  }
  FileIdentity left;
  const TDeleteResult result = DeleteFileIfSame(path, &UndeletedReport->Identity, left);
  if (result == TDeleteResult::Failed) {
    return true;
  }
  UndeletedReport.reset();
  // A changed or new file at the path is a new report.
  return result != TDeleteResult::OtherFile;
}
