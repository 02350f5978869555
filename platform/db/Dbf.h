// TDbf: a dBase III table file opened by folder and table name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DB.h"

class TDbf : public TDataSet {
 public:
  TDbf(TComponent* owner, std::string name);
  ~TDbf() override;

  const std::string& FilePath() const { return file_path_; }
  void SetFilePath(std::string path) { file_path_ = std::move(path); }
  const std::string& TableName() const { return table_name_; }
  void SetTableName(std::string name) { table_name_ = std::move(name); }

  void Open() override;
  void Close() override;
  bool Active() const override;
  void First() override;
  void Next() override;
  bool Eof() const override;
  int RecordCount() const override;
  TField& FieldByName(const std::string& name) override;

  void Append();
  void Post();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string file_path_;
  std::string table_name_;
};
