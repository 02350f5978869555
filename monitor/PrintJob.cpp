// The print job: one pass from a tick that finds the input report file to the
// deleted file and a running poll timer; the report variable DATA; the
// delete of the input report file.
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
  RunningJob(std::string& slot, const std::string& path) : slot_(slot) { slot_ = path; }
  ~RunningJob() { slot_.clear(); }
  RunningJob(const RunningJob&) = delete;
  RunningJob& operator=(const RunningJob&) = delete;

 private:
  std::string& slot_;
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
  if (!FileExists(path)) {
    return;
  }
  Timer.SetEnabled(false);
  RunningJob job(RunningJobFile, path);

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
  const std::string path = RunningJobFile.empty() ? InputPath + InputFile : RunningJobFile;
  if (!RemoveFile(path) && FileExists(path)) {
    WriteLog("Попытка удалить <" + path + "> не удалась !");
  }
}
