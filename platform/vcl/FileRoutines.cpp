// File routines of the class library, over the Win32 file API.
#include <windows.h>

#include <algorithm>

#include "FileHandle.h"
#include "SysUtils.h"

std::string ApplicationExeName() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::string ApplicationFolder() {
  return ExtractFilePath(ApplicationExeName());
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadFileBytes(const std::string& path, FileIdentity* identity) {
  // Sharing read only: a writer that still holds the file makes this fail,
  // and nobody can start writing while it is read.
  vcl::FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen()) {
    throw EFOpenError("Cannot open file " + path);
  }
  // Nobody can write the file while it is open here, so this is the file
  // whose bytes are read below.
  if (identity && !file.Identity(*identity)) {
    throw Exception("Cannot read file " + path);
  }
  // Read in place, into a text of the file's size: growing a text piece by
  // piece would copy it again and again and hold two copies at each step.
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0) {
    throw Exception("Cannot read file " + path);
  }
  std::string text(static_cast<size_t>(size.QuadPart), '\0');
  size_t have = 0;
  for (;;) {
    char spare[4096];
    // Anything beyond the size the file had when it was opened goes through
    // the spare buffer.
    const bool in_place = have < text.size();
    char* into = in_place ? &text[have] : spare;
    const DWORD room = in_place ? static_cast<DWORD>(std::min<size_t>(text.size() - have, 1 << 24))
                                : static_cast<DWORD>(sizeof spare);
    DWORD read = 0;
    if (!ReadFile(file.Get(), into, room, &read, nullptr)) {
      throw Exception("Cannot read file " + path);
    }
    if (read == 0) {
      break;
    }
    if (in_place) {
      have += read;
    } else {
      text.append(spare, read);
      have = text.size();
    }
  }
  text.resize(have);
  return text;
}
