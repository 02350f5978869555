// Form descriptions: the text that says how a form and its components look.
// Each form's description is compiled into the program as an RCDATA resource
// named after the form (MAINFORM for the form named MainForm), in the ANSI
// code page. Its shape:
//
//   object MainForm: TMainForm
//     Caption = '-'
//     ClientWidth = 279
//     BorderIcons = [biSystemMenu]
//     object Label6: TLabel
//       Caption = 'Vorta v1.0'
//       Font.Style = [fsBold]
//     end
//     object Memo1: TMemo
//       Lines.Strings = (
//         'a line that ends with a blank '
//         'the next line')
//     end
//   end
//
// Values are integers, 'texts' (two quotes stand for one), identifiers
// (True, bsSingle), sets of identifiers [a, b] and lists of texts ( ... ).
// "//" starts a comment that runs to the end of the line. An object names a
// component of the object around it and its class; every property that the
// description names must be one that the component knows, so a typing error
// in a description stops the form from being built instead of being ignored.
#pragma once

#include <string>
#include <vector>

class TComponent;

namespace vcl {

struct LayoutValue {
  enum Kind { kNumber, kText, kIdentifier, kSet, kList };
  Kind kind = kNumber;
  int number = 0;
  std::string text;                // a text or an identifier
  std::vector<std::string> items;  // the members of a set or the texts of a list

  // Each raises Exception naming what was expected when the value is of
  // another kind.
  int AsInteger() const;
  bool AsBoolean() const;  // True or False
  const std::string& AsText() const;
  const std::string& AsIdentifier() const;
  const std::vector<std::string>& AsSet() const;
  const std::vector<std::string>& AsList() const;
  bool Contains(const std::string& member) const;  // of a set
};

struct LayoutProperty {
  std::string name;
  LayoutValue value;
  int line = 0;
};

struct LayoutObject {
  std::string name;
  std::string class_name;
  int line = 0;
  std::vector<LayoutProperty> properties;
  std::vector<LayoutObject> children;
};

// A component that a form description can set up.
class LayoutTarget {
 public:
  virtual ~LayoutTarget() = default;
  // The class name that the description gives for this component.
  virtual std::string ClassName() const = 0;
  // Applies one property; false when the component has no property of that
  // name. Raises Exception when the value does not fit.
  virtual bool SetProperty(const std::string& name, const LayoutValue& value) = 0;
};

// Raises Exception("<source>, line N: ...") on a malformed description.
LayoutObject ParseLayout(const std::string& text, const std::string& source);

// The RCDATA resource of that name from the program's own module; raises
// Exception("Resource <name> not found") when there is none.
std::string LoadLayoutResource(const std::string& name);

// Applies `object` to `root` (which must be a LayoutTarget) and each nested
// object to the component of that name owned by the component around it.
// Raises Exception("<source>, line N: ...") for an unknown component, a
// class name that does not match, or a property that cannot be applied.
void ApplyLayout(TComponent& root, const LayoutObject& object, const std::string& source);

}  // namespace vcl
