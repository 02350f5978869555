// Form descriptions: reading their text and applying it to a form. Nothing
// here needs a window.
#include <gtest/gtest.h>

#include "Controls.h"
#include "FormLayout.h"
#include "SysUtils.h"
#include "TestForms.h"

using vcl::LayoutObject;
using vcl::LayoutValue;
using vcl::ParseLayout;

namespace {

// Turns a parse into a string that can be compared: the exception's message, or a fixed text when
// nothing was thrown. A bad description that is accepted then shows up as an ordinary mismatch in
// the tables below.
std::string FailureOf(const std::string& text) {
  try {
    ParseLayout(text, "TEST");
  } catch (const Exception& e) {
    return e.Message();
  }
  return "no failure";
}

// Parsing happens inside the same try block, so a mistake in a case's syntax would also appear as
// a message and not match the expected one.
std::string ApplyFailureOf(TForm& form, const std::string& text) {
  try {
    vcl::ApplyLayout(form, ParseLayout(text, "TEST"), "TEST");
  } catch (const Exception& e) {
    return e.Message();
  }
  return "no failure";
}

}  // namespace

TEST(LayoutText, ReadsEveryKindOfValueAndNestedObjects) {
  const LayoutObject root = ParseLayout(
      "// a comment\n"
      "object F: TF\n"
      "  Caption = 'Мама ''мыла'' раму '  // after a value\n"
      "  Width = -11\n"
      "  Style = bsSingle\n"
      "  Icons = [biSystemMenu, biMinimize]\n"
      "  Empty = []\n"
      "  Lines.Strings = (\n"
      "    'first '\n"
      "    ''\n"
      "    'third')\n"
      "  object Inner: TInner\n"
      "    Font.Style = [fsBold]\n"
      "  end\n"
      "end\n",
      "TEST");
  EXPECT_EQ(root.name, "F");
  EXPECT_EQ(root.class_name, "TF");
  // Fatal, because the properties are read by position below.
  ASSERT_EQ(root.properties.size(), 6u);
  // A doubled quote inside a text stands for one quote, and the blank before the closing quote is
  // kept.
  EXPECT_EQ(root.properties[0].value.AsText(), "Мама 'мыла' раму ");
  EXPECT_EQ(root.properties[0].line, 3);
  EXPECT_EQ(root.properties[1].value.AsInteger(), -11);
  EXPECT_EQ(root.properties[2].value.AsIdentifier(), "bsSingle");
  EXPECT_TRUE(root.properties[3].value.Contains("biMinimize"));
  EXPECT_FALSE(root.properties[3].value.Contains("biMaximize"));
  EXPECT_TRUE(root.properties[4].value.AsSet().empty());
  // The dotted name is kept whole as one property name and is not split into an object and its
  // member.
  EXPECT_EQ(root.properties[5].name, "Lines.Strings");
  // The empty text in the middle stays as an entry of its own, so the list has three entries, not
  // two.
  EXPECT_EQ(root.properties[5].value.AsList(), (std::vector<std::string>{"first ", "", "third"}));
  ASSERT_EQ(root.children.size(), 1u);
  EXPECT_EQ(root.children[0].name, "Inner");
  EXPECT_EQ(root.children[0].line, 12);
  EXPECT_TRUE(root.children[0].properties[0].value.Contains("fsBold"));
}

TEST(LayoutText, MalformedTextNamesItsLine) {
  struct Case {
    const char* text;
    const char* failure;
  };
  const Case cases[] = {
      {"object F: TF\n  Caption = 'open\nend\n", "TEST, line 2: text not closed on its line"},
      {"object F: TF\n  Width 12\nend\n", "TEST, line 2: expected '='"},
      {"object F: TF\n  Width = 12\n", "TEST, line 3: object F has no end"},
      {"object F TF\nend\n", "TEST, line 1: expected ':'"},
      {"object F: TF\nend\nend\n", "TEST, line 3: text after the final end"},
      {"form F: TF\nend\n", "TEST, line 1: expected 'object'"},
      {"object F: TF\n  Width = 1234567890\nend\n",
       "TEST, line 2: expected a number of at most 9 digits"},
      {"object F: TF\n  Icons = [a b]\nend\n", "TEST, line 2: expected ','"},
      {"object F: TF\n  Width = =\nend\n", "TEST, line 2: expected a value"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureOf(c.text), c.failure) << c.text;
  }
}

TEST(LayoutText, ValueOfTheWrongKindIsRefused) {
  // The values are built by hand, so these checks depend only on the kind and text set here, not
  // on the parser.
  LayoutValue number;
  number.kind = LayoutValue::kNumber;
  EXPECT_THROW(number.AsText(), Exception);
  LayoutValue word;
  word.kind = LayoutValue::kIdentifier;
  // A valid identifier, but not one of the two words that AsBoolean takes.
  word.text = "Yes";
  EXPECT_THROW(word.AsBoolean(), Exception) << "only True and False";
  EXPECT_THROW(word.AsInteger(), Exception);
}

TEST(LayoutApplying, SetsTheFormAndItsComponentsByName) {
  // Nothing but the constructor runs before the checks, so every value below has been set by the
  // time it returns.
  TTestForm form(nullptr);
  EXPECT_EQ(form.Caption(), "Тестовая форма");
  EXPECT_EQ(form.ClientWidth(), 200);
  EXPECT_EQ(form.ClientHeight(), 100);
  EXPECT_EQ(form.ActiveControl(), &form.Button2);
  EXPECT_EQ(form.Button1.Caption(), "Первая");
  EXPECT_EQ(form.Button1.Left(), 8);
  EXPECT_EQ(form.Button2.Top(), 40);
  EXPECT_EQ(form.Button2.TabOrder(), 1);
  // Second is a member of the form although its description sits inside the menu's: nested
  // components are still found by name on the form.
  EXPECT_EQ(form.Second.Caption(), "Второй") << "nested in the menu";
  // Checked last, so it covers the reading of the properties above as well as the constructor:
  // none of them made a window.
  EXPECT_FALSE(form.HandleAllocated());
}

TEST(LayoutApplying, MistakesInADescriptionStopTheForm) {
  struct Case {
    const char* text;
    const char* failure;
  };
  const Case cases[] = {
      {"object TestForm: TOther\nend\n", "TEST, line 1: TestForm is a TTestForm, not a TOther"},
      {"object TestForm: TTestForm\n  Colour = 1\nend\n",
       "TEST, line 2: TestForm has no property Colour"},
      {"object TestForm: TTestForm\n  object Button9: TButton\n  end\nend\n",
       "TEST, line 2: TestForm has no component Button9"},
      {"object TestForm: TTestForm\n  object Button1: TLabel\n  end\nend\n",
       "TEST, line 2: Button1 is a TButton, not a TLabel"},
      {"object TestForm: TTestForm\n  object Button1: TButton\n    Left = 'x'\n  end\nend\n",
       "TEST, line 3: Button1.Left: expected a number, found a text"},
      {"object TestForm: TTestForm\n  BorderStyle = bsRound\nend\n",
       "TEST, line 2: TestForm.BorderStyle: unknown border style bsRound"},
      {"object TestForm: TTestForm\n  ActiveControl = Menu\nend\n",
       "TEST, line 2: TestForm.ActiveControl: no control Menu"},
  };
  for (const Case& c : cases) {
    // Each case gets a new form, so nothing that an earlier description set before it failed can
    // affect the next one.
    TTestForm form(nullptr);
    EXPECT_EQ(ApplyFailureOf(form, c.text), c.failure) << c.text;
  }
}

TEST(LayoutApplying, AFormWithoutDescriptionCannotBeMade) {
  class TNoSuchForm : public TForm {
   public:
    // The layout is read in the constructor, so a missing description comes out as an exception
    // from the declaration below and no form object exists afterwards.
    TNoSuchForm() : TForm(nullptr, "NoSuchForm") { ReadLayout(); }
  };
  try {
    TNoSuchForm form;
    FAIL() << "made without a description";
  } catch (const Exception& e) {
    // The resource is looked up under the form's name in capitals, which is how the message shows
    // it.
    EXPECT_EQ(e.Message(), "Resource NOSUCHFORM not found");
  }
}
