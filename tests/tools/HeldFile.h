// HeldFile: while it lives, another Wine process (the hold_file tool beside
// the test program) holds a file open: by default for writing, letting others
// only read it, as Kelmar holds a report it writes; or in another of the
// tool's ways (HeldFile::Reader, Mapped, Exclusive: see hold_file.cpp). Link
// vorta_test_tools to get the tool built.
//
//   {
//     HeldFile held(path);   // returns once the file is held
//     ...                    // opens for reading without write sharing fail
//   }                        // the tool lets go and has ended
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

#include "TestFiles.h"

class HeldFile {
 public:
  // hold_file's ways of holding a file.
  static constexpr const char* Writer = "-writer";
  static constexpr const char* Reader = "-reader";
  static constexpr const char* Mapped = "-mapped";
  static constexpr const char* Exclusive = "-exclusive";

  explicit HeldFile(const std::string& path, const char* how = Writer) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE child_in = nullptr;
    HANDLE child_out = nullptr;
    if (!CreatePipe(&child_in, &to_child_, &inherit, 0) ||
        !CreatePipe(&from_child_, &child_out, &inherit, 0)) {
      throw std::runtime_error("HeldFile: cannot create pipes");
    }
    // Only the child's ends are inherited.
    SetHandleInformation(to_child_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(from_child_, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = child_in;
    startup.hStdOutput = child_out;
    startup.hStdError = child_out;
    std::string command =
        "\"" + TestProgramFolder() + "hold_file.exe\" " + how + " \"" + path + "\"";
    PROCESS_INFORMATION process = {};
    const BOOL started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    CloseHandle(child_in);
    CloseHandle(child_out);
    if (!started) {
      Release();
      throw std::runtime_error("HeldFile: cannot start " + command);
    }
    CloseHandle(process.hThread);
    process_ = process.hProcess;

    const std::string line = ReadLine();
    if (line != "held") {
      Release();
      throw std::runtime_error("HeldFile: hold_file did not hold " + path + ": " + line);
    }
  }
  ~HeldFile() { Release(); }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

 private:
  std::string ReadLine() {
    std::string line;
    char c;
    DWORD read = 0;
    while (ReadFile(from_child_, &c, 1, &read, nullptr) && read == 1 && c != '\n') {
      if (c != '\r') {
        line += c;
      }
    }
    return line;
  }

  // Closing the tool's input tells it to let go; waiting makes sure it has.
  void Release() {
    if (to_child_) {
      CloseHandle(to_child_);
      to_child_ = nullptr;
    }
    if (process_) {
      WaitForSingleObject(process_, INFINITE);
      CloseHandle(process_);
      process_ = nullptr;
    }
    if (from_child_) {
      CloseHandle(from_child_);
      from_child_ = nullptr;
    }
  }

  HANDLE to_child_ = nullptr;
  HANDLE from_child_ = nullptr;
  HANDLE process_ = nullptr;
};
