// The table file as TDbf uses it: opened for reading and writing without
// denying others either, and read and written at byte offsets. Every failure
// raises EDatabaseError naming the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class DbfFile {
 public:
  // Opens an existing file; a missing one is not created.
  explicit DbfFile(std::string path);
  // Closes the file when Close() has not.
  ~DbfFile();
  DbfFile(const DbfFile&) = delete;
  DbfFile& operator=(const DbfFile&) = delete;

  const std::string& Path() const { return path_; }
  std::uint64_t Size() const;
  // Reads exactly `size` bytes; a file that ends sooner raises.
  void Read(std::uint64_t offset, void* data, std::size_t size) const;
  void Write(std::uint64_t offset, const void* data, std::size_t size);
  // The file is closed afterwards even when closing reports a failure.
  void Close();

 private:
  std::string path_;
  void* handle_;
};
