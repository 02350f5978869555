// Appended records written in blocks, read records read ahead in blocks.
#include "DbfRecords.h"

#include <algorithm>

#include "DbfHeader.h"

namespace {

// Large enough that the system calls cost little beside the copying, small
// enough to stay well inside what a report's own text takes in memory.
constexpr std::size_t kBlockBytes = 256 * 1024;

const char kEndOfFile = 0x1A;

}  // namespace

DbfRecords::DbfRecords(DbfFile& file,
                       std::size_t header_length,
                       std::size_t record_length,
                       std::uint32_t count)
    : file_(file),
      header_length_(header_length),
      record_length_(record_length),
      block_records_(std::max<std::size_t>(1, kBlockBytes / record_length)),
      count_(count),
      written_(count) {}

// The index is widened before multiplying: record 50,000,000 of 100 bytes lies beyond 4 GB, where
// 32 bits would wrap.
std::uint64_t DbfRecords::Offset(std::uint32_t index) const {
  return header_length_ + std::uint64_t{index} * record_length_;
}

void DbfRecords::Read(std::uint32_t index, std::string& record) {
  // Afterwards written_ equals count_, so for an index below Count at least one record can be read
  // from the file.
  Flush();
  const std::size_t have = read_ahead_.size() / record_length_;
  // With read_first_ 100 and 50 records held, 149 is served from memory and 150 loads a new block.
  // The first test keeps the unsigned subtraction from wrapping.
  if (index < read_first_ || index - read_first_ >= have) {
    const std::size_t records = std::min<std::size_t>(block_records_, written_ - index);
    read_ahead_.clear();
    read_ahead_.resize(records * record_length_);
    file_.Read(Offset(index), &read_ahead_[0], read_ahead_.size());
    read_first_ = index;
  }
  record.assign(read_ahead_, (index - read_first_) * record_length_, record_length_);
}

void DbfRecords::Append(const std::string& record) {
  // Records of 100 bytes make blocks of 2621, so the 2622nd waiting record flushes the others
  // first.
  if (appended_.size() + record_length_ > block_records_ * record_length_) {
    Flush();
  }
  if (appended_.capacity() == 0) {
    appended_.reserve(block_records_ * record_length_);
  }
  appended_ += record;
  ++count_;
}

void DbfRecords::WriteWaiting() {
  if (appended_.empty()) {
    return;
  }
  file_.Write(Offset(written_), appended_.data(), appended_.size());
  // Reached only when the write succeeded; after a failure the same records go to the same offset
  // next time.
  written_ = count_;
  appended_.clear();
  header_behind_ = true;
}

void DbfRecords::Flush() {
  WriteWaiting();
  // The flag stays set if the header write raises, so a later flush repeats it even with no
  // records waiting.
  if (header_behind_) {
    WriteDbfDateAndCount(file_, written_);
    header_behind_ = false;
  }
}

void DbfRecords::ForgetReadAhead() {
  read_ahead_.clear();
  read_first_ = 0;
}

void DbfRecords::Finish() {
  WriteWaiting();
  // Written without asking header_behind_, so closing updates the date even when nothing was
  // appended.
  WriteDbfDateAndCount(file_, written_);
  header_behind_ = false;
  file_.Write(Offset(written_), &kEndOfFile, 1);
}
