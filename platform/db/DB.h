// The data-set layer: a record source walked from first to last, its fields
// read and written as text, and the data source that links a data set to the
// components that read it.
#pragma once

#include <string>

#include "Classes.h"

class TField {
 public:
  virtual ~TField() = default;
  virtual const std::string& FieldName() const = 0;
  virtual std::string AsString() const = 0;
  virtual void SetAsString(const std::string& value) = 0;
};

class TDataSet : public TComponent {
 public:
  using TComponent::TComponent;
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual bool Active() const = 0;
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;
  virtual int RecordCount() const = 0;
  // Case-insensitive; raises EDatabaseError when there is no such field.
  virtual TField& FieldByName(const std::string& name) = 0;
};

class TDataSource : public TComponent {
 public:
  using TComponent::TComponent;
  TDataSet* DataSet = nullptr;
};
