// A data set over lines held in memory, with one text field S: the shape of
// the scratch table, for driving the report component without a table file.
#pragma once

#include <string>
#include <vector>

#include "DB.h"
#include "SysUtils.h"

// The position at_ is the only cursor, and the nested field reads through it, so the field's value
// changes with First, Next and Open. The set counts as open from construction and can be read
// without calling Open.
class MemoryDataSet : public TDataSet {
 public:
  MemoryDataSet(TComponent* owner, std::vector<std::string> rows)
      : TDataSet(owner, "MemoryDataSet"), rows_(std::move(rows)), field_(*this) {}

  void Open() override { active_ = true, at_ = 0; }
  void Close() override { active_ = false; }
  bool Active() const override { return active_; }
  void First() override { at_ = 0; }
  void Next() override { ++at_; }
  // True at once for a set without rows, so a loop that tests Eof first never touches rows_.
  bool Eof() const override { return at_ >= rows_.size(); }
  int RecordCount() const override { return static_cast<int>(rows_.size()); }
  TField& FieldByName(const std::string& name) override {
    if (UpperCase(name) != "S") {
      throw EDatabaseError("Field '" + name + "' not found");
    }
    return field_;
  }
  size_t Position() const { return at_; }

 private:
  class Field : public TField {
   public:
    explicit Field(MemoryDataSet& set) : set_(set) {}
    const std::string& FieldName() const override { return name_; }
    std::string AsString() const override {
      // After the last row at_ equals rows_.size(), so this check is what keeps the index below
      // inside the vector.
      if (set_.Eof()) {
        throw EDatabaseError("No current record");
      }
      return set_.rows_[set_.at_];
    }
    void SetAsString(const std::string&) override { throw EDatabaseError("read only"); }

   private:
    MemoryDataSet& set_;
    std::string name_ = "S";
  };

  std::vector<std::string> rows_;
  size_t at_ = 0;
  bool active_ = true;
  Field field_;
};
