// Loading a string list from a text file and splitting a text into lines.
#include "Classes.h"
#include "SysUtils.h"

namespace {

// Calls `line(offset, length)` for each line of text[0, end).
template <class Line>
void SplitLines(const std::string& text, size_t end, Line line) {
  size_t at = 0;
  while (at < end) {
    size_t stop = at;
    while (stop < end && text[stop] != '\r' && text[stop] != '\n') {
      ++stop;
    }
    line(at, stop - at);
    at = stop;
    if (at < end && text[at] == '\r') {
      ++at;
    }
    if (at < end && text[at] == '\n') {
      ++at;
    }
  }
}

}  // namespace

void TStringList::LoadFromFile(const std::string& path, FileIdentity* read) {
  SetText(ReadFileBytes(path, read));
}

void TStringList::SetText(std::string text) {
  // Everything from the first NUL on is not text.
  const size_t nul = text.find('\0');
  const size_t end = nul == std::string::npos ? text.size() : nul;
  size_t count = 0;
  SplitLines(text, end, [&](size_t, size_t) { ++count; });
  std::vector<Line> lines;
  lines.reserve(count);
  SplitLines(text, end, [&](size_t offset, size_t length) { lines.push_back({offset, length}); });
  text.resize(end);
  text_ = std::move(text);
  lines_ = std::move(lines);
}

std::string TStringList::operator[](int index) const {
  const Line& line = lines_.at(static_cast<size_t>(index));
  return text_.substr(line.offset, line.length);
}

void TStringList::Add(const std::string& line) {
  lines_.push_back({text_.size(), line.size()});
  text_ += line;
}

void TStringList::Clear() {
  text_.clear();
  lines_.clear();
}
