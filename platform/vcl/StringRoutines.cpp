// String routines of the class library.
#include "SysUtils.h"

// These helpers work byte by byte and return new values without changing their arguments. Pos adds
// 1 to the zero-based find result, which leaves 0 free to mean "absent".
int Pos(const std::string& sub, const std::string& s) {
  if (sub.empty()) {
    return 0;
  }
  const auto at = s.find(sub);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::string Trim(const std::string& s) {
  size_t first = 0;
  size_t last = s.size();
  // Where char is signed, bytes from 0x80 up would be negative and count as blanks without the
  // cast.
  while (first < last && static_cast<unsigned char>(s[first]) <= 0x20) {
    ++first;
  }
  while (last > first && static_cast<unsigned char>(s[last - 1]) <= 0x20) {
    --last;
  }
  return s.substr(first, last - first);
}

std::string UpperCase(const std::string& s) {
  std::string result = s;
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return result;
}

std::string IncludeTrailingBackslash(const std::string& s) {
  if (!s.empty() && s.back() == '\\') {
    return s;
  }
  return s + '\\';
}

std::string ExtractFilePath(const std::string& path) {
  // A slash does not separate here, though it does in ExtractFileName: "C:/a.exe" gives "C:" here
  // and "a.exe" there.
  const auto at = path.find_last_of("\\:");
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string ExtractFileName(const std::string& path) {
  const auto at = path.find_last_of("\\/:");
  return at == std::string::npos ? path : path.substr(at + 1);
}

std::string ExtractFileDir(const std::string& path) {
  std::string dir = ExtractFilePath(path);
  // The size test also keeps a lone backslash, so "\a.exe" gives "\".
  if (dir.size() >= 2 && dir.back() == '\\' && dir[dir.size() - 2] != ':' &&
      dir[dir.size() - 2] != '\\') {
    dir.pop_back();
  }
  return dir;
}
