// The printer a report is laid out for and printed on, and text measurement
// in the report's font on that printer's device context.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "GdiHandles.h"
#include "Layout.h"
#include "Template.h"

struct PrinterSetup {
  std::string name;
  std::vector<char> devmode;  // a DEVMODEA with the template's paper and orientation
  const DEVMODEA* DevMode() const { return reinterpret_cast<const DEVMODEA*>(devmode.data()); }
};

// The printer the template names when it is installed, else the system's
// default printer. Raises Exception when there is no printer to use.
PrinterSetup ChoosePrinter(const std::string& wanted, PaperSize paper, Orientation orientation);

// Device contexts of that printer; both raise Exception when it refuses.
DcHandle CreatePrinterIC(const PrinterSetup& printer);
DcHandle CreatePrinterDC(const PrinterSetup& printer);

PageMetrics MetricsOf(HDC dc);

// The report's font: `name` at an em height of `height` device units.
FontHandle CreateReportFont(const std::string& name, int height);

class GdiMeasurer : public TextMeasurer {
 public:
  GdiMeasurer(HDC dc, std::string font_name) : dc_(dc), font_name_(std::move(font_name)) {}
  ~GdiMeasurer() override;
  void SetFontHeight(int height) override;
  int LineHeight() override;
  int Width(const char* text, int length) override;
  int FitCount(const char* text, int length, int width) override;
  // From the widths of the 256 characters, read when the font is selected.
  int FixedAdvance() override { return fixed_advance_; }

 private:
  HDC dc_;
  std::string font_name_;
  FontHandle font_;
  HGDIOBJ old_font_ = nullptr;
  int fixed_advance_ = 0;
};
