// The template file format: sections in brackets, `key = value` lines, whole
// line comments beginning with # or ;. Keys and section names ignore case;
// band lines keep their text exactly (quotes keep outer blanks).
#include "Template.h"

#include <cstdlib>
#include <stdexcept>

#include "TemplateEncoding.h"

namespace {

// Changes only A to Z, so the result does not depend on the locale and bytes above 127 stay as
// they are.
std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return s;
}

// A string of blanks gives an empty one: the first loop reaches the end and the second has nothing
// left to cut.
std::string TrimBlanks(const std::string& s) {
  size_t first = 0;
  size_t last = s.size();
  while (first < last && (s[first] == ' ' || s[first] == '\t')) {
    ++first;
  }
  while (last > first && (s[last - 1] == ' ' || s[last - 1] == '\t')) {
    --last;
  }
  return s.substr(first, last - first);
}

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> words;
  std::string word;
  // The added blank closes the last word, which would otherwise be lost. Runs of blanks give no
  // empty words, so "10  15" yields two.
  for (char c : s + ' ') {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) {
        words.push_back(word);
        word.clear();
      }
    } else {
      word += c;
    }
  }
  return words;
}

// A plain decimal number: digits with at most one decimal point.
bool ParseNumber(const std::string& s, double& value) {
  // A lone point has no digit and is refused, while ".5" and "5." pass. Signs and exponents are
  // refused below, so an accepted number is never negative.
  if (s.empty() || s == ".") {
    return false;
  }
  int points = 0;
  for (char c : s) {
    if (c == '.') {
      ++points;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  if (points > 1) {
    return false;
  }
  value = std::strtod(s.c_str(), nullptr);
  return true;
}

// Reads the text once, line by line, and stops at the first error. Each key is handled according
// to the section last opened, and checks that involve several keys wait for Finish. The text is
// held by reference and must outlive the parser.
class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  ReportTemplate Run() {
    size_t at = 0;
    // The comparison includes the size so that a last line without a line break is read too. For
    // "a\nb", of size 3, the lines start at 0 and 2, and the next start, 4, ends the loop. A
    // closing line break only adds an empty line, which Line skips.
    while (at <= text_.size()) {
      size_t end = text_.find('\n', at);
      if (end == std::string::npos) {
        end = text_.size();
      }
      std::string line = text_.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      ++line_no_;
      Line(line);
      at = end + 1;
    }
    Finish();
    return t_;
  }

 private:
  // Reports whatever line_no_ holds, which is the current line unless Finish has set it back to an
  // earlier one.
  [[noreturn]] void Fail(const std::string& reason) const { throw TemplateError(line_no_, reason); }

  void Line(const std::string& raw) {
    const std::string line = TrimBlanks(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') {
      return;
    }
    if (line[0] == '[') {
      // A lone "[" fails here as well, so the substr below has at least the two brackets to
      // remove.
      if (line.back() != ']') {
        Fail("a section name must end with \"]\"");
      }
      Section(Lower(TrimBlanks(line.substr(1, line.size() - 2))));
      return;
    }
    // Only the first "=" separates, later ones belong to the value: "line = a = b" gives the text
    // "a = b".
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      Fail("expected \"key = value\" or a [section]");
    }
    const std::string key = Lower(TrimBlanks(line.substr(0, eq)));
    const std::string value = TrimBlanks(line.substr(eq + 1));
    if (key.empty()) {
      Fail("a key is missing before \"=\"");
    }
    if (section_.empty()) {
      Fail("\"" + key + "\" stands before the first [section]");
    }
    // A band may have many lines, but other keys may occur once per section. The section is part
    // of the remembered name, so equal keys in different sections do not collide.
    if (key != "line") {
      const std::string id = section_ + "." + key;
      for (const auto& seen : keys_) {
        if (seen == id) {
          Fail("\"" + key + "\" is given twice in [" + section_ + "]");
        }
      }
      keys_.push_back(id);
    }
    if (section_ == "page") {
      PageKey(key, value);
    } else if (section_ == "font") {
      FontKey(key, value);
    } else {
      BandKey(key, value);
    }
  }

  void Section(const std::string& name) {
    static const char* const known[] = {"page", "font", "page-header", "master-data",
                                        "page-footer"};
    for (const char* k : known) {
      if (name == k) {
        for (const auto& seen : sections_) {
          if (seen == name) {
            Fail("the section [" + name + "] is given twice");
          }
        }
        sections_.push_back(name);
        // Stays in force until the next section line and is empty only before the first one, which
        // is how Line notices a key standing too early.
        section_ = name;
        return;
      }
    }
    Fail("unknown section [" + name + "]");
  }

  void PageKey(const std::string& key, const std::string& value) {
    if (key == "paper") {
      static const struct {
        const char* name;
        PaperSize size;
      } papers[] = {{"a3", PaperSize::A3},         {"a4", PaperSize::A4},
                    {"a5", PaperSize::A5},         {"b5", PaperSize::B5},
                    {"letter", PaperSize::Letter}, {"legal", PaperSize::Legal}};
      for (const auto& p : papers) {
        if (Lower(value) == p.name) {
          t_.paper = p.size;
          return;
        }
      }
      Fail("unknown paper \"" + value + "\" (A3, A4, A5, B5, Letter, Legal)");
    } else if (key == "orientation") {
      if (Lower(value) == "portrait") {
        t_.orientation = Orientation::Portrait;
      } else if (Lower(value) == "landscape") {
        t_.orientation = Orientation::Landscape;
      } else {
        Fail("orientation must be portrait or landscape");
      }
    } else if (key == "margins") {
      const auto words = Words(value);
      double v[4];
      if (words.size() != 4) {
        Fail("margins needs four numbers: left top right bottom, in millimetres");
      }
      for (int i = 0; i < 4; ++i) {
        // ParseNumber must come first, as it fills v[i] for the comparison. No test for negative
        // values is needed because it refuses a minus sign.
        if (!ParseNumber(words[i], v[i]) || v[i] > 200) {
          Fail("margin \"" + words[i] + "\" is not a number of millimetres from 0 to 200");
        }
      }
      t_.margins = {v[0], v[1], v[2], v[3]};
    } else if (key == "printer") {
      // Not checked here: ChoosePrinter falls back to the default printer when the name is empty
      // or cannot be opened.
      t_.printer = value;
    } else {
      Fail("unknown key \"" + key + "\" in [page]");
    }
  }

  double Points(const std::string& value) {
    double v = 0;
    if (!ParseNumber(value, v) || v < 1 || v > 200) {
      Fail("\"" + value + "\" is not a font size in points from 1 to 200");
    }
    return v;
  }

  void FontKey(const std::string& key, const std::string& value) {
    if (key == "name") {
      // 31 characters and the closing zero fill the LF_FACESIZE bytes into which CreateReportFont
      // copies the name.
      if (value.empty() || value.size() > 31) {
        Fail("a font name has 1 to 31 characters");
      }
      t_.font.name = value;
    } else if (key == "size") {
      if (Lower(value) == "fit") {
        t_.font.fit = true;
      } else {
        t_.font.size = Points(value);
      }
    } else if (key == "min-size") {
      t_.font.min_size = Points(value);
      // The line is kept for Finish, which can judge the limits only once the whole [font] section
      // is known.
      min_line_ = line_no_;
    } else if (key == "max-size") {
      t_.font.max_size = Points(value);
      max_line_ = line_no_;
    } else {
      Fail("unknown key \"" + key + "\" in [font]");
    }
  }

  void BandKey(const std::string& key, const std::string& value) {
    // Section admits five names and Line has already taken out page and font, so the last case can
    // only be the page footer.
    Band& band = section_ == "page-header"   ? t_.page_header
                 : section_ == "master-data" ? t_.master_data
                                             : t_.page_footer;
    if (key == "line") {
      std::string text = value;
      // Only one outer pair of quotes is removed, which saves blanks inside it from the trimming
      // in Line. The length test keeps a single quote character as text.
      if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
      }
      try {
        band.lines.push_back(ParseBandText(text));
      } catch (const std::invalid_argument& e) {
        // ParseBandText does not know the line number, so its error is raised again as a
        // TemplateError that carries it.
        Fail(e.what());
      }
    } else if (key == "dataset" && section_ == "master-data") {
      if (value.empty()) {
        Fail("dataset needs the name of a data-set link");
      }
      t_.dataset = value;
      t_.dataset_line = line_no_;
    } else {
      Fail("unknown key \"" + key + "\" in [" + section_ + "]");
    }
  }

  // Holds the checks that need the whole file, because sections and keys may come in any order.
  void Finish() {
    if (min_line_ || max_line_) {
      if (!t_.font.fit) {
        line_no_ = min_line_ ? min_line_ : max_line_;
        Fail("min-size and max-size go with \"size = fit\"");
      }
      // A limit that is not given counts with its default: min-size 14 alone is compared with the
      // default maximum of 12 and fails, reported at the min-size line.
      if (t_.font.min_size > t_.font.max_size) {
        line_no_ = max_line_ ? max_line_ : min_line_;
        Fail("min-size is larger than max-size");
      }
    }
    // No single line is to blame here, so the error carries the number of the last line read.
    if (t_.dataset.empty()) {
      Fail("the template has no [master-data] section with a dataset");
    }
  }

  const std::string& text_;
  ReportTemplate t_;
  int line_no_ = 0;
  std::string section_;
  std::vector<std::string> sections_;
  std::vector<std::string> keys_;
  // 0 means that the key was not given, which is unambiguous because lines are counted from 1.
  int min_line_ = 0;
  int max_line_ = 0;
};

}  // namespace

ReportTemplate ParseTemplate(const std::string& bytes) {
  // Converted before parsing, so the parser sees a single encoding. The local string also keeps
  // the text alive for the parser's reference.
  const std::string text = TemplateTextInAnsi(bytes);
  return Parser(text).Run();
}
