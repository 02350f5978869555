// The records of an open table file, moved in large blocks: a system call
// costs far more than copying a record, so appended records wait in memory
// until a flush writes them in one block, and reading a record reads the
// records after it as well.
//
// A flush writes the waiting records after the last record in the file and
// then the header's record count and date (today); it happens when the
// buffer is full, before any record is read, at Flush and at Close. A write
// that fails raises EDatabaseError then; the records it did not write keep
// waiting, so the header never counts a record that is not in the file.
// Records are never changed once written, so what was read ahead stays true
// for this table until ForgetReadAhead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "DbfFile.h"

class DbfRecords {
 public:
  // The table `file` holds `count` records of `record_length` bytes after a
  // header of `header_length` bytes.
  DbfRecords(DbfFile& file,
             std::size_t header_length,
             std::size_t record_length,
             std::uint32_t count);

  // The records in the file and waiting to be written.
  std::uint32_t Count() const { return count_; }
  // Copies record `index` (from 0, below Count) into `record`, after
  // flushing.
  void Read(std::uint32_t index, std::string& record);
  // Adds `record` (record_length bytes) after the last one. When the buffer
  // has no room for it, the buffer is flushed first; if that fails, the
  // record is not added.
  void Append(const std::string& record);
  void Flush();
  // Makes the next read see the file as it is then.
  void ForgetReadAhead();
  // Flushes and writes the end-of-file byte 0x1A right after the last record.
  void Finish();

 private:
  std::uint64_t Offset(std::uint32_t index) const;
  void WriteWaiting();

  DbfFile& file_;
  std::size_t header_length_;
  std::size_t record_length_;
  std::size_t block_records_;
  std::uint32_t count_;
  std::uint32_t written_;       // the records in the file; the rest wait in appended_
  bool header_behind_ = false;  // the header does not count all the written records yet
  std::string appended_;
  std::string read_ahead_;  // records read_first_ on, read_ahead_.size() / record_length_ of them
  std::uint32_t read_first_ = 0;
};
