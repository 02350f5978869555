// Reading form descriptions and applying them to components.
#include "FormLayout.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "Classes.h"
#include "SysUtils.h"

namespace vcl {

namespace {

// Turns the text of a form description into a tree of LayoutObject values and then sets up live
// components from that tree. LoadLayoutResource fetches the text, ParseLayout runs one Parser over
// it from start to end, and ApplyLayout walks the finished tree beside the component tree. Values
// are checked in two stages: the parser fixes only their kind, and the As... accessors check that
// kind when a component reads the value. Failures are raised as Exception, and a syntax error in
// the text surfaces before a component has been touched.
const char* KindName(LayoutValue::Kind kind) {
  switch (kind) {
    case LayoutValue::kNumber:
      return "a number";
    case LayoutValue::kText:
      return "a text";
    case LayoutValue::kIdentifier:
      return "an identifier";
    case LayoutValue::kSet:
      return "a set";
    case LayoutValue::kList:
      return "a list of texts";
  }
  return "a value";
}

void Expect(const LayoutValue& value, LayoutValue::Kind kind) {
  if (value.kind != kind) {
    throw Exception(std::string("expected ") + KindName(kind) + ", found " + KindName(value.kind));
  }
}

// The cast matters for ANSI bytes above 127: where char is signed they are negative, and
// std::isalpha is undefined for such values.
bool IsIdentifierStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

// The dot counts as part of a name, so Font.Style or Lines.Strings is read as one property name
// and reaches SetProperty whole.
bool IsIdentifierPart(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// A recursive-descent reader over the description's bytes.
class Parser {
 public:
  Parser(const std::string& text, const std::string& source) : text_(text), source_(source) {}

  LayoutObject ReadDocument() {
    SkipBlanks();
    LayoutObject root = ReadObject();
    SkipBlanks();
    if (pos_ < text_.size()) {
      Fail("text after the final end");
    }
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw Exception(source_ + ", line " + std::to_string(line_) + ": " + what);
  }

  // This is the one place that counts lines. A comment is skipped up to its newline but not past
  // it, so the next round of the loop counts that newline.
  void SkipBlanks() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
        while (pos_ < text_.size() && text_[pos_] != '\n') {
          ++pos_;
        }
      } else {
        break;
      }
    }
  }

  // Skips blanks whatever the answer, but leaves the character itself unread; callers step over it
  // themselves.
  bool AtChar(char c) {
    SkipBlanks();
    return pos_ < text_.size() && text_[pos_] == c;
  }

  void ExpectChar(char c) {
    if (!AtChar(c)) {
      Fail(std::string("expected '") + c + "'");
    }
    ++pos_;
  }

  std::string ReadIdentifier() {
    SkipBlanks();
    if (pos_ >= text_.size() || !IsIdentifierStart(text_[pos_])) {
      Fail("expected a name");
    }
    const size_t start = pos_;
    while (pos_ < text_.size() && IsIdentifierPart(text_[pos_])) {
      ++pos_;
    }
    return text_.substr(start, pos_ - start);
  }

  // Blanks are skipped only before the opening quote; after it each byte is kept. A doubled quote
  // gives one quote and reading goes on, so 'it''s' yields it's, while a quote followed by
  // anything else ends the text.
  std::string ReadText() {
    ExpectChar('\'');
    std::string result;
    for (;;) {
      if (pos_ >= text_.size() || text_[pos_] == '\n') {
        Fail("text not closed on its line");
      }
      const char c = text_[pos_++];
      if (c != '\'') {
        result += c;
      } else if (pos_ < text_.size() && text_[pos_] == '\'') {
        result += '\'';
        ++pos_;
      } else {
        return result;
      }
    }
  }

  int ReadNumber() {
    SkipBlanks();
    const size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') {
      ++pos_;
    }
    const size_t digits = pos_;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      ++pos_;
    }
    // A lone minus has no digits and fails here. Nine digits at most keep the value within a
    // 32-bit int (999999999 is below 2147483647), so std::stoi cannot overflow.
    if (pos_ == digits || pos_ - digits > 9) {
      Fail("expected a number of at most 9 digits");
    }
    return std::stoi(text_.substr(start, pos_ - start));
  }

  LayoutValue ReadValue() {
    LayoutValue value;
    SkipBlanks();
    if (pos_ >= text_.size()) {
      Fail("expected a value");
    }
    // The first character alone decides the kind. It is only looked at, because ReadText,
    // ReadNumber and ReadIdentifier each read their value from its beginning.
    const char c = text_[pos_];
    if (c == '\'') {
      value.kind = LayoutValue::kText;
      value.text = ReadText();
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      value.kind = LayoutValue::kNumber;
      value.number = ReadNumber();
    } else if (c == '[') {
      value.kind = LayoutValue::kSet;
      ++pos_;
      while (!AtChar(']')) {
        // A comma is required before each member but the first, so [] is an empty set and [a, b]
        // has two members, while [a,] fails because a name must follow the comma. The texts of a
        // list have no separators.
        if (!value.items.empty()) {
          ExpectChar(',');
        }
        value.items.push_back(ReadIdentifier());
      }
      ++pos_;
    } else if (c == '(') {
      value.kind = LayoutValue::kList;
      ++pos_;
      while (!AtChar(')')) {
        value.items.push_back(ReadText());
      }
      ++pos_;
    } else if (IsIdentifierStart(c)) {
      value.kind = LayoutValue::kIdentifier;
      value.text = ReadIdentifier();
    } else {
      Fail("expected a value");
    }
    return value;
  }

  // Reads one object with everything nested in it, up to and including its own end. Properties and
  // children go into separate vectors, so each keeps its own order but not how the two were
  // interleaved.
  LayoutObject ReadObject() {
    LayoutObject object;
    if (ReadIdentifier() != "object") {
      Fail("expected 'object'");
    }
    object.line = line_;
    object.name = ReadIdentifier();
    ExpectChar(':');
    object.class_name = ReadIdentifier();
    for (;;) {
      SkipBlanks();
      if (pos_ >= text_.size()) {
        Fail("object " + object.name + " has no end");
      }
      // The word that follows may be end, object or a property name, and that is known only after
      // reading it. For object the position and the line go back together, since the nested
      // ReadObject expects to read that word itself.
      const size_t mark = pos_;
      const int mark_line = line_;
      const std::string word = ReadIdentifier();
      if (word == "end") {
        return object;
      }
      if (word == "object") {
        pos_ = mark;
        line_ = mark_line;
        object.children.push_back(ReadObject());
        continue;
      }
      LayoutProperty property;
      property.name = word;
      property.line = line_;
      ExpectChar('=');
      property.value = ReadValue();
      object.properties.push_back(std::move(property));
    }
  }

  // Both are references, so the strings must outlive the parser; ParseLayout uses it up within a
  // single expression.
  const std::string& text_;
  const std::string& source_;
  size_t pos_ = 0;
  int line_ = 1;
};

std::string At(const std::string& source, int line) {
  return source + ", line " + std::to_string(line) + ": ";
}

}  // namespace

int LayoutValue::AsInteger() const {
  Expect(*this, kNumber);
  return number;
}

// The comparison is case-sensitive: true or TRUE raises an exception like any other identifier.
bool LayoutValue::AsBoolean() const {
  Expect(*this, kIdentifier);
  if (text == "True") {
    return true;
  }
  if (text == "False") {
    return false;
  }
  throw Exception("expected True or False, found " + text);
}

const std::string& LayoutValue::AsText() const {
  Expect(*this, kText);
  return text;
}

const std::string& LayoutValue::AsIdentifier() const {
  Expect(*this, kIdentifier);
  return text;
}

const std::vector<std::string>& LayoutValue::AsSet() const {
  Expect(*this, kSet);
  return items;
}

const std::vector<std::string>& LayoutValue::AsList() const {
  Expect(*this, kList);
  return items;
}

// Going through AsSet makes a value of another kind raise an exception instead of counting as a
// set without the member.
bool LayoutValue::Contains(const std::string& member) const {
  const auto& members = AsSet();
  return std::find(members.begin(), members.end(), member) != members.end();
}

LayoutObject ParseLayout(const std::string& text, const std::string& source) {
  return Parser(text, source).ReadDocument();
}

std::string LoadLayoutResource(const std::string& name) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  // Each step passes a null on to the next, so the single check below covers a failed find, load
  // or lock. The length comes from SizeofResource because resource data need not end in a zero
  // byte.
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) {
    throw Exception("Resource " + name + " not found");
  }
  // Resources are mapped with the module and are never freed.
  return std::string(static_cast<const char*>(bytes), SizeofResource(module, found));
}

void ApplyLayout(TComponent& root, const LayoutObject& object, const std::string& source) {
  // TComponent and LayoutTarget are unrelated bases, so the cast goes across the object and gives
  // null for a component that does not implement LayoutTarget.
  auto* target = dynamic_cast<LayoutTarget*>(&root);
  if (!target) {
    throw Exception(At(source, object.line) + object.name + " cannot be described");
  }
  if (target->ClassName() != object.class_name) {
    throw Exception(At(source, object.line) + object.name + " is a " + target->ClassName() +
                    ", not a " + object.class_name);
  }
  // An object's own properties are applied before its children, in the order of the description.
  // An exception part way leaves the earlier ones applied.
  for (const LayoutProperty& property : object.properties) {
    bool known = false;
    // Only SetProperty is guarded, to put source, line and property name before a message such as
    // "expected a number, found a text". The recursion below stays outside, so a child's error is
    // not prefixed again by each parent.
    try {
      known = target->SetProperty(property.name, property.value);
    } catch (const Exception& e) {
      throw Exception(At(source, property.line) + object.name + "." + property.name + ": " +
                      e.Message());
    }
    if (!known) {
      throw Exception(At(source, property.line) + object.name + " has no property " +
                      property.name);
    }
  }
  for (const LayoutObject& child : object.children) {
    TComponent* component = root.FindComponent(child.name);
    if (!component) {
      throw Exception(At(source, child.line) + object.name + " has no component " + child.name);
    }
    ApplyLayout(*component, child, source);
  }
}

}  // namespace vcl
