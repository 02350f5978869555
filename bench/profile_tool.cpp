// profile_tool FOLDER FILE: where the time of one job's filling and preparing
// goes, step by step, on FOLDER\FILE (bench/profile.sh makes the report).
//
// Each step runs the real components the way FillTable and PrepareReport use
// them, over the whole report, and is timed on its own: loading the file,
// looking at the lines, converting them, setting the field, posting (the
// writes), walking the records (the reads), reading the field, letting
// window messages through as the report component does (MessagePacer),
// measuring text on the printer and the rest of the page layout. Then the two phases run as the
// job runs them, for their totals. Output: one "step seconds calls
// peak-working-set-MB" line per step. The templates and vorta.dat lie beside
// this program.
#include <windows.h>
// psapi.h builds on windows.h.
#include <psapi.h>

#include <cstdio>
#include <string>

#include "Classes.h"
#include "Forms.h"
#include "Layout.h"
#include "Main.h"
#include "MainFormAccess.h"
#include "MessagePacing.h"
#include "Printer.h"
#include "SysUtils.h"
#include "Template.h"
#include "Variables.h"

namespace {

double Seconds() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / frequency;
}

// Time summed over many calls of one step.
struct Step {
  const char* name;
  double seconds = 0;
  long calls = 0;
  double started = 0;
  explicit Step(const char* n) : name(n) {}
  void Start() { started = Seconds(); }
  void Stop() {
    seconds += Seconds() - started;
    ++calls;
  }
};

void Print(const Step& step) {
  PROCESS_MEMORY_COUNTERS m = {};
  m.cb = sizeof(m);
  GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof(m));
  std::printf("%-22s %8.3f %8ld %8.1f\n", step.name, step.seconds, step.calls,
              m.PeakWorkingSetSize / 1048576.0);
  std::fflush(stdout);
}

// Times every measurement the page layout asks of the printer.
class TimedMeasurer : public TextMeasurer {
 public:
  TimedMeasurer(TextMeasurer& inner, Step& step) : inner_(inner), step_(step) {}
  void SetFontHeight(int height) override {
    step_.Start();
    inner_.SetFontHeight(height);
    step_.Stop();
  }
  int LineHeight() override {
    step_.Start();
    const int h = inner_.LineHeight();
    step_.Stop();
    return h;
  }
  int Width(const char* text, int length) override {
    step_.Start();
    const int w = inner_.Width(text, length);
    step_.Stop();
    return w;
  }
  int FitCount(const char* text, int length, int width) override {
    step_.Start();
    const int n = inner_.FitCount(text, length, width);
    step_.Stop();
    return n;
  }
  int FixedAdvance() override { return inner_.FixedAdvance(); }

 private:
  TextMeasurer& inner_;
  Step& step_;
};

// The filling, step by step: FillTable's loop over the lines.
void ProfileFill(TMainForm& form, const std::string& report, int& max_width) {
  Step load("load"), look("look at lines"), convert("conversion"), append("append"),
      set("field setting"), post("writes (post)"), close("close");
  load.Start();
  TStringList lines;
  lines.LoadFromFile(report);
  load.Stop();
  Print(load);

  form.DbfTable.Close();
  form.CreateScratchTable();
  form.DbfTable.Open();
  max_width = 0;
  for (int i = 0; i < lines.Count(); ++i) {
    look.Start();
    const std::string line = lines[i];
    const bool form_feed = Pos("\x0C", line) > 0;
    if (!form_feed && static_cast<int>(line.size()) > max_width) {
      max_width = static_cast<int>(line.size());
    }
    const bool blank = form_feed || Trim(line).empty();
    look.Stop();
    if (blank) {
      continue;
    }
    convert.Start();
    const std::string ansi = OemToAnsiString(line);
    convert.Stop();
    append.Start();
    form.DbfTable.Append();
    append.Stop();
    set.Start();
    form.DbfTable.FieldByName("S").SetAsString(ansi);
    set.Stop();
    post.Start();
    form.DbfTable.Post();
    post.Stop();
  }
  for (const Step* step : {&look, &convert, &append, &set, &post}) {
    Print(*step);
  }
  close.Start();
  form.DbfTable.Close();
  close.Stop();
  Print(close);
}

// The preparation, step by step: PrepareReport's walk and layout.
void ProfilePrepare(TMainForm& form, const std::string& template_path) {
  Step parse("template"), printer("printer, IC"), reads("reads (walk)"), value("field reading"),
      body("body text"), pump("message pumping"), measure("measuring"), layout("layout rest");
  parse.Start();
  const ReportTemplate tpl = ParseTemplate(ReadFileBytes(template_path));
  parse.Stop();
  Print(parse);
  printer.Start();
  const PrinterSetup setup = ChoosePrinter(tpl.printer, tpl.paper, tpl.orientation);
  DcHandle ic = CreatePrinterIC(setup);
  printer.Stop();
  Print(printer);

  form.DbfTable.Open();
  MessagePacer pacer([] { Application->ProcessMessages(); });
  BodyText text;
  reads.Start();
  form.DbfTable.First();
  reads.Stop();
  while (!form.DbfTable.Eof()) {
    value.Start();
    const std::string line = form.DbfTable.FieldByName("S").AsString();
    value.Stop();
    body.Start();
    text.AddLine(line);
    body.Stop();
    pump.Start();
    pacer.Tick();
    pump.Stop();
    reads.Start();
    form.DbfTable.Next();
    reads.Stop();
  }
  for (const Step* step : {&reads, &value, &body, &pump}) {
    Print(*step);
  }

  const ReportClock clock = {"01.01.2000", "00:00:00"};
  auto header_footer = [&clock](const std::string& name, int page, int pages) {
    std::string v;
    return ClockVariable(name, clock, v) ? v : PageVariable(name, page, pages);
  };
  GdiMeasurer gdi(ic.get(), tpl.font.name);
  TimedMeasurer timed(gdi, measure);
  layout.Start();
  const PreparedReport r = LayOut(tpl, MetricsOf(ic.get()), std::move(text), header_footer, timed);
  layout.Stop();
  layout.seconds -= measure.seconds;
  Print(measure);
  Print(layout);
  std::printf("pages %d\n", r.PageCount());
  form.DbfTable.Close();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::puts("usage: profile_tool FOLDER FILE");
    return 3;
  }
  try {
    TMainForm form(nullptr);
    TMainFormTestAccess::PlaceJob(form, argv[1], argv[2]);
    form.Timer.SetEnabled(false);
    const std::string report = IncludeTrailingBackslash(argv[1]) + argv[2];

    std::puts("-- filling, step by step");
    int max_width = 0;
    ProfileFill(form, report, max_width);
    const std::string template_path =
        ApplicationFolder() + (max_width > 94 ? "vorta_h.frf" : "vorta_v.frf");
    std::puts("-- preparing, step by step");
    ProfilePrepare(form, template_path);

    std::puts("-- the two phases as the job runs them");
    Step fill("FillTable"), prepare("PrepareReport");
    fill.Start();
    form.FillTable(max_width);
    fill.Stop();
    Print(fill);
    prepare.Start();
    form.frReport.LoadFromFile(template_path);
    form.frReport.PrepareReport();
    prepare.Stop();
    Print(prepare);
    form.DbfTable.Close();
    return 0;
  } catch (const std::exception& e) {
    std::printf("failed: %s\n", e.what());
    return 2;
  }
}
