// The shipped templates on a printer at each resolution that printers
// commonly have, from 24-pin dot-matrix (180 dpi) to laser (1200 dpi),
// measured as they print: the printer's own device context at that
// resolution, and the template's font on it. A report as wide as each
// template is chosen for is laid out with every line whole.
//
// Run by resolutions_test.py, which adds a printer whose driver offers these
// resolutions and names it in VORTA_RESOLUTION_PRINTER.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "KelmarLines.h"
#include "Layout.h"
#include "Printer.h"
#include "SysUtils.h"
#include "Template.h"
#include "Variables.h"

namespace {

const int kResolutions[] = {180, 240, 300, 360, 600, 1200};

ReportTemplate Shipped(const char* name) {
  return ParseTemplate(ReadFileBytes(ApplicationFolder() + name));
}

// The printer, set to one resolution for the template's paper and
// orientation, as its driver settings would set it.
class PrinterAt {
 public:
  PrinterAt(int dpi, const ReportTemplate& t)
      : setup_(Setup(dpi, t)), ic_(CreatePrinterIC(setup_)) {}

  PreparedReport LayOut(const ReportTemplate& t, const std::vector<std::string>& rows) {
    BodyText body;
    for (const auto& row : rows) {
      body.AddLine(row);
    }
    GdiMeasurer measurer(ic_.get(), t.font.name);
    return ::LayOut(t, MetricsOf(ic_.get()), std::move(body), PageVariable, measurer);
  }

  int Width(const PreparedReport& r, const std::string& text) {
    GdiMeasurer measurer(ic_.get(), r.font_name);
    measurer.SetFontHeight(r.font_height);
    return measurer.Width(text.data(), static_cast<int>(text.size()));
  }

  // The face the system gives for the template's font on this printer.
  std::string Face(const PreparedReport& r) {
    FontHandle font = CreateReportFont(r.font_name, r.font_height);
    HGDIOBJ old = SelectObject(ic_.get(), font.get());
    char face[LF_FACESIZE] = "";
    GetTextFaceA(ic_.get(), LF_FACESIZE, face);
    SelectObject(ic_.get(), old);
    return face;
  }

 private:
  static PrinterSetup Setup(int dpi, const ReportTemplate& t) {
    const char* name = std::getenv("VORTA_RESOLUTION_PRINTER");
    if (!name || !*name) {
      throw Exception("VORTA_RESOLUTION_PRINTER names no printer: run resolutions_test.py");
    }
    PrinterSetup setup = ChoosePrinter(name, t.paper, t.orientation);
    if (setup.name != name) {
      throw Exception(std::string("The printer ") + name + " is not installed");
    }
    auto* dm = reinterpret_cast<DEVMODEA*>(setup.devmode.data());
    dm->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
    dm->dmPrintQuality = static_cast<short>(dpi);
    dm->dmYResolution = static_cast<short>(dpi);
    return setup;
  }

  PrinterSetup setup_;
  DcHandle ic_;
};

int PointsToDots(double points, int dpi) {
  return static_cast<int>(std::lround(points * dpi / 72.0));
}

}  // namespace

TEST(Resolutions, ShippedTemplatesPrintTheirWidestReportsWhole) {
  const struct {
    const char* file;
    int columns;  // the widest report the template is chosen for
  } shipped[] = {{"vorta_v.frf", 94}, {"vorta_h.frf", 254}};
  std::printf("template      dpi  font dots  points  widest line  printable to  face\n");
  for (const auto& s : shipped) {
    const ReportTemplate t = Shipped(s.file);
    const std::vector<std::string> rows = KelmarReport(s.columns, 12);
    for (const int dpi : kResolutions) {
      SCOPED_TRACE(std::string(s.file) + " at " + std::to_string(dpi) + " dpi");
      PrinterAt printer(dpi, t);
      const PreparedReport r = printer.LayOut(t, rows);
      const PageMetrics& m = r.metrics;
      ASSERT_EQ(m.dpi_x, dpi) << "the printer was not set to this resolution";
      ASSERT_EQ(m.dpi_y, dpi);
      EXPECT_LE(r.font_height, PointsToDots(t.font.max_size, dpi));
      EXPECT_GE(r.font_height, PointsToDots(t.font.min_size, dpi));
      ASSERT_EQ(r.lines.size(), rows.size()) << "a line was continued";
      const int widest = printer.Width(r, rows[0]);
      for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(LineText(r, i), rows[i]);
        EXPECT_LE(r.left + printer.Width(r, rows[i]), m.printable_left + m.printable_width)
            << "line " << i << " runs off the printable area";
      }
      std::printf("%-11s %5d  %9d  %6.2f  %6d..%-5d  %12d  %s\n", s.file, dpi, r.font_height,
                  r.font_height * 72.0 / dpi, r.left, r.left + widest,
                  m.printable_left + m.printable_width, printer.Face(r).c_str());
    }
  }
}

// The fault the fitted size mends: the portrait template at the fixed 9
// points it had. At 180 dpi 9 points are 23 dots and a character 14 dots
// wide, so 94 of them need more than the 185 mm between the margins hold,
// and the last character of every line goes onto a line of its own.
TEST(Resolutions, NinePointsFixedLoseTheLastColumnAt180Dpi) {
  ReportTemplate fixed = Shipped("vorta_v.frf");
  fixed.font.fit = false;
  fixed.font.size = 9;
  const std::vector<std::string> rows = KelmarReport(94, 3);
  PrinterAt printer(180, fixed);
  const PreparedReport r = printer.LayOut(fixed, rows);
  ASSERT_EQ(r.metrics.dpi_y, 180);
  EXPECT_EQ(r.font_height, 23);
  ASSERT_EQ(r.lines.size(), 2 * rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(LineText(r, 2 * i), rows[i].substr(0, 93));
    EXPECT_EQ(LineText(r, 2 * i + 1), "|");
  }

  const ReportTemplate fitted = Shipped("vorta_v.frf");
  const PreparedReport mended = printer.LayOut(fitted, rows);
  EXPECT_LT(mended.font_height, 23) << "the fitted size steps down where 9 points do not fit";
  EXPECT_EQ(mended.lines.size(), rows.size());
}
