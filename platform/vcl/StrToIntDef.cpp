// The integer rule of the class library's text-to-number conversion.
#include <cstdint>

#include "IniFiles.h"

namespace {

// Converts text in two stages: StrToIntDef skips blanks and picks base and limit from the prefix
// or sign, then ReadDigits gathers the rest in 64 bits. HexDigit serves both bases, so ReadDigits
// must refuse digits not below the base.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

// Digits from `at` to the end, none missing, each below `base`; false when
// there are none or the value passes `limit`.
bool ReadDigits(const std::string& text, size_t at, int base, uint64_t limit, uint64_t& value) {
  if (at >= text.size()) {
    return false;
  }
  value = 0;
  for (; at < text.size(); ++at) {
    const int digit = HexDigit(text[at]);
    if (digit < 0 || digit >= base) {
      return false;
    }
    value = value * base + digit;
    // Checked after each digit, the value never exceeds 32 bits before the next multiplication, so
    // even very long input cannot wrap round.
    if (value > limit) {
      return false;
    }
  }
  return true;
}

}  // namespace

int StrToIntDef(const std::string& text, int def) {
  size_t at = text.find_first_not_of(' ');
  if (at == std::string::npos) {
    return def;
  }
  uint64_t value = 0;
  if (text[at] == '$' || text[at] == 'x' || text[at] == 'X') {
    // "$FFFFFFFF" gives -1; "$" alone gives `def`.
    return ReadDigits(text, at + 1, 16, 0xFFFFFFFFu, value)
               ? static_cast<int32_t>(static_cast<uint32_t>(value))
               : def;
  }
  if (text[at] == '0' && at + 1 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
    return ReadDigits(text, at + 2, 16, 0xFFFFFFFFu, value)
               ? static_cast<int32_t>(static_cast<uint32_t>(value))
               : def;
  }
  bool negative = false;
  if (text[at] == '+' || text[at] == '-') {
    negative = text[at] == '-';
    ++at;
  }
  const uint64_t limit = negative ? 2147483648u : 2147483647u;
  if (!ReadDigits(text, at, 10, limit, value)) {
    return def;
  }
  // Negating as unsigned avoids signed overflow for -2147483648, whose magnitude does not fit an
  // int.
  return negative ? static_cast<int32_t>(0 - static_cast<uint32_t>(value))
                  : static_cast<int32_t>(value);
}
