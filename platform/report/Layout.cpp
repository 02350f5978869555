// Page layout: font fitting, line continuation and pagination.
#include "Layout.h"

#include <algorithm>
#include <cmath>

#include "Variables.h"

namespace {

// Stands in for a page number or count while the pages are not yet known:
// no report has more pages than this has digits for.
const char kWidestNumber[] = "999999";
const int kWidestPage = 999999;

// Rounds to the nearest device unit: 10 mm at 600 dpi is 236.2, which gives 236.
int MmToDevice(double mm, int dpi) {
  return static_cast<int>(std::floor(mm * dpi / 25.4 + 0.5));
}

// One point is 1/72 inch, so 10 points at 600 dpi give 83. The floor of 1 keeps a tiny size from
// turning into a height of 0.
int PointsToDevice(double points, int dpi) {
  return std::max(1, static_cast<int>(std::floor(points * dpi / 72.0 + 0.5)));
}

// The body text is gathered in blocks of this size.
const size_t kBodyBlock = 1 << 20;

}  // namespace

void BodyText::AddLine(const std::string& text) {
  // The offset counts from the start of the joined text, not from the start of a block, so it
  // becomes usable only after Join.
  entries_.push_back({static_cast<uint32_t>(size_), static_cast<uint32_t>(text.size()), -1});
  size_t at = 0;
  while (at < text.size()) {
    // A line may straddle blocks: what does not fit into the current one continues in a fresh one.
    // Join puts the parts side by side again, so the entry still describes one contiguous run.
    if (blocks_.empty() || blocks_.back().size() == kBodyBlock) {
      blocks_.emplace_back();
      blocks_.back().reserve(kBodyBlock);
    }
    std::string& block = blocks_.back();
    const size_t n = std::min(text.size() - at, kBodyBlock - block.size());
    block.append(text, at, n);
    at += n;
  }
  size_ += text.size();
}

void BodyText::Join() {
  text_.reserve(size_);
  for (std::string& block : blocks_) {
    text_ += block;
    // Swapping with an empty string frees the block as soon as it is copied, so memory shrinks
    // while text_ fills; clear() alone could keep the capacity.
    std::string().swap(block);
  }
  blocks_.clear();
}

void BodyText::AddPageDependentLine(BandText pieces) {
  // The entry takes the index its pieces are about to get, so it must be added before the push
  // below.
  entries_.push_back({0, 0, static_cast<int32_t>(pieces_.size())});
  pieces_.push_back(std::move(pieces));
}

// An index outside the pages raises std::out_of_range from at(). The last page has no successor in
// page_starts, so it ends with the list of lines.
void PreparedReport::PageLines(int index, size_t& first, size_t& last) const {
  first = page_starts.at(static_cast<size_t>(index));
  last =
      static_cast<size_t>(index) + 1 < page_starts.size() ? page_starts[index + 1] : lines.size();
}

// Turns the gathered body into pages in two passes. The first counts display lines, with page
// variables replaced by a wide number, because the page count must be known before [PAGES] can be
// filled in. The second emits each page with the real values, into the line slots the first pass
// reserved. The object holds references to its arguments and moves its result out, so it serves
// for a single Run.
class Layouter {
 public:
  Layouter(const ReportTemplate& tpl,
           const PageMetrics& metrics,
           BodyText& body,
           const PageVariableSource& hf,
           TextMeasurer& measurer,
           const std::function<void()>& progress)
      : tpl_(tpl), m_(metrics), body_(body), hf_(hf), measurer_(measurer), progress_(progress) {}

  PreparedReport Run() {
    // The order of these steps matters: the font choice reads the joined text, and the line counts
    // depend on the area's width and on the selected font.
    body_.Join();
    FindArea();
    ChooseFont();
    const int header_lines = BandLineCounts(tpl_.page_header, header_counts_);
    const int footer_lines = BandLineCounts(tpl_.page_footer, footer_counts_);
    // Header and footer take the same number of lines on every page. An area 6000 units high with
    // a line height of 100, 2 header lines and 1 footer line leaves 57 body lines.
    const int per_page = area_height_ / r_.line_height - header_lines - footer_lines;
    if (per_page < 1) {
      throw LayoutError("The page has no room for a line of the master band at this font size");
    }
    SplitBody();
    const size_t count = chunks_.size();
    // Division rounded up: 120 lines at 57 a page give 176 / 57 = 3 pages. An empty body still
    // gets one page, carrying the header and footer.
    const int pages = std::max<int>(1, static_cast<int>((count + per_page - 1) / per_page));

    // The body text becomes the start of the report's text without a copy. Offsets held in chunks_
    // stay valid because later text is only appended, but body_.text_ must not be read after this.
    r_.text = std::move(body_.text_);
    r_.lines.reserve(count + static_cast<size_t>(pages) * (header_lines + footer_lines));
    for (int page = 1; page <= pages; ++page) {
      r_.page_starts.push_back(static_cast<uint32_t>(r_.lines.size()));
      int top = area_top_;
      EmitBand(tpl_.page_header, header_counts_, page, pages, top);
      const size_t first = static_cast<size_t>(page - 1) * per_page;
      const size_t last = std::min(count, first + per_page);
      for (size_t i = first; i < last; ++i) {
        EmitChunk(chunks_[i], page, pages, top);
        top += r_.line_height;
      }
      // The footer is anchored to the bottom of the area, so it stands at the same height on a
      // last page that is only partly filled.
      top = area_top_ + area_height_ - footer_lines * r_.line_height;
      EmitBand(tpl_.page_footer, footer_counts_, page, pages, top);
    }
    return std::move(r_);
  }

 private:
  // A display line of the master band: a piece of a record's text, or part
  // `part` of a line whose page variables are filled in at emission.
  struct Chunk {
    uint32_t offset;
    uint32_t length;
    int32_t entry;  // -1: text at offset; else the page-dependent entry
    int32_t part;
  };

  // Intersects the rectangle inside the margins with the printable area. With a 5 mm left margin
  // at 600 dpi (118 units) and a printable left edge of 150, text starts at 150.
  void FindArea() {
    const auto& mg = tpl_.margins;
    const int left = std::max(MmToDevice(mg.left, m_.dpi_x), m_.printable_left);
    const int right = std::min(m_.paper_width - MmToDevice(mg.right, m_.dpi_x),
                               m_.printable_left + m_.printable_width);
    const int top = std::max(MmToDevice(mg.top, m_.dpi_y), m_.printable_top);
    const int bottom = std::min(m_.paper_height - MmToDevice(mg.bottom, m_.dpi_y),
                                m_.printable_top + m_.printable_height);
    if (right <= left || bottom <= top) {
      throw LayoutError("The margins leave no room on the page");
    }
    r_.metrics = m_;
    r_.left = left;
    area_width_ = right - left;
    area_top_ = top;
    area_height_ = bottom - top;
  }

  // Header and footer variables go to the caller's source, while body pieces hold page variables
  // only and are resolved directly.
  std::string Resolve(const BandText& pieces, int page, int pages, bool header_footer) const {
    std::string text;
    for (const auto& piece : pieces) {
      if (!piece.variable) {
        text += piece.text;
      } else if (header_footer) {
        text += hf_(piece.text, page, pages);
      } else {
        text += PageVariable(piece.text, page, pages);
      }
    }
    return text;
  }

  std::string Estimate(const BandText& pieces, bool header_footer) const {
    if (!header_footer) {
      std::string text;
      for (const auto& piece : pieces) {
        text += piece.variable ? kWidestNumber : piece.text;
      }
      return text;
    }
    return Resolve(pieces, kWidestPage, kWidestPage, true);
  }

  int Width(const std::string& s) { return measurer_.Width(s.data(), static_cast<int>(s.size())); }

  // Keeps advance_ in step with the selected font; Wrap and WidestLine rely on it.
  void SelectFont(int height) {
    measurer_.SetFontHeight(height);
    advance_ = measurer_.FixedAdvance();
  }

  void ChooseFont() {
    r_.font_name = tpl_.font.name;
    int height = PointsToDevice(tpl_.font.size, m_.dpi_y);
    if (tpl_.font.fit) {
      const int low = PointsToDevice(tpl_.font.min_size, m_.dpi_y);
      const int high = PointsToDevice(tpl_.font.max_size, m_.dpi_y);
      // The widest line is determined once, at the largest size, and that one string is then
      // measured at the smaller sizes.
      SelectFont(high);
      const std::string widest = WidestLine();
      height = high;
      if (Width(widest) > area_width_) {
        // The largest height in [low, high) at which the widest line fits.
        int lo = low, hi = high - 1;
        // The fallback when no height in the range fits: the smallest size is used and Wrap
        // continues the long lines.
        height = low;
        // Binary search, relying on the width growing with the height. For the range 50 to 99
        // where 72 still fits, it tries 74, 61, 67, 70, 72 and 73 and keeps 72.
        while (lo <= hi) {
          const int mid = lo + (hi - lo) / 2;
          measurer_.SetFontHeight(mid);
          if (Width(widest) <= area_width_) {
            height = mid;
            lo = mid + 1;
          } else {
            hi = mid - 1;
          }
        }
      }
    }
    // The search leaves the last height tried selected and does not refresh advance_, so the
    // chosen height has to be selected again.
    SelectFont(height);
    r_.font_height = height;
    // At least 1, since Run divides by it.
    r_.line_height = std::max(1, measurer_.LineHeight());
  }

  std::string WidestLine() {
    std::string widest;
    long long widest_width = -1;
    auto consider = [&](const char* text, size_t length) {
      // With a fixed-pitch font the width is a multiplication, which spares a measuring call for
      // each line of a long report.
      const long long w = advance_ > 0 ? static_cast<long long>(length) * advance_
                                       : measurer_.Width(text, static_cast<int>(length));
      if (w > widest_width) {
        widest_width = w;
        widest.assign(text, length);
      }
    };
    for (const auto& e : body_.entries_) {
      if (e.pieces < 0) {
        consider(body_.text_.data() + e.offset, e.length);
      } else {
        const std::string s = Estimate(body_.pieces_[e.pieces], false);
        consider(s.data(), s.size());
      }
    }
    for (const Band* band : {&tpl_.page_header, &tpl_.page_footer}) {
      for (const auto& line : band->lines) {
        const std::string s = Estimate(line, true);
        consider(s.data(), s.size());
      }
    }
    return widest;
  }

  // Calls `emit(start, length)` for each display line of the text.
  template <class Emit>
  void Wrap(const char* text, size_t length, Emit emit) {
    // An empty text still yields one empty display line, so blank lines keep their place on the
    // page.
    if (length == 0) {
      emit(0, 0);
      return;
    }
    // With a fixed-pitch font a text up to this long fits without measuring.
    const size_t fits = advance_ > 0 ? static_cast<size_t>(area_width_ / advance_) : 0;
    size_t at = 0;
    while (at < length) {
      const size_t rest = length - at;
      // Breaks fall between characters, not words. At least one character is taken even when none
      // fits; otherwise the loop would not advance.
      size_t n = rest <= fits
                     ? rest
                     : static_cast<size_t>(std::max(
                           1, measurer_.FitCount(text + at, static_cast<int>(rest), area_width_)));
      n = std::min(n, rest);
      emit(at, n);
      at += n;
    }
  }

  int WrapCount(const std::string& s) {
    int count = 0;
    Wrap(s.data(), s.size(), [&](size_t, size_t) { ++count; });
    return count;
  }

  // Adds one count per band line, in band order; EmitBand uses the same index to find how many
  // display lines are reserved.
  int BandLineCounts(const Band& band, std::vector<int>& counts) {
    int total = 0;
    for (const auto& line : band.lines) {
      counts.push_back(WrapCount(Estimate(line, true)));
      total += counts.back();
    }
    return total;
  }

  void SplitBody() {
    chunks_.reserve(body_.entries_.size());
    for (size_t i = 0; i < body_.entries_.size(); ++i) {
      const auto& e = body_.entries_[i];
      if (e.pieces < 0) {
        Wrap(body_.text_.data() + e.offset, e.length, [&](size_t start, size_t n) {
          chunks_.push_back(
              {static_cast<uint32_t>(e.offset + start), static_cast<uint32_t>(n), -1, 0});
        });
      } else {
        // The real page is not known yet, so only numbered placeholders are stored, as many as the
        // estimate needs. They hold the index of the entry, not of its pieces.
        const int parts = WrapCount(Estimate(body_.pieces_[e.pieces], false));
        for (int part = 0; part < parts; ++part) {
          chunks_.push_back({0, 0, static_cast<int32_t>(i), part});
        }
      }
      if (progress_) {
        progress_();
      }
    }
  }

  // Appends `text` wrapped into at most `max_lines` display lines; returns
  // the spans.
  std::vector<std::pair<uint32_t, uint32_t>> Append(const std::string& text, int max_lines) {
    const uint32_t base = static_cast<uint32_t>(r_.text.size());
    // The text is stored whole even if it wraps into more than max_lines; only the spans are
    // limited, which keeps the output within the height pagination reserved.
    r_.text += text;
    std::vector<std::pair<uint32_t, uint32_t>> spans;
    Wrap(text.data(), text.size(), [&](size_t start, size_t n) {
      if (static_cast<int>(spans.size()) < max_lines) {
        spans.push_back({static_cast<uint32_t>(base + start), static_cast<uint32_t>(n)});
      }
    });
    return spans;
  }

  void EmitChunk(const Chunk& c, int page, int pages, int top) {
    if (c.entry < 0) {
      r_.lines.push_back({c.offset, c.length, top});
      return;
    }
    // Part 0 resolves the text and leaves its spans in pending_ for the following parts, so chunks
    // must be emitted in order. If the line continues on the next page, its later parts keep the
    // page number of part 0.
    if (c.part == 0) {
      const auto& e = body_.entries_[static_cast<size_t>(c.entry)];
      const int parts = WrapCount(Estimate(body_.pieces_[e.pieces], false));
      pending_ = Append(Resolve(body_.pieces_[e.pieces], page, pages, false), parts);
    }
    const size_t part = static_cast<size_t>(c.part);
    // The real text can need fewer lines than the estimate. The surplus slot then stays blank,
    // because Run moves down for every chunk regardless.
    if (part < pending_.size()) {
      r_.lines.push_back({pending_[part].first, pending_[part].second, top});
    }
  }

  void EmitBand(const Band& band, const std::vector<int>& counts, int page, int pages, int& top) {
    for (size_t i = 0; i < band.lines.size(); ++i) {
      const auto spans = Append(Resolve(band.lines[i], page, pages, true), counts[i]);
      for (size_t j = 0; j < spans.size(); ++j) {
        r_.lines.push_back(
            {spans[j].first, spans[j].second, top + static_cast<int>(j) * r_.line_height});
      }
      // Advances by the reserved count rather than the lines written, so the body starts at the
      // same height on every page.
      top += counts[i] * r_.line_height;
    }
  }

  const ReportTemplate& tpl_;
  const PageMetrics& m_;
  BodyText& body_;
  const PageVariableSource& hf_;
  TextMeasurer& measurer_;
  const std::function<void()>& progress_;
  PreparedReport r_;
  int area_width_ = 0, area_top_ = 0, area_height_ = 0;
  int advance_ = 0;  // of every character of the selected font; 0: not fixed
  std::vector<int> header_counts_, footer_counts_;
  std::vector<Chunk> chunks_;
  std::vector<std::pair<uint32_t, uint32_t>> pending_;
};

PreparedReport LayOut(const ReportTemplate& tpl,
                      const PageMetrics& metrics,
                      BodyText body,
                      const PageVariableSource& header_footer_value,
                      TextMeasurer& measurer,
                      const std::function<void()>& progress) {
  // The layouter refers to `body`, this function's own copy, which outlives Run and may therefore
  // be emptied by it.
  return Layouter(tpl, metrics, body, header_footer_value, measurer, progress).Run();
}
