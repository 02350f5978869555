// UTF-8 templates: the system's own conversions, so that a template reads as
// the rest of Windows reads the same file. Text is handled a line at a time
// where a fault must be named, which keeps every line's number as it is in
// the file: a line break is the same byte in both encodings.
#include "TemplateEncoding.h"

#include <windows.h>

#include <cstdio>

#include "Template.h"

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

bool HasByteAbove127(const std::string& s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) > 127) {
      return true;
    }
  }
  return false;
}

// False when `utf8` is not valid UTF-8.
bool Utf8ToWide(const std::string& utf8, std::wstring& wide) {
  wide.clear();
  if (utf8.empty()) {
    return true;
  }
  const int size = static_cast<int>(utf8.size());
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) {
    return false;
  }
  wide.resize(static_cast<size_t>(length));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, &wide[0], length) ==
         length;
}

// False when a character has no place in the ANSI code page. No best fit:
// a character is never printed as another one that merely looks like it.
bool WideToAnsi(const wchar_t* wide, int length, std::string& ansi) {
  ansi.clear();
  if (length == 0) {
    return true;
  }
  const int size =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) {
    return false;
  }
  ansi.resize(static_cast<size_t>(size));
  BOOL lost = FALSE;
  const int written = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, &ansi[0],
                                          size, nullptr, &lost);
  return written == size && !lost;
}

// "U+2713" for the first character of `line` that the ANSI code page lacks.
std::string FirstLostCharacter(const std::wstring& line) {
  std::string ignored;
  for (size_t i = 0; i < line.size(); ++i) {
    const bool pair =
        i + 1 < line.size() && IS_HIGH_SURROGATE(line[i]) && IS_LOW_SURROGATE(line[i + 1]);
    const int units = pair ? 2 : 1;
    if (!WideToAnsi(line.data() + i, units, ignored)) {
      const unsigned code = pair ? 0x10000u + ((line[i] - 0xD800u) << 10) + (line[i + 1] - 0xDC00u)
                                 : static_cast<unsigned>(line[i]);
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", code);
      return name;
    }
    i += static_cast<size_t>(units - 1);
  }
  return "a character";
}

std::string Utf8ToAnsi(const std::string& text) {
  std::string ansi;
  ansi.reserve(text.size());
  int line_no = 0;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    const bool last = end == std::string::npos;
    if (last) {
      end = text.size();
    }
    ++line_no;
    const std::string line = text.substr(at, end - at);
    std::wstring wide;
    std::string converted;
    if (!Utf8ToWide(line, wide)) {
      throw TemplateError(line_no,
                          "the file begins with the UTF-8 byte-order mark, but this line is not "
                          "valid UTF-8");
    }
    if (!WideToAnsi(wide.data(), static_cast<int>(wide.size()), converted)) {
      throw TemplateError(line_no, FirstLostCharacter(wide) +
                                       " cannot be written in the Windows code page " +
                                       std::to_string(GetACP()));
    }
    ansi += converted;
    if (!last) {
      ansi += '\n';
    }
    at = end + 1;
  }
  return ansi;
}

}  // namespace

std::string TemplateTextInAnsi(const std::string& bytes) {
  const bool marked = bytes.compare(0, 3, kByteOrderMark) == 0;
  const std::string text = marked ? bytes.substr(3) : bytes;
  if (!HasByteAbove127(text)) {
    return text;
  }
  std::wstring whole;
  if (!marked && !Utf8ToWide(text, whole)) {
    return text;
  }
  return Utf8ToAnsi(text);
}
