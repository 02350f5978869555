// Page layout of a prepared report: the font size, the lines of each page
// and where they stand, in the printer's device units. Lines too wide for the
// printable width are continued on the next line, so no character is lost;
// margins narrower than the printer's unprintable border are widened to it.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Template.h"

// The printer's page, in its device units.
struct PageMetrics {
  int dpi_x = 0, dpi_y = 0;
  int paper_width = 0, paper_height = 0;
  // The printable area, from the paper's top left corner.
  int printable_left = 0, printable_top = 0;
  int printable_width = 0, printable_height = 0;
};

// Text measurement in the font the report prints with.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Selects the template's font at this character height (em) in device units.
  virtual void SetFontHeight(int height) = 0;
  // Distance between two lines of the selected font.
  virtual int LineHeight() = 0;
  virtual int Width(const char* text, int length) = 0;
  // How many leading characters fit into `width`.
  virtual int FitCount(const char* text, int length, int width) = 0;
  // The width of every character of the selected font when all 256 are
  // equally wide (a fixed-pitch font), so that a text of n characters is n
  // times as wide; 0 when they differ. The layout then measures only the
  // lines that may not fit.
  virtual int FixedAdvance() = 0;
};

// The master band's lines as the walk over the records produced them, in
// order. A line that still holds [PAGE] or [PAGES] keeps its pieces until the
// pages are known.
// The text is gathered in blocks of fixed size and joined once, for the
// layout: a single string grown line by line would copy itself over and
// over and, at each growth, hold its old and new copies at once.
class BodyText {
 public:
  // Room for this many lines in all, so that the list of lines grows no more.
  void ReserveLines(size_t count) { entries_.reserve(count); }
  void AddLine(const std::string& text);
  // `pieces`: literal text and page variables only.
  void AddPageDependentLine(BandText pieces);
  size_t Count() const { return entries_.size(); }

 private:
  friend class Layouter;
  struct Entry {
    uint32_t offset;
    uint32_t length;
    int32_t pieces;  // index into pieces_, or -1
  };
  // Moves the blocks into text_, one after the other.
  void Join();
  std::vector<std::string> blocks_;
  size_t size_ = 0;
  std::string text_;  // all the text, once joined
  std::vector<Entry> entries_;
  std::vector<BandText> pieces_;
};

struct PreparedReport {
  PageMetrics metrics;
  std::string font_name;
  int font_height = 0;  // em height, device units
  int line_height = 0;
  int left = 0;  // every line's left edge, from the paper's left edge

  struct Line {
    uint32_t offset;
    uint32_t length;
    int32_t top;  // from the paper's top edge
  };
  std::string text;
  std::vector<Line> lines;
  std::vector<uint32_t> page_starts;  // first line of each page

  int PageCount() const { return static_cast<int>(page_starts.size()); }
  // The lines of page `index` (0-based): [first, last).
  void PageLines(int index, size_t& first, size_t& last) const;
};

// The page has no room for the template's margins or lines.
class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The value of a variable of the page header or footer on the given page.
using PageVariableSource = std::function<std::string(const std::string& name, int page, int pages)>;

// Raises LayoutError when the page has no room for a line. `progress`, when
// given, runs after each line of the body has been measured, so that the
// caller can let window messages through during a long layout.
PreparedReport LayOut(const ReportTemplate& tpl,
                      const PageMetrics& metrics,
                      BodyText body,
                      const PageVariableSource& header_footer_value,
                      TextMeasurer& measurer,
                      const std::function<void()>& progress = nullptr);
