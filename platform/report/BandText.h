// The text of a band line: literal pieces and the names written in brackets
// ([DATA], [PAGE]). "[[" stands for a literal "[".
#pragma once

#include <string>
#include <vector>

struct TextPiece {
  bool variable = false;
  std::string text;  // the literal text, or the variable's name
};

using BandText = std::vector<TextPiece>;

// Raises std::invalid_argument with a short reason when a bracket is not
// closed or a name is empty.
BandText ParseBandText(const std::string& source);
