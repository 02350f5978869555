// A report template as the report component reads it: the page, the font, an
// optional page header and footer, and the master data band printed once per
// record of a named data-set link. The file format (a small text format of
// sections and `key = value` lines) is described in README.md, "Report templates".
#pragma once

#include <string>
#include <vector>

#include "BandText.h"

enum class PaperSize { A3, A4, A5, B5, Letter, Legal };
enum class Orientation { Portrait, Landscape };

struct Margins {
  double left = 10, top = 10, right = 10, bottom = 10;  // millimetres
};

struct FontSpec {
  std::string name = "Courier New";
  // A fixed size, or the largest size between min and max at which the
  // widest line fits the printable width.
  bool fit = false;
  double size = 10;  // points, when not fit
  double min_size = 6, max_size = 12;
};

struct Band {
  std::vector<BandText> lines;
};

struct ReportTemplate {
  PaperSize paper = PaperSize::A4;
  Orientation orientation = Orientation::Portrait;
  Margins margins;
  std::string printer;  // empty: the system's default printer
  FontSpec font;
  Band page_header;
  Band master_data;
  Band page_footer;
  std::string dataset;   // the name of the data-set link of the master band
  int dataset_line = 0;  // where the template names it, for error messages
};

// Reads a template from the bytes of its file, in the ANSI code page or in
// UTF-8 (TemplateEncoding.h). Raises TemplateError naming the line.
ReportTemplate ParseTemplate(const std::string& bytes);

class TemplateError : public std::exception {
 public:
  TemplateError(int line, std::string reason) : line_(line), reason_(std::move(reason)) {}
  int Line() const { return line_; }
  const std::string& Reason() const { return reason_; }
  const char* what() const noexcept override { return reason_.c_str(); }

 private:
  int line_;
  std::string reason_;
};
