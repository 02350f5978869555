// Loading a string list from a text file and splitting a text into lines.
#include "Classes.h"
#include "SysUtils.h"

void TStringList::LoadFromFile(const std::string& path, FileIdentity* read) {
  SetText(ReadFileBytes(path, read));
}

void TStringList::SetText(const std::string& text) {
  lines_.clear();
  // Everything from the first NUL on is not text.
  const size_t nul = text.find('\0');
  const size_t end = nul == std::string::npos ? text.size() : nul;
  size_t at = 0;
  while (at < end) {
    size_t stop = at;
    while (stop < end && text[stop] != '\r' && text[stop] != '\n') {
      ++stop;
    }
    lines_.push_back(text.substr(at, stop - at));
    at = stop;
    if (at < end && text[at] == '\r') {
      ++at;
    }
    if (at < end && text[at] == '\n') {
      ++at;
    }
  }
}
