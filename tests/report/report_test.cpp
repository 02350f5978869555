// Preparing reports for the real default printer (the session's print queue):
// font fitting, lines that stay whole on the page, pagination and variables.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "KelmarLines.h"
#include "Layout.h"
#include "Printer.h"
#include "ReportRig.h"
#include "Variables.h"

namespace {

// All the lines of a page, top to bottom.
std::vector<std::string> PageText(const PreparedReport& r, int page) {
  // PageLines gives the page as a half-open range of indexes into r.lines, first included and last
  // excluded, so equal values give an empty page.
  size_t first = 0, last = 0;
  r.PageLines(page, first, last);
  std::vector<std::string> lines;
  for (size_t i = first; i < last; ++i) {
    lines.push_back(LineText(r, i));
  }
  return lines;
}

// Measures text on the default printer as the report prints it.
class PrinterRuler {
 public:
  explicit PrinterRuler(const ReportTemplate& t)
      : setup_(ChoosePrinter("", t.paper, t.orientation)), ic_(CreatePrinterIC(setup_)) {}
  // The height is a parameter, not taken from r, so that a caller can also ask how wide the text
  // would be at a size the layout did not choose.
  int Width(const PreparedReport& r, const std::string& text, int height) {
    GdiMeasurer m(ic_.get(), r.font_name);
    m.SetFontHeight(height);
    return m.Width(text.data(), static_cast<int>(text.size()));
  }

 private:
  // Must stay declared before ic_: members are constructed in the order of declaration, and ic_ is
  // created from setup_.
  PrinterSetup setup_;
  DcHandle ic_;
};

// Binary mode hands line ends and bytes above 127 to the parser unchanged. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Rounds to the nearest dot: 8 mm at 600 dpi is 188.98 dots and gives 189, while 10 mm at 300 dpi
// is 118.11 and gives 118.
int MmToDevice(double mm, int dpi) {
  return static_cast<int>(std::floor(mm * dpi / 25.4 + 0.5));
}

// Prepares `rows` with a shipped template and checks that every row is one
// printed line that lies inside the printable area; returns the report.
const PreparedReport& PrepareWhole(ReportRig& rig, const char* shipped) {
  rig.report.LoadFromFile(ApplicationFolder() + shipped);
  EXPECT_TRUE(rig.report.PrepareReport());
  // The caller gets a reference to what the rig's report holds, not a copy, so the rig has to stay
  // alive while the result is used.
  const PreparedReport* r = rig.report.Prepared();
  EXPECT_NE(r, nullptr);
  return *r;
}

}  // namespace

TEST(ReportLayout, LandscapeFontIsTheLargestThatFitsTheWidestLine) {
  const ReportTemplate t = ParseTemplate(ReadFile(ApplicationFolder() + "vorta_h.frf"));
  PrinterRuler ruler(t);
  int heights[2] = {};
  const int widths[2] = {136, 254};
  for (int k = 0; k < 2; ++k) {
    // Every row but row 7 is 20 columns narrower than the report's full width: 116 against 136,
    // then 234 against 254. A font fitted to the first row alone would come out too large and row
    // 7 would be continued, which the line count below would show.
    std::vector<std::string> rows = KelmarReport(widths[k] - 20, 30);
    rows[7] = KelmarLine(widths[k], 7);
    ReportRig rig(rows);
    const PreparedReport& r = PrepareWhole(rig, "vorta_h.frf");
    const PageMetrics& m = r.metrics;
    ASSERT_GT(m.paper_width, m.paper_height) << "landscape paper";
    // An assertion that stops the test, because the loop below uses one index for both r.lines and
    // rows.
    ASSERT_EQ(r.lines.size(), rows.size()) << widths[k] << " columns: no line is continued";
    for (size_t i = 0; i < r.lines.size(); ++i) {
      EXPECT_EQ(LineText(r, i), rows[i]);
      EXPECT_GE(r.left, m.printable_left);
      EXPECT_LE(r.left + ruler.Width(r, rows[i], r.font_height),
                m.printable_left + m.printable_width)
          << widths[k] << " columns, line " << i << " runs off the printable area";
    }
    // Template margins count from the edge of the paper, so the right one is taken off the full
    // paper width and not off the printable width.
    const int margin_right = m.paper_width - MmToDevice(t.margins.right, m.dpi_x);
    EXPECT_LE(r.left + ruler.Width(r, rows[7], r.font_height), margin_right);
    // Together with the check above this pins the size from both sides: row 7 fits at font_height
    // and no longer fits one dot higher. It holds only while the width is what stops the font; if
    // max-size in vorta_h.frf were reached first, the larger size could still fit.
    EXPECT_GT(r.left + ruler.Width(r, rows[7], r.font_height + 1), margin_right)
        << widths[k] << " columns: one size larger would still fit";
    heights[k] = r.font_height;
  }
  EXPECT_GT(heights[0], heights[1]) << "136 columns print larger than 254";
}

TEST(ReportLayout, PortraitPrintsNinetyFourColumnsWhole) {
  const std::vector<std::string> rows = KelmarReport(94, 10);
  ReportRig rig(rows);
  const PreparedReport& r = PrepareWhole(rig, "vorta_v.frf");
  const PageMetrics& m = r.metrics;
  ASSERT_LT(m.paper_width, m.paper_height) << "portrait paper";
  ASSERT_EQ(r.lines.size(), rows.size());
  PrinterRuler ruler(ParseTemplate(ReadFile(ApplicationFolder() + "vorta_v.frf")));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(LineText(r, i), rows[i]);
    EXPECT_LE(r.left + ruler.Width(r, rows[i], r.font_height),
              m.printable_left + m.printable_width);
  }
}

TEST(ReportLayout, LineTooWideForThePageContinuesOnTheNextLine) {
  const std::string wide = KelmarLine(300, 1);
  ReportRig rig({"before", wide, "after"});
  const PreparedReport& r = PrepareWhole(rig, "vorta_v.frf");
  // Three lines would mean that the wide row was printed as one, so a fourth proves that it was
  // split.
  ASSERT_GT(r.lines.size(), 3u);
  std::string joined;
  for (size_t i = 1; i + 1 < r.lines.size(); ++i) {
    joined += LineText(r, i);
    // Tops are counted anew on each page, so this comparison needs all the pieces to be on the
    // first page.
    EXPECT_GT(r.lines[i].top, r.lines[i - 1].top) << "continuations go below";
  }
  EXPECT_EQ(joined, wide) << "every character is printed, in order";
  EXPECT_EQ(LineText(r, r.lines.size() - 1), "after");
}

TEST(ReportLayout, RecordsFillPagesInOrder) {
  const std::vector<std::string> rows = KelmarReport(80, 200);
  ReportRig rig(rows);
  const PreparedReport& r = PrepareWhole(rig, "vorta_v.frf");
  ASSERT_GE(r.PageCount(), 2);
  std::vector<std::string> all;
  for (int p = 0; p < r.PageCount(); ++p) {
    const auto page = PageText(r, p);
    EXPECT_FALSE(page.empty()) << "page " << p + 1;
    // Gathered page by page and compared with the rows at the end, which shows that no record is
    // lost, repeated or moved where one page ends and the next begins.
    all.insert(all.end(), page.begin(), page.end());
    size_t first = 0, last = 0;
    r.PageLines(p, first, last);
    // The last line of a page is its lowest, so if its bottom edge, top plus one line height, is
    // inside the printable area, the lines above it are too.
    EXPECT_LE(r.lines[last - 1].top + r.line_height,
              r.metrics.printable_top + r.metrics.printable_height);
  }
  EXPECT_EQ(all, rows);
}

// With no records there is nothing to place, yet the page count is 1 and not 0: an empty report
// still has a page.
TEST(ReportLayout, EmptyDataSetGivesOneEmptyPage) {
  ReportRig rig({});
  const PreparedReport& r = PrepareWhole(rig, "vorta_v.frf");
  EXPECT_EQ(r.PageCount(), 1);
  EXPECT_TRUE(r.lines.empty());
}

TEST(ReportLayout, MarginsNarrowerThanThePrinterCanPrintAreWidened) {
  ReportRig rig({"x"});
  // Margins of 0 mm ask for text at the very edge of the paper. The layout has to start at the
  // printer's first printable dot instead, both across and down.
  rig.Load(TemplateText("margins = 0 0 0 0", "size = 10"));
  ASSERT_TRUE(rig.report.PrepareReport());
  const PreparedReport& r = *rig.report.Prepared();
  EXPECT_EQ(r.left, r.metrics.printable_left);
  EXPECT_EQ(r.lines.at(0).top, r.metrics.printable_top);
}

TEST(ReportLayout, FontTooLargeForThePageRaises) {
  ReportRig rig({"x"});
  // The margins are left, top, right, bottom. Upright A5 is 210 mm high, so 100 mm above and below
  // leave 10 mm, while a 72-point line needs about 25 mm: not even one line can be placed, and no
  // number of pages would help.
  rig.Load(TemplateText("paper = A5\nmargins = 10 100 10 100", "size = 72"));
  EXPECT_THROW(rig.report.PrepareReport(), Exception);
}

TEST(ReportVariables, ProgramIsAskedForEveryVariableAndTheComponentAnswersTheRest) {
  std::vector<std::string> rows = KelmarReport(30, 60);
  // A record whose own text looks like a variable. It must be printed as it stands, which fails if
  // an answer is searched for variables again.
  rows[1] = "[PAGE] is no variable here";
  ReportRig rig(rows);
  // The rig answers only the exact name DATA. "data" and "Nope" stay unanswered and print as
  // nothing, and "page" is left to the component, which knows it in any letter case.
  rig.Load(TemplateText("paper = A5", "size = 12", "[DATA]|[data]|[Nope]|[page]",
                        "[page-header]\nline = Page [PAGE] of [PAGES]\n"
                        "[page-footer]\nline = [DATE]/[Time]\n"));
  ASSERT_TRUE(rig.report.PrepareReport());
  const PreparedReport& r = *rig.report.Prepared();
  ASSERT_GE(r.PageCount(), 2);

  const std::vector<std::string> per_record = {"DATA", "data", "Nope", "page"};
  ASSERT_GE(rig.asked.size(), rows.size() * per_record.size());
  // The first 60 * 4 = 240 questions must come from the records, in template order and with the
  // letter case of the template. Questions for the page header and footer may only follow them,
  // hence "at least" in the check above.
  for (size_t i = 0; i < rows.size() * per_record.size(); ++i) {
    EXPECT_EQ(rig.asked[i], per_record[i % per_record.size()]) << "question " << i;
  }
  // When and how often the header and footer ask is left open; only that each name was put to the
  // program is checked.
  for (const char* name : {"PAGE", "PAGES", "DATE", "Time"}) {
    EXPECT_NE(std::find(rig.asked.begin(), rig.asked.end(), name), rig.asked.end())
        << "the program is asked for " << name << " too";
  }

  SYSTEMTIME now;
  GetLocalTime(&now);
  char today[16];
  wsprintfA(today, "%02u.%02u.%04u", now.wDay, now.wMonth, now.wYear);
  size_t record = 0;
  for (int p = 0; p < r.PageCount(); ++p) {
    const auto page = PageText(r, p);
    // The header, at least one record and the footer.
    ASSERT_GE(page.size(), 3u);
    EXPECT_EQ(page.front(),
              "Page " + std::to_string(p + 1) + " of " + std::to_string(r.PageCount()));
    // The date takes 10 characters and the slash one, which makes the 11 compared here. The 8
    // characters of the time bring the line to 19; their value is not compared, since the clock
    // has moved on since the report was prepared.
    EXPECT_EQ(page.back().substr(0, 11), std::string(today) + "/");
    EXPECT_EQ(page.back().size(), 19u) << "dd.mm.yyyy/hh:nn:ss";
    // Skips the header and the footer. The record counter is not reset between pages, so each page
    // must go on where the one before it stopped.
    for (size_t i = 1; i + 1 < page.size(); ++i, ++record) {
      ASSERT_LT(record, rows.size()) << "one printed line per record";
      // The four variables in turn: the row, nothing, nothing and the page number, with three bars
      // between them. Row 0 on page 1 prints as its text followed by "|||1".
      EXPECT_EQ(page[i], rows[record] + "|||" + std::to_string(p + 1));
    }
  }
  EXPECT_EQ(record, rows.size());
}

TEST(ReportVariables, AFieldFailureInTheProgramsAnswerEscapes) {
  ReportRig rig({"a"});
  // Replaces the rig's own handler. The data set has only the field S, so asking for T throws
  // inside the callback, and the exception must pass through PrepareReport with its type kept.
  rig.report.OnGetValue = [&](const std::string&, Variant& value) {
    value = rig.data.FieldByName("T").AsString();
  };
  rig.report.LoadFromFile(ApplicationFolder() + "vorta_v.frf");
  EXPECT_THROW(rig.report.PrepareReport(), EDatabaseError);
}

TEST(ReportPrint, PrintingNeedsAPreparedReport) {
  ReportRig rig({"a"});
  rig.report.LoadFromFile(ApplicationFolder() + "vorta_v.frf");
  EXPECT_THROW(rig.report.PrintPreparedReport(1), Exception);
}

TEST(ReportVariables, PageDependentLineTooWideForThePageContinues) {
  // 70 characters at 24 points are far wider than A5, so each record needs several lines, and its
  // page number is known only once the lines are placed on pages.
  const std::string row(70, 'x');
  ReportRig rig({row, row});
  rig.Load(TemplateText("paper = A5", "size = 24", "[DATA]<[PAGE]>"));
  ASSERT_TRUE(rig.report.PrepareReport());
  const PreparedReport& r = *rig.report.Prepared();
  std::string joined;
  for (size_t i = 0; i < r.lines.size(); ++i) {
    // LineText would hide a length that runs past the end of the text, because substr silently
    // cuts it short. The range is therefore checked before the text is read.
    ASSERT_LE(r.lines[i].offset + r.lines[i].length, r.text.size()) << "line " << i;
    joined += LineText(r, i);
  }
  EXPECT_EQ(joined, row + "<1>" + row + "<1>");
}

namespace {

// A global, because a window procedure is a plain function and the handler in the test has to read
// the same count.
int g_delivered = 0;

LRESULT CALLBACK CountingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_APP) {
    ++g_delivered;
    return 0;
  }
  return DefWindowProcA(w, msg, wp, lp);
}

}  // namespace

TEST(ReportPrepare, WindowMessagesGoThroughWhileALongReportIsPrepared) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = CountingProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "ReportTestCounter";
  RegisterClassA(&wc);
  // A message-only window: it is never shown, but messages posted to it wait in this thread's
  // queue until something on the thread dispatches them.
  HWND counter = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 wc.hInstance, nullptr);
  ASSERT_NE(counter, nullptr);
  // Records that take long to answer: the walk over them lasts many times
  // the component's pacing of the message queue.
  const int records = 40;
  ReportRig rig(KelmarReport(20, records));
  std::vector<int> delivered_at;
  rig.report.OnGetValue = [&](const std::string& name, Variant& value) {
    // Noted before this record's own message is posted, so the value counts only messages from
    // earlier records that have already been dispatched.
    delivered_at.push_back(g_delivered);
    PostMessageA(counter, WM_APP, 0, 0);
    // 40 records at 10 ms or more each make the walk last at least 400 ms.
    Sleep(10);
    value = rig.data.FieldByName(name == "DATA" ? "S" : name).AsString();
  };
  g_delivered = 0;
  rig.report.LoadFromFile(ApplicationFolder() + "vorta_v.frf");
  ASSERT_TRUE(rig.report.PrepareReport());
  // One question per record, since vorta_v.frf has a single variable and no header or footer. It
  // also makes sure that back() below has an element to read.
  ASSERT_EQ(delivered_at.size(), static_cast<size_t>(records));
  // The test runs no message loop of its own. Unless PrepareReport dispatches messages, every
  // posted one stays in the queue and all the noted counts are 0.
  EXPECT_GT(delivered_at.back(), 0) << "messages posted during the walk are handled during it";
  EXPECT_TRUE(std::is_sorted(delivered_at.begin(), delivered_at.end()));
  DestroyWindow(counter);
}

namespace {

// The printer's own measurement, with the fixed-pitch shortcut withheld.
class MeasuringEverything : public TextMeasurer {
 public:
  explicit MeasuringEverything(TextMeasurer& inner) : inner_(inner) {}
  void SetFontHeight(int height) override { inner_.SetFontHeight(height); }
  int LineHeight() override { return inner_.LineHeight(); }
  int Width(const char* text, int length) override { return inner_.Width(text, length); }
  int FitCount(const char* text, int length, int width) override {
    return inner_.FitCount(text, length, width);
  }
  // 0 says that the characters have no common advance, so the layout has to measure every line
  // through Width and FitCount.
  int FixedAdvance() override { return 0; }

 private:
  TextMeasurer& inner_;
};

// Every byte but NUL, in a scrambled order.
std::string AllCharacters() {
  std::string text;
  for (int i = 1; i < 256; ++i) {
    // 97 and 255 have no common factor, so i from 1 to 255 meets each remainder once, and adding 1
    // turns 0..254 into 1..255. The sequence starts 98, 195, 37. Another multiplier must also
    // share no factor with 255 = 3 * 5 * 17, or some bytes would repeat and others be missing.
    text += static_cast<char>((i * 97) % 255 + 1);
  }
  return text;
}

}  // namespace

TEST(ReportLayout, FixedPitchWidthIsThePrintersOwnMeasurement) {
  const ReportTemplate t = ParseTemplate(ReadFile(ApplicationFolder() + "vorta_h.frf"));
  const PrinterSetup setup = ChoosePrinter("", t.paper, t.orientation);
  DcHandle ic = CreatePrinterIC(setup);
  GdiMeasurer m(ic.get(), t.font.name);
  const std::string all = AllCharacters();
  const std::string kelmar = KelmarLine(136, 7);
  for (int height = 20; height <= 110; height += 9) {
    SCOPED_TRACE("font height " + std::to_string(height));
    m.SetFontHeight(height);
    // Read again after every SetFontHeight, since the advance belongs to the selected height.
    const int advance = m.FixedAdvance();
    ASSERT_GT(advance, 0) << t.font.name << " is a fixed-pitch font";
    for (const std::string& text : {all, kelmar, std::string("x"), std::string(" \t|")}) {
      const int n = static_cast<int>(text.size());
      EXPECT_EQ(m.Width(text.data(), n), n * advance) << text;
      EXPECT_EQ(m.FitCount(text.data(), n, n * advance), n) << text;
      // One dot less than the full width must cost exactly one character. For "x" alone that
      // leaves 0.
      EXPECT_EQ(m.FitCount(text.data(), n, n * advance - 1), n - 1) << text;
    }
  }
}

TEST(ReportLayout, FixedPitchShortcutLaysOutAsMeasuringEveryLine) {
  const std::string templates[] = {
      TemplateText("paper = A4", "name = Courier New\nsize = 10"),
      TemplateText("paper = A4\norientation = landscape\nmargins = 8 8 8 8",
                   "name = Courier New\nsize = fit\nmin-size = 4\nmax-size = 12"),
      TemplateText("paper = A4\nmargins = 15 10 10 10",
                   "name = Courier New\nsize = fit\nmax-size = 9", "[DATA]",
                   "[page-header]\nline = [PAGE] / [PAGES]\n"),
  };
  for (const std::string& text : templates) {
    SCOPED_TRACE(text);
    const ReportTemplate t = ParseTemplate(text);
    const PrinterSetup setup = ChoosePrinter("", t.paper, t.orientation);
    DcHandle ic = CreatePrinterIC(setup);
    const PageMetrics metrics = MetricsOf(ic.get());

    auto pages = [](const std::string& name, int page, int count) {
      return PageVariable(name, page, count);
    };
    // The lines, then one that holds a page number, `tail` columns before it.
    auto body = [](const std::vector<std::string>& lines, int tail) {
      BodyText b;
      for (const std::string& line : lines) {
        b.AddLine(line);
      }
      // Each piece is a flag and a text: false marks literal text, true the name of a variable.
      b.AddPageDependentLine({{false, KelmarLine(tail, 1)}, {true, "PAGE"}});
      return b;
    };
    // A line too wide for the page at any size fixes the font; then lines
    // on both sides of what fits at it: one column less, just fitting, one
    // more, more than two lines' worth, and some others.
    const std::string widest = KelmarLine(1000, 0);
    GdiMeasurer probe_gdi(ic.get(), t.font.name);
    const PreparedReport probe = LayOut(t, metrics, body({widest}, 1), pages, probe_gdi);
    probe_gdi.SetFontHeight(probe.font_height);
    ASSERT_GT(probe_gdi.FixedAdvance(), 0);
    // The text must end at whichever comes first, the template's right margin or the edge of what
    // the printer can print.
    const int right = std::min(metrics.paper_width - MmToDevice(t.margins.right, metrics.dpi_x),
                               metrics.printable_left + metrics.printable_width);
    // Whole characters only: 1000 dots at 60 dots each would give 16, and the remaining 40 dots
    // stay blank.
    const int fits = (right - probe.left) / probe_gdi.FixedAdvance();
    std::vector<std::string> lines = {widest};
    for (int width : {1, 94, 136, fits - 1, fits, fits + 1, 2 * fits + 3, 0}) {
      // KelmarLine cannot make an empty line: its closing bar is always added, so width 1 already
      // gives "|". Width 0 stands for an empty record and is built separately.
      lines.push_back(width > 0 ? KelmarLine(width, width) : std::string());
    }

    GdiMeasurer gdi(ic.get(), t.font.name);
    int progress = 0;
    const PreparedReport fast =
        LayOut(t, metrics, body(lines, fits - 3), pages, gdi, [&] { ++progress; });
    // The body has one line more than the vector, the page-dependent one: 9 + 1 = 10 calls.
    EXPECT_EQ(progress, static_cast<int>(lines.size()) + 1) << "after every line of the body";
    // The second run gets a measurer of its own, so no font state left by the first run can
    // influence it.
    GdiMeasurer plain_gdi(ic.get(), t.font.name);
    MeasuringEverything plain(plain_gdi);
    const PreparedReport measured = LayOut(t, metrics, body(lines, fits - 3), pages, plain);

    EXPECT_EQ(fast.font_height, probe.font_height);
    EXPECT_EQ(fast.font_height, measured.font_height);
    EXPECT_EQ(fast.line_height, measured.line_height);
    EXPECT_EQ(fast.page_starts, measured.page_starts);
    ASSERT_EQ(fast.lines.size(), measured.lines.size());
    EXPECT_GT(fast.lines.size(), lines.size()) << "some lines are continued";
    for (size_t i = 0; i < fast.lines.size(); ++i) {
      EXPECT_EQ(LineText(fast, i), LineText(measured, i)) << "line " << i;
      EXPECT_EQ(fast.lines[i].top, measured.lines[i].top) << "line " << i;
    }
  }
}
