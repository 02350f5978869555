// Band line syntax.
#include "BandText.h"

#include <stdexcept>

// Splits a band line into pieces in source order, true marking a variable name and false literal
// text: "Sum: [Total]" gives "Sum: " and then the variable Total. "[[" stands for one literal
// bracket, and a "]" outside a name is plain text. Malformed brackets raise invalid_argument.
BandText ParseBandText(const std::string& source) {
  BandText pieces;
  std::string literal;
  size_t i = 0;
  while (i < source.size()) {
    const char c = source[i];
    if (c != '[') {
      literal += c;
      ++i;
      continue;
    }
    if (i + 1 < source.size() && source[i + 1] == '[') {
      literal += '[';
      i += 2;
      continue;
    }
    const size_t close = source.find(']', i + 1);
    if (close == std::string::npos) {
      throw std::invalid_argument("\"[\" without \"]\"");
    }
    std::string name = source.substr(i + 1, close - i - 1);
    if (name.empty()) {
      throw std::invalid_argument("empty variable name \"[]\"");
    }
    // Catches "[a[b]", where the search for "]" would otherwise yield the name "a[b".
    if (name.find('[') != std::string::npos) {
      throw std::invalid_argument("\"[\" inside a variable name");
    }
    if (!literal.empty()) {
      pieces.push_back({false, std::move(literal)});
      literal.clear();
    }
    pieces.push_back({true, std::move(name)});
    i = close + 1;
  }
  if (!literal.empty()) {
    pieces.push_back({false, std::move(literal)});
  }
  return pieces;
}
