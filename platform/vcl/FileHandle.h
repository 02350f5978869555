// FileHandle: owns a handle from CreateFileA and closes it exactly once: by
// Close(), whose result tells whether the close succeeded, or else by the
// destructor (when an earlier step has failed, that close's result no longer
// matters).
#pragma once

#include <windows.h>

#include "FileIdentity.h"

namespace vcl {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~FileHandle() {
    if (IsOpen()) {
      CloseHandle(handle_);
    }
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  // Which file is open: false when the handle is not open or the system
  // cannot tell.
  bool Identity(FileIdentity& identity) const;
  // Closes the handle now; false when it was not open or the close failed.
  bool Close() {
    if (!IsOpen()) {
      return false;
    }
    const bool closed = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

}  // namespace vcl
