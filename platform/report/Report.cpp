// TfrReport: template loading, the walk over the data-set link, printing and
// the preview.
#include <windows.h>

#include <algorithm>
#include <memory>

#include "FR_Class.h"
#include "FR_DBSet.h"
#include "Forms.h"
#include "Layout.h"
#include "MessagePacing.h"
#include "PreviewWindow.h"
#include "PrintOut.h"
#include "Printer.h"
#include "SysUtils.h"
#include "Template.h"
#include "Variables.h"

namespace {

// Both failures are reworded to name the template. The handler for opening stands first because
// the general one would otherwise take its case as well.
std::string ReadWholeFile(const std::string& path) {
  try {
    return ReadFileBytes(path);
  } catch (const EFOpenError&) {
    throw Exception("Cannot open the report template " + path);
  } catch (const Exception&) {
    throw Exception("Cannot read the report template " + path);
  }
}

ReportClock Now() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  char date[16];
  char time[16];
  // Fields are padded with zeros, so five past nine in the morning gives 09:05:00. Both texts fit
  // their 16 bytes with the closing zero.
  wsprintfA(date, "%02u.%02u.%04u", t.wDay, t.wMonth, t.wYear);
  wsprintfA(time, "%02u:%02u:%02u", t.wHour, t.wMinute, t.wSecond);
  return {date, time};
}

void LetMessagesThrough() {
  if (Application) {
    Application->ProcessMessages();
  }
}

}  // namespace

struct TfrReport::Impl {
  std::string path;
  std::unique_ptr<ReportTemplate> tpl;
  // Not owned: LoadFromFile finds it among the owner's components and PrepareReport uses it again,
  // so it must still exist then.
  TfrDBDataSet* link = nullptr;
  PrinterSetup printer;
  // Shared with a print or preview under way, which keeps its pages even
  // when a handler run by the message pumping loads or prepares anew.
  std::shared_ptr<PreparedReport> prepared;
  ReportClock clock;
};

TfrReport::TfrReport(TComponent* owner, std::string name)
    : TComponent(owner, std::move(name)), impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete, because the unique_ptr needs the full type to delete it.
TfrReport::~TfrReport() = default;

// Works on local values until the file is read, parsed and its link found. A load that raises
// therefore leaves the earlier template, link and pages in place.
void TfrReport::LoadFromFile(const std::string& path) {
  const std::string text = ReadWholeFile(path);
  auto tpl = std::make_unique<ReportTemplate>();
  try {
    *tpl = ParseTemplate(text);
  } catch (const TemplateError& e) {
    throw Exception("Report template " + path + ", line " + std::to_string(e.Line()) + ": " +
                    e.Reason());
  }
  // A report without an owner finds no link. A missing component and one of another type both end
  // as a null `link` and give the same message.
  TComponent* found = Owner() ? Owner()->FindComponent(tpl->dataset) : nullptr;
  auto* link = dynamic_cast<TfrDBDataSet*>(found);
  if (!link) {
    throw Exception("Report template " + path + ", line " + std::to_string(tpl->dataset_line) +
                    ": there is no data-set link named \"" + tpl->dataset + "\"");
  }
  impl_->path = path;
  impl_->tpl = std::move(tpl);
  impl_->link = link;
  impl_->prepared.reset();
}

// Returns false only when no template is loaded, other failures raise. The old pages are dropped
// first, so after a failure there is nothing to print.
bool TfrReport::PrepareReport() {
  impl_->prepared.reset();
  if (!impl_->tpl) {
    return false;
  }
  const ReportTemplate& tpl = *impl_->tpl;
  TDataSet* data = impl_->link->DataSet();
  if (!data) {
    throw EDatabaseError(impl_->link->Name() + ": no data set is linked");
  }
  if (!data->Active()) {
    data->Open();
  }
  PrinterSetup printer = ChoosePrinter(tpl.printer, tpl.paper, tpl.orientation);
  DcHandle ic = CreatePrinterIC(printer);
  // Read once per preparation, so that date and time agree on every page.
  impl_->clock = Now();

  // The handler is asked first and can thus override a clock or page variable. A Variant it leaves
  // empty means it has no answer, and the clock variables are tried next.
  auto answer = [this](const std::string& name, std::string& value) {
    Variant v;
    if (OnGetValue) {
      OnGetValue(name, v);
    }
    if (!v.IsEmpty()) {
      value = v.AsString();
      return true;
    }
    return ClockVariable(name, impl_->clock, value);
  };

  // Reused from record to record: the walk allocates nothing of its own per
  // record.
  BodyText body;
  // 200 records with 3 band lines reserve 600 lines. The lower bound of 0 keeps a negative count
  // from turning into a huge size_t.
  body.ReserveLines(static_cast<size_t>(std::max(0, data->RecordCount())) *
                    tpl.master_data.lines.size());
  MessagePacer pacer(LetMessagesThrough);
  std::string text;
  std::string value;
  data->First();
  while (!data->Eof()) {
    for (const BandText& line : tpl.master_data.lines) {
      text.clear();
      BandText pieces;
      bool page_dependent = false;
      for (const TextPiece& piece : line) {
        if (!piece.variable) {
          text += piece.text;
          continue;
        }
        value.clear();
        // Page numbers are not known until the layout, so the line is kept in pieces. "No. "
        // followed by a page variable and " end" becomes a literal, the variable and a closing
        // literal, which is added after the loop.
        if (!answer(piece.text, value) && IsPageVariable(piece.text)) {
          page_dependent = true;
          pieces.push_back({false, text});
          pieces.push_back({true, piece.text});
          text.clear();
          continue;
        }
        // A value is printed as it is: brackets in it name no variable.
        text += value;
      }
      if (page_dependent) {
        pieces.push_back({false, text});
        body.AddPageDependentLine(std::move(pieces));
      } else {
        body.AddLine(text);
      }
    }
    pacer.Tick();
    data->Next();
  }

  // Called by the layout for header, footer and page-dependent text, with the same order of
  // answers as the body and the page variables last.
  auto header_footer = [this, &answer](const std::string& name, int page, int pages) {
    std::string value;
    if (answer(name, value)) {
      return value;
    }
    return PageVariable(name, page, pages);
  };
  GdiMeasurer measurer(ic.get(), tpl.font.name);
  try {
    impl_->prepared = std::make_shared<PreparedReport>(LayOut(
        tpl, MetricsOf(ic.get()), std::move(body), header_footer, measurer, [&] { pacer.Tick(); }));
  } catch (const LayoutError& e) {
    throw Exception("Report template " + impl_->path + ": " + e.what());
  }
  // Stored only after the layout has succeeded, so the kept printer is the one the kept pages were
  // measured for.
  impl_->printer = std::move(printer);
  return true;
}

void TfrReport::PrintPreparedReport(int copies) {
  if (!impl_->prepared) {
    throw Exception("The report has not been prepared");
  }
  const std::shared_ptr<const PreparedReport> pages = impl_->prepared;
  // A copy, because message handling after each page may run a new preparation that replaces the
  // stored setup.
  const PrinterSetup printer = impl_->printer;
  PrintOut(printer, *pages, copies, ExtractFileName(impl_->path), LetMessagesThrough);
}

// Does nothing when no template is loaded. The local pointer below keeps the shown pages alive
// until the window is closed.
void TfrReport::ShowReport() {
  if (!PrepareReport()) {
    return;
  }
  PreviewOptions options;
  options.zoom = InitialZoom;
  options.buttons = PreviewButtons;
  const std::shared_ptr<const PreparedReport> pages = impl_->prepared;
  ShowPreview(*pages, options, [this] { PrintPreparedReport(1); });
}

int TfrReport::PreparedPageCount() const {
  return impl_->prepared ? impl_->prepared->PageCount() : 0;
}

// The pointer is borrowed and null before a successful preparation. Do not keep it across
// LoadFromFile or PrepareReport, which drop the report's hold on the pages.
const PreparedReport* TfrReport::Prepared() const {
  return impl_->prepared.get();
}
