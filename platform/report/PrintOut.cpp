// The print job: one document, each page repeated for its copies.
#include "PrintOut.h"

#include "GdiHandles.h"
#include "PageDraw.h"
#include "SysUtils.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& printer) {
  throw Exception("Printing on \"" + printer + "\" failed: " + what + " (error " +
                  std::to_string(GetLastError()) + ")");
}

// Ends the document when the job went through, aborts it otherwise.
class Document {
 public:
  Document(HDC dc, const std::string& title, const std::string& printer) : dc_(dc) {
    DOCINFOA info = {};
    info.cbSize = sizeof(info);
    info.lpszDocName = title.c_str();
    if (StartDocA(dc_, &info) <= 0) {
      Fail("StartDoc", printer);
    }
  }
  ~Document() {
    if (dc_) {
      AbortDoc(dc_);
    }
  }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  void End(const std::string& printer) {
    HDC dc = dc_;
    dc_ = nullptr;
    if (EndDoc(dc) <= 0) {
      Fail("EndDoc", printer);
    }
  }

 private:
  HDC dc_;
};

}  // namespace

void PrintOut(const PrinterSetup& printer,
              const PreparedReport& report,
              int copies,
              const std::string& title,
              const std::function<void()>& after_page) {
  if (copies < 1) {
    copies = 1;
  }
  DcHandle dc = CreatePrinterDC(printer);
  const PageMetrics m = MetricsOf(dc.get());
  // One font for the whole job: the printer driver keeps what it has sent of
  // it for the document.
  FontHandle font = CreateReportFont(report.font_name, report.font_height);
  Document document(dc.get(), title, printer.name);
  for (int page = 0; page < report.PageCount(); ++page) {
    for (int copy = 0; copy < copies; ++copy) {
      if (StartPage(dc.get()) <= 0) {
        Fail("StartPage", printer.name);
      }
      DrawPage(dc.get(), font.get(), report, page, -m.printable_left, -m.printable_top);
      if (EndPage(dc.get()) <= 0) {
        Fail("EndPage", printer.name);
      }
      if (after_page) {
        after_page();
      }
    }
  }
  document.End(printer.name);
}
