// Small file helpers for tests: a fresh temporary folder that is removed with
// its contents, whole-file reads and writes as raw bytes, removing what a
// test left at a path, and the test program's own folder.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

// The folder of the running test program, with a trailing backslash.
inline std::string TestProgramFolder() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

inline bool PathExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The file's bytes; throws when it cannot be read.
inline std::string ReadBytes(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    throw std::runtime_error("cannot open " + path);
  }
  std::string bytes;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    bytes.append(buffer, read);
  }
  CloseHandle(file);
  return bytes;
}

// Creates or replaces the file with exactly these bytes; throws on failure.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    throw std::runtime_error("cannot create " + path);
  }
  DWORD written = 0;
  const BOOL ok =
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  if (!ok || written != bytes.size()) {
    throw std::runtime_error("cannot write " + path);
  }
}

// Writes the file as WriteBytes does and then gives it a last write time of
// its own, long past. Wine's profile functions keep a parsed copy of a file
// for as long as its last write time stays the same, so a file rewritten
// within one tick of the file system's clock would be read stale.
inline void WriteBytesStampedApart(const std::string& path, const std::string& bytes) {
  WriteBytes(path, bytes);
  static ULONGLONG files = 0;
  ULARGE_INTEGER time;
  time.QuadPart = 126227808000000000ull + ++files * 10000000ull;  // 2001-01-01 + n s
  const FILETIME written = {time.LowPart, time.HighPart};
  HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    throw std::runtime_error("cannot open " + path + " to set its time");
  }
  const BOOL set = SetFileTime(file, nullptr, nullptr, &written);
  CloseHandle(file);
  if (!set) {
    throw std::runtime_error("cannot set the time of " + path);
  }
}

// Removes what stands at the path: a file, read-only or not, or an empty
// folder that a test put where a file belongs. Nothing there is no failure;
// the caller checks with PathExists that the path is free.
inline void RemovePath(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
  RemoveDirectoryA(path.c_str());
}

// A new, empty folder under the system's temporary folder; it goes away with
// everything in it when the object is destroyed.
class TempFolder {
 public:
  TempFolder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    static unsigned counter = 0;
    for (;;) {
      path_ = std::string(base) + "vorta-test-" + std::to_string(GetCurrentProcessId()) + "-" +
              std::to_string(++counter) + "\\";
      if (CreateDirectoryA(path_.c_str(), nullptr)) {
        return;
      }
      if (GetLastError() != ERROR_ALREADY_EXISTS) {
        throw std::runtime_error("cannot create " + path_);
      }
    }
  }
  ~TempFolder() { RemoveTree(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's path with a trailing backslash.
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  static void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") {
          continue;
        }
        const std::string path = folder + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          RemoveTree(path + "\\");
        } else {
          SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
          DeleteFileA(path.c_str());
        }
      } while (FindNextFileA(search, &found));
      FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
  }

  std::string path_;
};
