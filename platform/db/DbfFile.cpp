// Positioned Win32 file I/O for the table component.
#include "DbfFile.h"

#include <windows.h>

#include "SysUtils.h"

namespace {

// Wraps one Win32 file handle and turns failed or short transfers into exceptions that carry the
// path. Each read and write passes its own offset through At, so callers never depend on where an
// earlier call left the file position. The handle is either open or INVALID_HANDLE_VALUE, and
// Close and the destructor both rely on that to release it once.
std::string SystemError(DWORD code) {
  return " (system error " + std::to_string(code) + ")";
}

// Splits the offset into two 32-bit halves: 0x100000010 becomes Offset 0x10 and OffsetHigh 1.
OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

}  // namespace

DbfFile::DbfFile(std::string path) : path_(std::move(path)) {
  handle_ =
      CreateFileA(path_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) {
    throw EDatabaseError("Cannot open table " + path_ + SystemError(GetLastError()));
  }
}

DbfFile::~DbfFile() {
  if (handle_ != INVALID_HANDLE_VALUE) {
    CloseHandle(handle_);
  }
}

std::uint64_t DbfFile::Size() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle_, &size)) {
    throw EDatabaseError("Cannot read table " + path_ + SystemError(GetLastError()));
  }
  return static_cast<std::uint64_t>(size.QuadPart);
}

void DbfFile::Read(std::uint64_t offset, void* data, std::size_t size) const {
  OVERLAPPED at = At(offset);
  DWORD read = 0;
  if (!ReadFile(handle_, data, static_cast<DWORD>(size), &read, &at)) {
    const DWORD error = GetLastError();
    // Reading at or past the end may be reported as this error; read is then 0 and the length
    // check below raises the clearer message.
    if (error != ERROR_HANDLE_EOF) {
      throw EDatabaseError("Cannot read table " + path_ + SystemError(error));
    }
  }
  if (read != size) {
    throw EDatabaseError("Cannot read table " + path_ + ": it ends before byte " +
                         std::to_string(offset + size));
  }
}

void DbfFile::Write(std::uint64_t offset, const void* data, std::size_t size) {
  OVERLAPPED at = At(offset);
  DWORD written = 0;
  if (!WriteFile(handle_, data, static_cast<DWORD>(size), &written, &at)) {
    throw EDatabaseError("Cannot write table " + path_ + SystemError(GetLastError()));
  }
  if (written != size) {
    throw EDatabaseError("Cannot write table " + path_ + ": the disk is full");
  }
}

void DbfFile::Close() {
  HANDLE handle = handle_;
  // Cleared before the handle is closed, so the destructor does not close it a second time when
  // this call raises.
  handle_ = INVALID_HANDLE_VALUE;
  if (handle != INVALID_HANDLE_VALUE && !CloseHandle(handle)) {
    throw EDatabaseError("Cannot close table " + path_ + SystemError(GetLastError()));
  }
}
