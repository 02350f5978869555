// TIniFile over the system's profile functions. Every call goes to the file
// itself; nothing is cached here.
#include "IniFiles.h"

#include <windows.h>

#include <vector>

#include "SysUtils.h"

namespace {

// The profile functions cut a value to fit; 2047 bytes and the NUL.
const DWORD ValueBufferSize = 2048;

}  // namespace

std::string TIniFile::ReadString(const std::string& section,
                                 const std::string& key,
                                 const std::string& def) const {
  std::vector<char> buffer(ValueBufferSize);
  const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), def.c_str(),
                                                buffer.data(), ValueBufferSize, path_.c_str());
  return std::string(buffer.data(), length < ValueBufferSize ? length : ValueBufferSize - 1);
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
  return StrToIntDef(ReadString(section, key, ""), def);
}

void TIniFile::WriteString(const std::string& section,
                           const std::string& key,
                           const std::string& value) {
  if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path_.c_str())) {
    throw Exception("Unable to write to " + path_);
  }
}
