// Loading a string list from a text file and splitting a text into lines.
#include <windows.h>

#include "Classes.h"
#include "SysUtils.h"

namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (IsOpen()) {
      CloseHandle(handle_);
    }
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

void TStringList::LoadFromFile(const std::string& path) {
  // Sharing read only: a writer that still holds the file makes this fail,
  // and nobody can start writing while it is read.
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen()) {
    throw EFOpenError("Cannot open file " + path);
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr)) {
      throw Exception("Cannot read file " + path);
    }
    if (read == 0) {
      break;
    }
    text.append(buffer, read);
  }
  SetText(text);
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
