// Reading report templates: what a template says, and the errors that name
// the file and the line when it cannot be read as one.
#include <gtest/gtest.h>

#include "ReportRig.h"
#include "Template.h"

namespace {

// Binary mode matters here: the parser has to see the line ends and the encoding exactly as they
// are in the shipped file.
std::string ShippedTemplate(const char* name) {
  std::ifstream in(ApplicationFolder() + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(Template, ShippedTemplatesAreReadable) {
  const ReportTemplate portrait = ParseTemplate(ShippedTemplate("vorta_v.frf"));
  EXPECT_EQ(portrait.orientation, Orientation::Portrait);
  EXPECT_EQ(portrait.paper, PaperSize::A4);
  EXPECT_TRUE(portrait.font.fit) << "94 columns of a fixed size do not fit at every resolution";
  EXPECT_DOUBLE_EQ(portrait.font.max_size, 9);
  EXPECT_DOUBLE_EQ(portrait.font.min_size, 8);
  const ReportTemplate landscape = ParseTemplate(ShippedTemplate("vorta_h.frf"));
  EXPECT_EQ(landscape.orientation, Orientation::Landscape);
  EXPECT_TRUE(landscape.font.fit);
  // Both templates print a record as a single line made of nothing but DATA. Tests that compare
  // printed lines with rows, or count one question per record, depend on this shape.
  for (const auto* t : {&portrait, &landscape}) {
    EXPECT_EQ(t->dataset, "frDBDataSet");
    ASSERT_EQ(t->master_data.lines.size(), 1u);
    ASSERT_EQ(t->master_data.lines[0].size(), 1u);
    EXPECT_TRUE(t->master_data.lines[0][0].variable);
    EXPECT_EQ(t->master_data.lines[0][0].text, "DATA");
    EXPECT_TRUE(t->page_header.lines.empty());
    EXPECT_TRUE(t->page_footer.lines.empty());
  }
}

TEST(Template, EverySettingIsRead) {
  // One text with mixed line ends, mixed letter case in section names, keys and values, indented
  // keys and both comment signs, so that these are accepted along with the settings themselves.
  const ReportTemplate t = ParseTemplate(
      "# comment\n"
      "[PAGE]\r\n"
      "  Paper = letter\r\n"
      "orientation = Landscape\n"
      "margins = 1 2.5 3 4\n"
      "printer = Office Laser\n"
      "; another comment\n"
      "[font]\n"
      "name = Lucida Console\n"
      "size = fit\n"
      "min-size = 5\n"
      "max-size = 11.5\n"
      "[page-header]\n"
      "line = \"  Page [PAGE] of [PAGES]  \"\n"
      "line =\n"
      "[master-data]\n"
      "dataset = frDBDataSet\n"
      "line = a[[b]\n"
      "[page-footer]\n"
      "line = [DATE] [TIME]\n");
  EXPECT_EQ(t.paper, PaperSize::Letter);
  EXPECT_EQ(t.orientation, Orientation::Landscape);
  EXPECT_DOUBLE_EQ(t.margins.left, 1);
  EXPECT_DOUBLE_EQ(t.margins.top, 2.5);
  EXPECT_DOUBLE_EQ(t.margins.right, 3);
  EXPECT_DOUBLE_EQ(t.margins.bottom, 4);
  EXPECT_EQ(t.printer, "Office Laser");
  EXPECT_EQ(t.font.name, "Lucida Console");
  EXPECT_TRUE(t.font.fit);
  EXPECT_DOUBLE_EQ(t.font.min_size, 5);
  EXPECT_DOUBLE_EQ(t.font.max_size, 11.5);
  ASSERT_EQ(t.page_header.lines.size(), 2u);
  const BandText& header = t.page_header.lines[0];
  // The line splits into "  Page ", PAGE, " of ", PAGES and "  ". The quotes are not part of the
  // text; they keep the blanks at both ends from being trimmed.
  ASSERT_EQ(header.size(), 5u);
  EXPECT_EQ(header[0].text, "  Page ");
  EXPECT_TRUE(header[1].variable);
  EXPECT_EQ(header[1].text, "PAGE");
  EXPECT_EQ(header[4].text, "  ");
  EXPECT_TRUE(t.page_header.lines[1].empty()) << "an empty line is a blank line of the band";
  ASSERT_EQ(t.master_data.lines.size(), 1u);
  ASSERT_EQ(t.master_data.lines[0].size(), 1u);
  // "a[[b]" stays one literal piece: the doubled bracket opens no variable, so the "]" after b
  // closes none and is ordinary text.
  EXPECT_EQ(t.master_data.lines[0][0].text, "a[b]") << "[[ is a literal bracket";
  EXPECT_FALSE(t.master_data.lines[0][0].variable);
  EXPECT_EQ(t.page_footer.lines.size(), 1u);
}

struct BadTemplate {
  const char* text;
  int line;
  const char* reason;  // a piece of the reason
};

// Only TemplateError is caught. An exception of another type leaves the function and fails the
// whole test, and a text that parses without one is reported as a failure here.
void ExpectFault(const std::string& text, int line, const char* reason) {
  try {
    ParseTemplate(text);
    ADD_FAILURE() << "accepted: " << text;
  } catch (const TemplateError& e) {
    EXPECT_EQ(e.Line(), line) << text;
    EXPECT_NE(e.Reason().find(reason), std::string::npos) << text << " gave: " << e.Reason();
  }
}

TEST(Template, FaultsNameTheLine) {
  const std::string master = "[master-data]\ndataset = frDBDataSet\n";
  const BadTemplate cases[] = {
      {"[page]\npaper = A6\n", 2, "unknown paper"},
      {"[page]\norientation = sideways\n", 2, "portrait or landscape"},
      {"[page]\nmargins = 1 2 3\n", 2, "four numbers"},
      {"[page]\nmargins = 1 2 x 4\n", 2, "\"x\""},
      {"[page]\nmargins = 1 2 -3 4\n", 2, "\"-3\""},
      {"[page]\ncolour = red\n", 2, "unknown key \"colour\""},
      {"[font]\nsize = 0\n", 2, "font size"},
      {"[font]\nsize = big\n", 2, "font size"},
      {"[font]\nname =\n", 2, "font name"},
      {"[font]\nmin-size = 5\n", 2, "size = fit"},
      {"[font]\nsize = fit\nmin-size = 9\nmax-size = 8\n", 4, "larger than max-size"},
      {"[pages]\n", 1, "unknown section"},
      {"[page\n", 1, "must end with"},
      {"paper = A4\n", 1, "before the first"},
      {"[page]\njust words\n", 2, "key = value"},
      {"[page]\npaper = A4\npaper = A3\n", 3, "twice"},
      {"[page]\n[page]\n", 2, "twice"},
      {"[master-data]\ndataset = frDBDataSet\nline = [DATA\n", 3, "without \"]\""},
      {"[master-data]\ndataset = frDBDataSet\nline = []\n", 3, "empty variable"},
      {"[page-header]\nline = [A[B]\n", 2, "inside a variable"},
      {"[page-header]\ndataset = frDBDataSet\n", 2, "unknown key \"dataset\""},
      {"[page]\npaper = A4\n", 3, "no [master-data]"},
  };
  // Saved by an editor that writes the UTF-8 byte-order mark: the mark is no
  // part of line 1, and no line moves.
  for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
    for (const auto& c : cases) {
      // mark is a std::string, so this joins the two texts; the expected line is the same with and
      // without the mark.
      ExpectFault(mark + c.text, c.line, c.reason);
    }
  }
  // The counterpart to the faults: an empty page section and a master section that names only its
  // data set are enough.
  EXPECT_NO_THROW(ParseTemplate("[page]\n" + master)) << "the rest has defaults";
}

// A template with a Cyrillic comment and page header, in whatever encoding
// its texts are given.
std::string HeaderTemplate(const std::string& comment, const std::string& header) {
  return "# " + comment + "\r\n[page-header]\r\nline = \"  " + header +
         "\"\r\n[master-data]\r\ndataset = frDBDataSet\r\nline = [DATA]\r\n";
}

TEST(Template, TextsReadTheSameInEveryEncodingAnEditorSaves) {
  // Capital letters are UTF-8 lead bytes, yet a capitals-only Windows-1251
  // text is no valid UTF-8: it stays Windows-1251.
  const struct {
    // A plain literal holds bytes in the compiler's execution character set, so this test means
    // what it says only if that set is Windows-1251. The u8 literals are UTF-8 whatever the
    // setting.
    const char* in_1251;
    const char* in_utf8;
  } headers[] = {
      {"Остатки на складе № 1 — «Главный»", u8"Остатки на складе № 1 — «Главный»"},
      {"ИТОГО ПО СКЛАДУ", u8"ИТОГО ПО СКЛАДУ"},
  };
  // Why the capitals are a case of their own: in Windows-1251 "ИТ" is the bytes C8 D2. C8 would
  // open a two-byte UTF-8 character, but D2 is no continuation byte, so the text cannot be UTF-8.
  for (const auto& h : headers) {
    // As older editors save it, and as Notepad saves it today.
    const struct {
      const char* what;
      std::string bytes;
    } files[] = {
        {"Windows-1251", HeaderTemplate("Ведомость склада", h.in_1251)},
        {"UTF-8", HeaderTemplate(u8"Ведомость склада", h.in_utf8)},
        {"UTF-8 with the byte-order mark",
         "\xEF\xBB\xBF" + HeaderTemplate(u8"Ведомость склада", h.in_utf8)},
    };
    for (const auto& file : files) {
      const ReportTemplate t = ParseTemplate(file.bytes);
      ASSERT_EQ(t.page_header.lines.size(), 1u) << file.what;
      ASSERT_EQ(t.page_header.lines[0].size(), 1u) << file.what;
      // The expected text is the Windows-1251 one for all three files: whatever the file was saved
      // in, the parsed template holds its texts in that code page.
      EXPECT_EQ(t.page_header.lines[0][0].text, std::string("  ") + h.in_1251) << file.what;
      EXPECT_EQ(t.dataset, "frDBDataSet") << file.what;
    }
  }
}

TEST(Template, UtfEightThatCannotBeReadNamesTheLine) {
  const BadTemplate cases[] = {
      // Windows-1251 after the mark: the mark says UTF-8, the bytes are not.
      {"\xEF\xBB\xBF[page]\nprinter = Склад\n", 2, "not valid UTF-8"},
      {u8"[page-header]\nline = готово ✓\n", 2,
       "U+2713 cannot be written in the Windows code page"},
      {u8"\xEF\xBB\xBF# шаблон\n\n[page-header]\nline = 😀\n", 4, "U+1F600"},
      // No look-alike: ä is not printed as a.
      {u8"[page]\nprinter = Kässbohrer\n", 2, "U+00E4"},
  };
  for (const auto& c : cases) {
    ExpectFault(c.text, c.line, c.reason);
  }
}

TEST(Template, LoadFromFileNamesTheFileAndTheLine) {
  ReportRig rig({});
  const std::string folder = ApplicationFolder();
  try {
    rig.Load("[page]\npaper = A4\n\n[font]\nsize = huge\n", "broken.frf");
    ADD_FAILURE() << "a broken template was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Report template " + folder +
                               "broken.frf, line 5: \"huge\" is not a "
                               "font size in points from 1 to 200");
  }
  try {
    rig.Load(u8"\xEF\xBB\xBF[page]\nprinter = ✓\n", "tick.frf");
    ADD_FAILURE() << "a character outside the code page was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Report template " + folder +
                               "tick.frf, line 2: U+2713 cannot be written in the Windows code "
                               "page 1251");
  }
  try {
    rig.report.LoadFromFile(folder + "no such template.frf");
    ADD_FAILURE() << "a missing template was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot open the report template " + folder + "no such template.frf");
  }
  try {
    rig.Load("[master-data]\n\ndataset = frDataSet2\nline = [DATA]\n", "other_link.frf");
    ADD_FAILURE() << "a template over an unknown data-set link was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Report template " + folder +
                               "other_link.frf, line 3: there is no data-set link named "
                               "\"frDataSet2\"");
  }
  // After four failed loads the report has no template, and PrepareReport answers this with false
  // instead of an exception.
  EXPECT_FALSE(rig.report.PrepareReport()) << "nothing was loaded, so nothing is prepared";
}
