// Which file stands at a path. A report that another program writes again
// under the same name is another file: another file index, or at least
// another size or time of its last write. The identity tells the two apart,
// so that the file that was read is the only one deleted.
#pragma once

#include <cstdint>
#include <string>

struct FileIdentity {
  std::uint32_t volume = 0;  // the volume's serial number
  std::uint64_t index = 0;   // the file's number on that volume
  std::uint64_t size = 0;
  std::uint64_t last_write = 0;  // FILETIME, 100 ns since 1601

  bool operator==(const FileIdentity& other) const {
    return volume == other.volume && index == other.index && size == other.size &&
           last_write == other.last_write;
  }
  bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// The identity of the file at `path`, asked for without reading or writing it,
// so that a program that holds the file open is no obstacle; false when there
// is no file there or the system cannot tell.
bool FileIdentityOf(const std::string& path, FileIdentity& identity);

enum class TDeleteResult {
  Deleted,    // the file is gone
  NoFile,     // nothing was there
  OtherFile,  // the file there is not the one expected; it stays
  Failed,     // the file stays: it is held open, read-only, or access is denied
};

// Deletes the file at `path` if it is the `expected` one (any file when
// `expected` is null). The file is opened once; its identity is checked and
// its deletion is marked on that same handle, so a file that takes its place
// meanwhile is never deleted. `found` receives the identity of the file that
// stays after OtherFile and Failed (after a Failed that could not tell, the
// expected one, or none). Raises nothing.
TDeleteResult DeleteFileIfSame(const std::string& path,
                               const FileIdentity* expected,
                               FileIdentity& found);
