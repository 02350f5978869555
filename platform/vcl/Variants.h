// Variant: the value a report variable takes; empty until something is
// assigned. Only text values are needed.
#pragma once

#include <string>

class Variant {
 public:
  Variant() = default;
  Variant& operator=(std::string text) {
    text_ = std::move(text);
    empty_ = false;
    return *this;
  }
  bool IsEmpty() const { return empty_; }
  // The text; "" when empty.
  const std::string& AsString() const { return text_; }

 private:
  bool empty_ = true;
  std::string text_;
};
