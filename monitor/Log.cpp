// The log file vorta.log beside the program: one time-stamped line appended
// per failure that a print job goes past. Writing it must never disturb the
// job, so every failure here ends in a False result and nothing else.
#include <windows.h>

#include <string>

#include "FileHandle.h"
#include "Main.h"
#include "SysUtils.h"
#include "TimeStamp.h"

namespace {

const char EndOfFileMark = '\x1A';
// An editor or a DOS program may have ended the file with the mark; it is
// looked for only this near the end.
const LONGLONG MarkSearchLength = 128;

bool Seek(HANDLE file, LONGLONG offset, DWORD method) {
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  return SetFilePointerEx(file, distance, nullptr, method) != 0;
}

// Removes the first end-of-file mark among the last bytes, and all after it.
bool CutAtEndOfFileMark(HANDLE file) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) {
    return false;
  }
  const LONGLONG tail = size.QuadPart < MarkSearchLength ? size.QuadPart : MarkSearchLength;
  const LONGLONG tail_start = size.QuadPart - tail;
  char bytes[MarkSearchLength];
  DWORD read = 0;
  if (!Seek(file, tail_start, FILE_BEGIN) ||
      !ReadFile(file, bytes, static_cast<DWORD>(tail), &read, nullptr) || read != tail) {
    return false;
  }
  for (DWORD i = 0; i < read; ++i) {
    if (bytes[i] == EndOfFileMark) {
      return Seek(file, tail_start + i, FILE_BEGIN) && SetEndOfFile(file);
    }
  }
  return true;
}

// Others may read the log while a line is written, but not write it.
HANDLE OpenExisting(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// CREATE_NEW: a log that another program created since the existence test is
// not emptied; the line is lost instead.
HANDLE CreateNew(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool WriteAll(HANDLE file, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    if (!WriteFile(file, text.data() + done, static_cast<DWORD>(text.size() - done), &written,
                   nullptr) ||
        written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace

bool TMainForm::WriteLog(const std::string& Message) {
  try {
    const std::string path = ApplicationFolder() + "vorta.log";
    const bool existing = FileExists(path);
    vcl::FileHandle file(existing ? OpenExisting(path) : CreateNew(path));
    if (!file.IsOpen()) {
      return false;
    }
    if (existing && (!CutAtEndOfFileMark(file.Get()) || !Seek(file.Get(), 0, FILE_END))) {
      return false;
    }
    const std::string line = NowTimeStamp() + " - " + Message + "\r\n";
    if (!WriteAll(file.Get(), line) || !FlushFileBuffers(file.Get())) {
      return false;
    }
    return file.Close();
  } catch (...) {
    // Out of memory while forming the path or the line: the line is lost.
    return false;
  }
}
