// TDbf: a dBase III table file opened by folder and table name.
//
// The file is held open, for reading and writing and without denying others
// either, from Open to Close. Records are counted from the file's length and
// appended after the last one; they reach the file in blocks (DbfRecords.h):
// when the buffer is full, before a record is read, at Flush and at Close,
// each time followed by the header's record count and date. Character fields
// hold OEM text in the file and ANSI text in the program (see TDbfField).
// Every failure raises EDatabaseError naming the file; a failed write of a
// block raises from the call that flushed it, at the latest from Close.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DB.h"

class TDbf : public TDataSet {
 public:
  TDbf(TComponent* owner, std::string name);
  // Closes the table as Close does; a failure to write goes unreported.
  ~TDbf() override;

  const std::string& FilePath() const { return file_path_; }
  void SetFilePath(std::string path) { file_path_ = std::move(path); }
  const std::string& TableName() const { return table_name_; }
  void SetTableName(std::string name) { table_name_ = std::move(name); }

  // Opens FilePath\TableName, which must exist and be a dBase III table
  // without memo or index file in the OEM code page, and stands on the first
  // record. Does nothing when open already; on any failure the table stays
  // closed.
  void Open() override;
  // Writes the posted records still waiting, sets the header's date (today)
  // and record count, writes one end-of-file byte 0x1A right after the last
  // record and releases the file; a record being appended and not posted is
  // dropped. Does nothing when closed. The table is closed afterwards even
  // when a write failed.
  void Close() override;
  bool Active() const override;
  // The walk from the first record to the last: after Next on the last
  // record, or on an empty table, Eof is true and the current record stays.
  // Both post a record being appended first.
  void First() override;
  void Next() override;
  // True when closed.
  bool Eof() const override;
  // The records posted, whether in the file yet or waiting; 0 when closed.
  int RecordCount() const override;
  TField& FieldByName(const std::string& name) override;

  // Starts a new record, every byte a blank, posting one being appended.
  void Append();
  // Adds the appended record after the last one; it is then the current
  // record. It reaches the file with the next flush (above); a Post that
  // raises has posted nothing and leaves the record being appended.
  void Post();
  // Writes the posted records still waiting, then the header's record count
  // and date (today).
  void Flush();

 private:
  std::string TablePath() const;
  void CheckActive() const;
  void PostPendingRecord();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string file_path_;
  std::string table_name_;
};
